// The .ico file: a directory of images, each either a PNG (the 256-pixel one) or a 32-bit
// bitmap with alpha and a 1-bit AND mask. windres turns the file into one icon group and one
// icon resource per image, numbered in file order.
#pragma once

#include "Image.h"

#include <cstdint>
#include <vector>

namespace icongen {

struct IconImage {
  int Size = 0;               // pixels per side
  std::vector<uint8_t> Data;  // the image as the directory entry points at it
};

// The bitmap form: BITMAPINFOHEADER (height doubled for the mask), the BGRA rows bottom-up,
// then the AND mask (1 = transparent), each mask row padded to 4 bytes.
[[nodiscard]] std::vector<uint8_t> EncodeIconBitmap(const Image& image);

[[nodiscard]] std::vector<uint8_t> BuildIconFile(const std::vector<IconImage>& images);

}  // namespace icongen
