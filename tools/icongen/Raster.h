// A supersampled canvas: polygons are filled with hard edges on a grid of samples several times
// finer than the pixels, then each pixel becomes the average of its samples. Compositing every
// sample on its own keeps shared edges of neighbouring shapes free of the seams that per-pixel
// coverage blending leaves.
#pragma once

#include "Image.h"

#include <functional>
#include <vector>

namespace icongen {

struct Point {
  double X = 0;
  double Y = 0;
};

// Straight colour, each channel 0..1.
struct Colour {
  double R = 0;
  double G = 0;
  double B = 0;
  double A = 1;
};

[[nodiscard]] Colour Rgb(uint32_t rgb, double alpha = 1.0);
[[nodiscard]] Colour Mix(const Colour& from, const Colour& to, double t);

// The colour of a shape at a point in pixel coordinates.
using Paint = std::function<Colour(Point)>;

[[nodiscard]] Paint Solid(Colour colour);
// Runs from `from` at point a to `to` at point b, constant beyond both ends.
[[nodiscard]] Paint LinearGradient(Point a, Colour from, Point b, Colour to);

class Raster {
 public:
  Raster(int size, int samplesPerPixel);

  // Smooth edges are anti-aliased; hard edges take a whole pixel or nothing, decided at the
  // pixel's centre: the stair-stepped diagonals that read best at the smallest sizes.
  enum class Edges { kSmooth, kHard };

  // Paints the inside of the polygon (non-zero winding) over what is there. Coordinates are in
  // pixels: (0, 0) is the top-left corner of the top-left pixel.
  void Fill(const std::vector<Point>& polygon, const Paint& paint, Edges edges = Edges::kSmooth);

  [[nodiscard]] Image Resolve() const;

 private:
  struct Premultiplied {
    float R = 0, G = 0, B = 0, A = 0;
  };

  int size_;
  int samples_;
  int side_;  // samples along one edge of the canvas
  std::vector<Premultiplied> canvas_;
};

}  // namespace icongen
