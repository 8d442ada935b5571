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
  double Unit;              // pixels per grid unit
  double Outline;           // width of the dark outlines in pixels
  Raster::Edges Diagonals;  // how the slanted edges are drawn

  explicit Grid(int size)
      : Unit(size / 16.0),
        Outline(std::max(1.0, std::round(size / 32.0))),
        Diagonals(size <= kHardEdgesUpTo ? Raster::Edges::kHard : Raster::Edges::kSmooth) {}

  static constexpr int kHardEdgesUpTo = 24;

  [[nodiscard]] double Snap(double units) const { return std::round(units * Unit); }
  [[nodiscard]] double Exact(double units) const { return units * Unit; }
};

std::vector<Point> Rectangle(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The sheet's corners and the size of the cut-off corner, in whole pixels.
struct Sheet {
  double Left, Top, Right, Bottom, Fold;

  explicit Sheet(const Grid& g)
      : Left(g.Snap(2)), Top(g.Snap(1)), Right(g.Snap(13)), Bottom(g.Snap(15)), Fold(g.Snap(4)) {}
};

const Colour kInk = Rgb(0x3C4650);

Paint PaperPaint(const Sheet& s) {
  return LinearGradient({0, s.Top}, Rgb(0xFFFFFF), {0, s.Bottom}, Rgb(0xE2E8EF));
}

Paint FlapPaint(const Sheet& s) {
  return LinearGradient({s.Right - s.Fold, s.Top + s.Fold}, Rgb(0xB9C3CF),
                        {s.Right - s.Fold / 2, s.Top + s.Fold / 2}, Rgb(0xF2F5F8));
}

// Outline, then the paper inset by the outline's width (the cut corner's edge moves inwards
// along its normal, hence the factors of the square root of two); then the folded-over corner,
// a dark triangle with a lighter one inside it.
void DrawSmoothSheet(Raster& raster, const Grid& g, const Sheet& s) {
  const double l = s.Left, t = s.Top, r = s.Right, b = s.Bottom, f = s.Fold;
  const double w = g.Outline;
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
  const double l = s.Left, t = s.Top, r = s.Right, b = s.Bottom, f = s.Fold;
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
  if (g.Diagonals == Raster::Edges::kHard) {
    DrawPixelSheet(raster, sheet);
  } else {
    DrawSmoothSheet(raster, g, sheet);
  }

  // Lines of text: a short heading, then body lines.
  struct Line {
    double Y, Right;
  };
  const Line lines[] = {{3, 8}, {5, 11}, {7, 11}, {9, 11}, {11, 9}};
  const double height = std::max(1.0, std::round(g.Unit * 0.9));
  const Colour text = Rgb(0x4A72B4);
  for (const Line& line : lines) {
    const double y = g.Snap(line.Y);
    raster.Fill(Rectangle(g.Snap(4), y, g.Snap(line.Right), y + height), Solid(text));
  }
}

// A point on the pencil: `along` from the tip towards the end, `across` to its left side.
struct Axis {
  Point Tip;
  Point Direction;  // unit vector from the tip towards the end
  Point Normal;

  [[nodiscard]] Point At(double along, double across) const {
    return {Tip.X + Direction.X * along + Normal.X * across,
            Tip.Y + Direction.Y * along + Normal.Y * across};
  }
  [[nodiscard]] std::vector<Point> Band(double from, double to, double left, double right) const {
    return {At(from, left), At(to, left), At(to, right), At(from, right)};
  }
};

void DrawPencil(Raster& raster, const Grid& g) {
  const Point tip{g.Exact(5.6), g.Exact(14.4)};
  const Point end{g.Exact(14.1), g.Exact(5.9)};
  const double length = std::hypot(end.X - tip.X, end.Y - tip.Y);
  const Point direction{(end.X - tip.X) / length, (end.Y - tip.Y) / length};
  const Axis axis{tip, direction, {direction.Y, -direction.X}};

  const double half = g.Exact(1.7);  // half the pencil's width
  const double cone = g.Exact(2.9);  // sharpened wood, tip to body
  const double lead = cone * 0.38;   // the graphite point
  const double eraser = g.Exact(1.6);
  const double ferrule = g.Exact(1.1);
  const double body = length - eraser - ferrule;
  const double w = g.Outline;

  // The dark outline: the pencil's shape grown by the outline's width all round.
  raster.Fill({axis.At(-w, 0), axis.At(cone, half + w), axis.At(length + w, half + w),
               axis.At(length + w, -half - w), axis.At(cone, -half - w)},
              Solid(Rgb(0x2B2622)), g.Diagonals);

  // Sharpened wood and the graphite point.
  raster.Fill({axis.At(0, 0), axis.At(cone, half), axis.At(cone, -half)}, Solid(Rgb(0xEFCF9C)),
              g.Diagonals);
  raster.Fill(
      {axis.At(0, 0), axis.At(lead, half * lead / cone), axis.At(lead, -half * lead / cone)},
      Solid(Rgb(0x33302E)), g.Diagonals);

  // The painted body in three facets: lit, face, shadow.
  const double third = half * 2 / 3;
  raster.Fill(axis.Band(cone, body, half, third / 2), Solid(Rgb(0xFFCB5C)), g.Diagonals);
  raster.Fill(axis.Band(cone, body, third / 2, -third / 2 - third / 4), Solid(Rgb(0xF29D1A)),
              g.Diagonals);
  raster.Fill(axis.Band(cone, body, -third / 2 - third / 4, -half), Solid(Rgb(0xC2700C)),
              g.Diagonals);

  // Metal ferrule and eraser.
  raster.Fill(axis.Band(body, body + ferrule, half, -half),
              LinearGradient(axis.At(0, half), Rgb(0xE4E8EC), axis.At(0, -half), Rgb(0x8A949E)),
              g.Diagonals);
  raster.Fill(axis.Band(body + ferrule, length, half, -half),
              LinearGradient(axis.At(0, half), Rgb(0xF49AA0), axis.At(0, -half), Rgb(0xC8505C)),
              g.Diagonals);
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
