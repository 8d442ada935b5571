// Whether a picture of an RTF document holds what its own headers ask for: the rich-edit engine
// hands a \dibitmap's bitmap and a \wmetafile's records to GDI, which reads as much as the headers
// say, past the end of the data where it holds less ("\dibitmap0" with a 40-byte header of
// 1500 x 1500 x 32 bits and no pixels, or a \wmetafile8 with one StretchDIBits record of
// 4000 x 4000 x 32 and no bits, crash the engine). The RTF guard leaves such a picture out.
// An \emfblip needs no check: enhanced metafiles whose records ask for more than they hold (a
// StretchDIBits bitmap without its bits or with its bits' offset past the data, a record or a
// header whose size says more than the data, a description past the end) were measured, and the
// engine shows the text around each.
#pragma once

#include <cstdint>
#include <span>

namespace vcl {

enum class TPictureKind : uint8_t {
  Unchecked,                // a format whose decoder checks its own data (PNG, JPEG, ...)
  DeviceIndependentBitmap,  // \dibitmapN: a BITMAPINFO and the pixels
  WindowsMetafile,          // \wmetafileN: a metafile's header and records
};

// A bitmap's header (BITMAPINFOHEADER or BITMAPCOREHEADER), its colours and its pixels within the
// data; colourEntry: the bytes of a colour (4, or 2 for palette indices).
[[nodiscard]] bool BitmapHoldsWhatItAsks(std::span<const uint8_t> data, uint32_t colourEntry = 4);
// Every record of a metafile within the data, and every bitmap inside a record within the record.
[[nodiscard]] bool MetafileHoldsWhatItAsks(std::span<const uint8_t> data);
[[nodiscard]] bool PictureHoldsWhatItAsks(TPictureKind kind, std::span<const uint8_t> data);

}  // namespace vcl
