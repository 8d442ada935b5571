#include "Artwork.h"

#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace icongen {
namespace {

// The design is laid out on a 16-unit grid. Edges that run along the pixel grid are rounded to
// whole pixels at every size, so that the small images keep crisp one-pixel lines instead of
// two half-grey ones.
struct Grid {
  double unit;              // pixels per grid unit
  double outline;           // width of the dark outlines in pixels
  Raster::Edges diagonals;  // how the slanted edges are drawn

  explicit Grid(int size)
      : unit(size / 16.0),
        outline(std::max(1.0, std::round(size / 32.0))),
        diagonals(size <= kHardEdgesUpTo ? Raster::Edges::kHard : Raster::Edges::kSmooth) {}

  static constexpr int kHardEdgesUpTo = 24;

  [[nodiscard]] double Snap(double units) const { return std::round(units * unit); }
  [[nodiscard]] double Exact(double units) const { return units * unit; }
};

std::vector<Point> Rectangle(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The sheet's corners and the size of the cut-off corner, in whole pixels.
struct Sheet {
  double left, top, right, bottom, fold;

  explicit Sheet(const Grid& g)
      : left(g.Snap(2)), top(g.Snap(1)), right(g.Snap(13)), bottom(g.Snap(15)), fold(g.Snap(4)) {}
};

const Colour kInk = Rgb(0x3C4650);

Paint PaperPaint(const Sheet& s) {
  return LinearGradient({0, s.top}, Rgb(0xFFFFFF), {0, s.bottom}, Rgb(0xE2E8EF));
}

Paint FlapPaint(const Sheet& s) {
  return LinearGradient({s.right - s.fold, s.top + s.fold}, Rgb(0xB9C3CF),
                        {s.right - s.fold / 2, s.top + s.fold / 2}, Rgb(0xF2F5F8));
}

// Outline, then the paper inset by the outline's width (the cut corner's edge moves inwards
// along its normal, hence the factors of the square root of two); then the folded-over corner,
// a dark triangle with a lighter one inside it.
void DrawSmoothSheet(Raster& raster, const Grid& g, const Sheet& s) {
  const double l = s.left, t = s.top, r = s.right, b = s.bottom, f = s.fold;
  const double w = g.outline;
  const double root2 = std::sqrt(2.0);
  raster.Fill({{l, t}, {r - f, t}, {r, t + f}, {r, b}, {l, b}}, Solid(kInk));
  raster.Fill({{l + w, t + w},
               {r - f + w - w * root2, t + w},
               {r - w, t + f - w + w * root2},
               {r - w, b - w},
               {l + w, b - w}},
              PaperPaint(s));
  raster.Fill({{r - f, t}, {r - f, t + f}, {r, t + f}}, Solid(kInk));
  raster.Fill(
      {{r - f + w, t + w + w * root2}, {r - f + w, t + f - w}, {r - w - w * root2, t + f - w}},
      FlapPaint(s));
}

// At the smallest sizes the sheet is drawn row by row with one-pixel outlines: the cut corner
// becomes a staircase of single pixels, which reads as a crisp diagonal where an anti-aliased
// edge would be a grey smear.
void DrawPixelSheet(Raster& raster, const Sheet& s) {
  auto run = [&](double from, double to, double y, const Paint& paint) {
    if (to > from) raster.Fill(Rectangle(from, y, to, y + 1), paint);
  };
  const double l = s.left, t = s.top, r = s.right, b = s.bottom, f = s.fold;
  const double foldX = r - f;
  for (double y = t; y < b; ++y) {
    // The staircase: row t + k ends with the pixel at r - f + k, down to the right-hand edge.
    const double end = std::min(r, foldX + (y - t) + 1);
    run(l, end, y, Solid(kInk));
    if (y > t && y < b - 1) run(l + 1, end - 1, y, PaperPaint(s));
  }
  for (double y = t; y < t + f - 1; ++y) {
    run(foldX, foldX + 1, y, Solid(kInk));
    run(foldX + 1, foldX + (y - t), y, FlapPaint(s));
  }
  run(foldX, r, t + f - 1, Solid(kInk));
}

void DrawPage(Raster& raster, const Grid& g) {
  const Sheet sheet(g);
  if (g.diagonals == Raster::Edges::kHard) {
    DrawPixelSheet(raster, sheet);
  } else {
    DrawSmoothSheet(raster, g, sheet);
  }

  // Lines of text: a short heading, then body lines.
  struct Line {
    double y, right;
  };
  const Line lines[] = {{3, 8}, {5, 11}, {7, 11}, {9, 11}, {11, 9}};
  const double height = std::max(1.0, std::round(g.unit * 0.9));
  const Colour text = Rgb(0x4A72B4);
  for (const Line& line : lines) {
    const double y = g.Snap(line.y);
    raster.Fill(Rectangle(g.Snap(4), y, g.Snap(line.right), y + height), Solid(text));
  }
}

// A point on the pencil: `along` from the tip towards the end, `across` to its left side.
struct Axis {
  Point tip;
  Point direction;  // unit vector from the tip towards the end
  Point normal;

  [[nodiscard]] Point At(double along, double across) const {
    return {tip.x + direction.x * along + normal.x * across,
            tip.y + direction.y * along + normal.y * across};
  }
  [[nodiscard]] std::vector<Point> Band(double from, double to, double left, double right) const {
    return {At(from, left), At(to, left), At(to, right), At(from, right)};
  }
};

void DrawPencil(Raster& raster, const Grid& g) {
  const Point tip{g.Exact(5.6), g.Exact(14.4)};
  const Point end{g.Exact(14.1), g.Exact(5.9)};
  const double length = std::hypot(end.x - tip.x, end.y - tip.y);
  const Point direction{(end.x - tip.x) / length, (end.y - tip.y) / length};
  const Axis axis{tip, direction, {direction.y, -direction.x}};

  const double half = g.Exact(1.7);  // half the pencil's width
  const double cone = g.Exact(2.9);  // sharpened wood, tip to body
  const double lead = cone * 0.38;   // the graphite point
  const double eraser = g.Exact(1.6);
  const double ferrule = g.Exact(1.1);
  const double body = length - eraser - ferrule;
  const double w = g.outline;

  // The dark outline: the pencil's shape grown by the outline's width all round.
  raster.Fill({axis.At(-w, 0), axis.At(cone, half + w), axis.At(length + w, half + w),
               axis.At(length + w, -half - w), axis.At(cone, -half - w)},
              Solid(Rgb(0x2B2622)), g.diagonals);

  // Sharpened wood and the graphite point.
  raster.Fill({axis.At(0, 0), axis.At(cone, half), axis.At(cone, -half)}, Solid(Rgb(0xEFCF9C)),
              g.diagonals);
  raster.Fill(
      {axis.At(0, 0), axis.At(lead, half * lead / cone), axis.At(lead, -half * lead / cone)},
      Solid(Rgb(0x33302E)), g.diagonals);

  // The painted body in three facets: lit, face, shadow.
  const double third = half * 2 / 3;
  raster.Fill(axis.Band(cone, body, half, third / 2), Solid(Rgb(0xFFCB5C)), g.diagonals);
  raster.Fill(axis.Band(cone, body, third / 2, -third / 2 - third / 4), Solid(Rgb(0xF29D1A)),
              g.diagonals);
  raster.Fill(axis.Band(cone, body, -third / 2 - third / 4, -half), Solid(Rgb(0xC2700C)),
              g.diagonals);

  // Metal ferrule and eraser.
  raster.Fill(axis.Band(body, body + ferrule, half, -half),
              LinearGradient(axis.At(0, half), Rgb(0xE4E8EC), axis.At(0, -half), Rgb(0x8A949E)),
              g.diagonals);
  raster.Fill(axis.Band(body + ferrule, length, half, -half),
              LinearGradient(axis.At(0, half), Rgb(0xF49AA0), axis.At(0, -half), Rgb(0xC8505C)),
              g.diagonals);
}

}  // namespace

Image DrawApplicationIcon(int size) {
  // Small images get more samples per pixel; the cost is the same order at every size.
  Raster raster(size, size >= 128 ? 4 : 16);
  const Grid grid(size);
  DrawPage(raster, grid);
  DrawPencil(raster, grid);
  return raster.Resolve();
}

}  // namespace icongen
