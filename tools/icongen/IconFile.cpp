#include "IconFile.h"

#include <stdexcept>

namespace icongen {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kDirectoryHeaderSize = 6;
constexpr uint32_t kDirectoryEntrySize = 16;

}  // namespace

std::vector<uint8_t> EncodeIconBitmap(const Image& image) {
  const auto n = static_cast<uint32_t>(image.Size);
  const uint32_t maskStride = (n + 31) / 32 * 4;
  const uint32_t colourBytes = n * n * 4;
  const uint32_t maskBytes = maskStride * n;

  std::vector<uint8_t> out;
  out.reserve(kInfoHeaderSize + colourBytes + maskBytes);
  Put32(out, kInfoHeaderSize);
  Put32(out, n);
  Put32(out, n * 2);  // the colour rows and the mask rows together
  Put16(out, 1);      // planes
  Put16(out, 32);     // bits per pixel
  Put32(out, 0);      // BI_RGB
  Put32(out, colourBytes + maskBytes);
  Put32(out, 0);  // horizontal resolution: unspecified
  Put32(out, 0);  // vertical resolution
  Put32(out, 0);  // no colour table
  Put32(out, 0);  // all colours important

  for (int y = image.Size - 1; y >= 0; --y) {
    for (int x = 0; x < image.Size; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  // The mask only matters where alpha is not used; it hides exactly the pixels that alpha makes
  // fully transparent, so it never clips a soft edge.
  for (int y = image.Size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < image.Size; ++x) {
      if (image.Pixel(x, y)[3] == 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> BuildIconFile(const std::vector<IconImage>& images) {
  std::vector<uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // type: icon
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset =
      kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<uint32_t>(images.size());
  for (const IconImage& image : images) {
    if (image.Size < 1 || image.Size > 256) throw std::invalid_argument("icon side out of range");
    const auto side = static_cast<uint8_t>(image.Size == 256 ? 0 : image.Size);  // 0 means 256
    out.push_back(side);                                                         // width
    out.push_back(side);                                                         // height
    out.push_back(0);  // colour count: not a palette image
    out.push_back(0);  // reserved
    Put16(out, 1);     // planes
    Put16(out, 32);    // bits per pixel
    Put32(out, static_cast<uint32_t>(image.Data.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(image.Data.size());
  }
  for (const IconImage& image : images) out.insert(out.end(), image.Data.begin(), image.Data.end());
  return out;
}

}  // namespace icongen
