// A minimal PNG writer: one IHDR (8 bits per channel, colour type 6, no interlace), one IDAT
// compressed by zlib, IEND. That is what an icon's 256-pixel image has to be.
#pragma once

#include "Image.h"

#include <cstdint>
#include <vector>

namespace icongen {

[[nodiscard]] std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace icongen
