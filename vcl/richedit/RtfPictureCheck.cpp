#include "RtfPictureCheck.h"

namespace vcl {

namespace {

uint16_t Word16(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint16_t>(d[at] | d[at + 1] << 8);
}

uint32_t Word32(std::span<const uint8_t> d, size_t at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
         static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

bool IsBitCount(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Compressions of BITMAPINFOHEADER.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

// Metafile records that hold a bitmap, and where it starts in the record (after the record's
// size and function and the fixed parameters); usageAt: where DIB_PAL_COLORS may be said, or 0.
struct TBitmapRecord {
  uint16_t Function;
  uint32_t BitmapAt;
  uint32_t UsageAt;
  bool MayHaveNone;  // a form of the record without a bitmap exists
};
constexpr TBitmapRecord kBitmapRecords[] = {
    {0x0F43, 28, 10, false},  // META_STRETCHDIB
    {0x0D33, 24, 6, false},   // META_SETDIBTODEV
    {0x0B41, 26, 0, true},    // META_DIBSTRETCHBLT
    {0x0940, 22, 0, true},    // META_DIBBITBLT
    {0x0142, 10, 8, false},   // META_DIBCREATEPATTERNBRUSH
};

bool RecordHoldsItsBitmap(std::span<const uint8_t> record, uint16_t function) {
  for (const TBitmapRecord& r : kBitmapRecords) {
    if (r.Function != function) continue;
    // The form without a bitmap has only its fixed parameters: as many words as the function's
    // high byte says, and the three of the size and function.
    if (r.MayHaveNone && record.size() <= (static_cast<size_t>(function >> 8) + 3) * 2) return true;
    if (record.size() < r.BitmapAt) return false;
    const uint32_t entry = r.UsageAt != 0 && Word16(record, r.UsageAt) == 1 ? 2 : 4;
    return BitmapHoldsWhatItAsks(record.subspan(r.BitmapAt), entry);
  }
  return true;
}

}  // namespace

bool BitmapHoldsWhatItAsks(std::span<const uint8_t> data, uint32_t colourEntry) {
  if (data.size() < 12) return false;
  const uint32_t headerSize = Word32(data, 0);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bits = 0;
  uint32_t compression = kRgb;
  uint64_t imageSize = 0;
  uint64_t colours = 0;
  if (headerSize == 12) {  // BITMAPCOREHEADER: colours of 3 bytes
    width = Word16(data, 4);
    height = Word16(data, 6);
    bits = Word16(data, 10);
    if (bits <= 8) colours = (uint64_t{1} << bits) * (colourEntry == 2 ? 2 : 3);
  } else {
    if (headerSize < 40 || headerSize > data.size()) return false;
    width = static_cast<int32_t>(Word32(data, 4));
    height = static_cast<int32_t>(Word32(data, 8));
    bits = Word16(data, 14);
    compression = Word32(data, 16);
    imageSize = Word32(data, 20);
    const uint32_t used = Word32(data, 32);
    if (used != 0)
      colours = uint64_t{used} * colourEntry;
    else if (bits <= 8 && bits != 0)
      colours = (uint64_t{1} << bits) * colourEntry;
    if (headerSize == 40 && compression == kBitFields) colours += 12;
    if (headerSize == 40 && compression == kAlphaBitFields) colours += 16;
  }
  if (width <= 0 || height == 0) return false;
  if (height < 0) height = -height;
  uint64_t pixels = 0;
  if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
    if (!IsBitCount(bits)) return false;
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    pixels = stride * static_cast<uint64_t>(height);
  } else {
    pixels = imageSize;  // compressed: as many bytes as the header says
    if (pixels == 0) return false;
  }
  return uint64_t{headerSize} + colours + pixels <= data.size();
}

bool MetafileHoldsWhatItAsks(std::span<const uint8_t> data) {
  size_t at = 0;
  constexpr uint32_t kPlaceable = 0x9AC6CDD7;
  if (data.size() >= 22 && Word32(data, 0) == kPlaceable) at = 22;
  // METAHEADER: type 1 or 2, a header of 9 words.
  if (data.size() < at + 18) return false;
  const uint16_t type = Word16(data, at);
  if ((type != 1 && type != 2) || Word16(data, at + 2) != 9) return false;
  at += 18;
  while (at + 6 <= data.size()) {
    const uint64_t bytes = uint64_t{Word32(data, at)} * 2;
    const uint16_t function = Word16(data, at + 4);
    if (bytes < 6 || bytes > data.size() - at) return false;
    if (function == 0) return true;  // META_EOF
    if (!RecordHoldsItsBitmap(data.subspan(at, static_cast<size_t>(bytes)), function)) return false;
    at += static_cast<size_t>(bytes);
  }
  return at == data.size();
}

bool PictureHoldsWhatItAsks(TPictureKind kind, std::span<const uint8_t> data) {
  switch (kind) {
    case TPictureKind::DeviceIndependentBitmap:
      return BitmapHoldsWhatItAsks(data);
    case TPictureKind::WindowsMetafile:
      return MetafileHoldsWhatItAsks(data);
    default:
      return true;
  }
}

}  // namespace vcl
