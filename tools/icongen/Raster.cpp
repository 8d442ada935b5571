#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace icongen {

Colour Rgb(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Colour Mix(const Colour& from, const Colour& to, double t) {
  return {from.R + (to.R - from.R) * t, from.G + (to.G - from.G) * t, from.B + (to.B - from.B) * t,
          from.A + (to.A - from.A) * t};
}

Paint Solid(Colour colour) {
  return [colour](Point) { return colour; };
}

Paint LinearGradient(Point a, Colour from, Point b, Colour to) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double length2 = dx * dx + dy * dy;
  return [=](Point p) {
    const double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
    return Mix(from, to, std::clamp(t, 0.0, 1.0));
  };
}

Raster::Raster(int size, int samplesPerPixel)
    : size_(size),
      samples_(samplesPerPixel),
      side_(size * samplesPerPixel),
      canvas_(static_cast<size_t>(side_) * side_) {}

void Raster::Fill(const std::vector<Point>& polygon, const Paint& paint, Edges edges) {
  // With hard edges the inside test runs at pixel centres and paints whole pixels.
  const int step = edges == Edges::kHard ? samples_ : 1;
  struct Crossing {
    double X;
    int Winding;
  };
  std::vector<Crossing> crossings;
  const size_t n = polygon.size();
  for (int row = 0; row < side_; row += step) {
    // Sample centres sit in the middle of each sub-pixel cell.
    const double y = (row + step * 0.5) / samples_;
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const Point& p = polygon[i];
      const Point& q = polygon[(i + 1) % n];
      if ((p.Y <= y) == (q.Y <= y)) continue;
      const double x = p.X + (y - p.Y) * (q.X - p.X) / (q.Y - p.Y);
      crossings.push_back({x, q.Y > p.Y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.X < b.X; });
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].Winding;
      if (winding == 0) continue;
      // Cells (samples, or whole pixels for hard edges) whose centre lies in [x0, x1).
      const double cells = static_cast<double>(samples_) / step;
      const int first = std::max(0, static_cast<int>(std::ceil(crossings[i].X * cells - 0.5)));
      const int last =
          std::min(side_ / step, static_cast<int>(std::ceil(crossings[i + 1].X * cells - 0.5)));
      for (int cell = first; cell < last; ++cell) {
        const Colour c = paint({(cell + 0.5) / cells, y});
        const auto a = static_cast<float>(c.A);
        for (int sy = row; sy < row + step; ++sy) {
          for (int sx = cell * step; sx < (cell + 1) * step; ++sx) {
            Premultiplied& d = canvas_[static_cast<size_t>(sy) * side_ + sx];
            d.R = static_cast<float>(c.R) * a + d.R * (1 - a);
            d.G = static_cast<float>(c.G) * a + d.G * (1 - a);
            d.B = static_cast<float>(c.B) * a + d.B * (1 - a);
            d.A = a + d.A * (1 - a);
          }
        }
      }
    }
  }
}

Image Raster::Resolve() const {
  Image image{size_, std::vector<uint8_t>(static_cast<size_t>(size_) * size_ * 4)};
  const double count = static_cast<double>(samples_) * samples_;
  auto byte = [](double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples_; ++sy) {
        for (int sx = 0; sx < samples_; ++sx) {
          const Premultiplied& s =
              canvas_[static_cast<size_t>(y * samples_ + sy) * side_ + x * samples_ + sx];
          r += s.R, g += s.G, b += s.B, a += s.A;
        }
      }
      uint8_t* out = &image.Rgba[(static_cast<size_t>(y) * size_ + x) * 4];
      const uint8_t alpha = byte(a / count);
      out[3] = alpha;
      // Fully transparent pixels carry black, so that the output does not depend on leftovers.
      if (alpha == 0) continue;
      out[0] = byte(r / a);
      out[1] = byte(g / a);
      out[2] = byte(b / a);
    }
  }
  return image;
}

}  // namespace icongen
