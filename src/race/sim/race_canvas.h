#pragma once

#include <climits>
#include <cstdint>

// The race view's pixel buffer and the few ways the view draws into it. A pixel is one 32-bit colour
// word with red in bits 0-7, green 8-15, blue 16-23 and alpha 24-31; a write replaces it, alpha
// included, without blending. Nothing here allocates.
namespace hmrace {

// A rectangle of columns x .. x + w - 1 and rows y .. y + h - 1.
struct ViewRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Columns 0..319, rows 4..85: where the road scene is drawn.
constexpr ViewRect kRaceViewClip{0, 4, 320, 82};
// The door-mirror strip.
constexpr ViewRect kMirrorStripClip{242, 8, 76, 22};

// Pixels of a locked surface (not owned). Rows below clipRow are never written.
struct RaceCanvas {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // words from one row to the next
  int clipRow = INT_MAX;

  bool Writable(int x, int y) const {
    return pixels != nullptr && x >= 0 && x < width && y >= 0 && y < height && y <= clipRow;
  }
  void Put(int x, int y, uint32_t colour) {
    if (Writable(x, y)) pixels[y * stride + x] = colour;
  }
  uint32_t At(int x, int y) const { return pixels[y * stride + x]; }
  // The words of row y, or null when the row may not be written.
  uint32_t* Row(int y) {
    return pixels != nullptr && y >= 0 && y < height && y <= clipRow ? pixels + y * stride : nullptr;
  }
};

// Columns x0..x1 of row y, cut to the canvas and clipRow; nothing when x0 > x1.
void FillSpan(RaceCanvas& canvas, int y, int x0, int x1, uint32_t colour);
// Rows y0..y1 and columns x0..x1, both inclusive, cut like FillSpan; nothing when either range is empty.
void FillBox(RaceCanvas& canvas, int x0, int y0, int x1, int y1, uint32_t colour);
// Every pixel of the canvas.
void FillCanvas(RaceCanvas& canvas, uint32_t colour);

// Scanline fill inside clip: a row gets the spans between pairs of edge crossings, both ends
// included; a vertex row counts for the edge leaving it downward only, so a polygon's bottom row
// stays empty. At most 8 crossings a row are kept.
void FillPolygon(RaceCanvas& canvas, const int* xs, const int* ys, int n, uint32_t colour,
                 const ViewRect& clip);

// Bresenham from (line[0], line[1]) to (line[2], line[3]), plotting the points inside clip; a line
// stops after its 800th point.
void DrawLine(RaceCanvas& canvas, const int* line, uint32_t colour, const ViewRect& clip);

}  // namespace hmrace
