// A square picture in 8-bit RGBA, straight (not premultiplied) alpha, top row first: the form in
// which the artwork leaves the rasteriser and enters the encoders.
#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

struct Image {
  int Size = 0;               // width and height in pixels
  std::vector<uint8_t> Rgba;  // size * size * 4 bytes: R, G, B, A

  [[nodiscard]] const uint8_t* Pixel(int x, int y) const { return &Rgba[(y * Size + x) * 4]; }
};

}  // namespace icongen
