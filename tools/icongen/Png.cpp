#include "Png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace icongen {
namespace {

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// A chunk is its length, its type, its data and a CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, &out[typeAt], static_cast<uInt>(out.size() - typeAt));
  PutBigEndian32(out, static_cast<uint32_t>(crc));
}

uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of absolute values (the usual
// heuristic): it keeps the flat areas of an icon small after compression.
std::vector<uint8_t> FilteredRows(const Image& image) {
  const size_t stride = static_cast<size_t>(image.Size) * 4;
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * image.Size);
  const std::vector<uint8_t> zeros(stride, 0);
  std::array<std::vector<uint8_t>, 5> candidates;
  for (auto& c : candidates) c.resize(stride);
  for (int y = 0; y < image.Size; ++y) {
    const uint8_t* row = &image.Rgba[y * stride];
    const uint8_t* up = y > 0 ? &image.Rgba[(y - 1) * stride] : zeros.data();
    for (size_t i = 0; i < stride; ++i) {
      const int left = i >= 4 ? row[i - 4] : 0;
      const int upLeft = i >= 4 ? up[i - 4] : 0;
      candidates[0][i] = row[i];
      candidates[1][i] = static_cast<uint8_t>(row[i] - left);
      candidates[2][i] = static_cast<uint8_t>(row[i] - up[i]);
      candidates[3][i] = static_cast<uint8_t>(row[i] - (left + up[i]) / 2);
      candidates[4][i] = static_cast<uint8_t>(row[i] - Paeth(left, up[i], upLeft));
    }
    size_t best = 0;
    long bestCost = -1;
    for (size_t f = 0; f < candidates.size(); ++f) {
      long cost = 0;
      for (const uint8_t v : candidates[f]) cost += v < 128 ? v : 256 - v;
      if (bestCost < 0 || cost < bestCost) best = f, bestCost = cost;
    }
    out.push_back(static_cast<uint8_t>(best));
    out.insert(out.end(), candidates[best].begin(), candidates[best].end());
  }
  return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the image");
  }
  out.resize(length);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));

  std::vector<uint8_t> header;
  PutBigEndian32(header, static_cast<uint32_t>(image.Size));
  PutBigEndian32(header, static_cast<uint32_t>(image.Size));
  header.push_back(8);  // bits per channel
  header.push_back(6);  // colour type: truecolour with alpha
  header.push_back(0);  // compression: deflate
  header.push_back(0);  // filter method: adaptive
  header.push_back(0);  // no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Deflate(FilteredRows(image)));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace icongen
