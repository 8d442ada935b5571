// The application icon's artwork: a sheet of text with a folded corner and a pencil laid across
// it. Drawn from geometry at each size, so every image is sharp at its own resolution.
#pragma once

#include "Image.h"

namespace icongen {

[[nodiscard]] Image DrawApplicationIcon(int size);

}  // namespace icongen
