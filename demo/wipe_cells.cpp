/*
 * Reduces the wipe's gradient mask to a 128 by 72 grid holding each cell's lowest and highest
 * sampled level, then answers, for a wipe value, where a scene gets no weight. build must succeed
 * before the queries: until then hiddenRuns gives no runs and shownBox the whole grid. hiddenRuns
 * gives row runs for stencil marking; shownPixels gives the scissor box around the rest.
 */
#include "demo/wipe_cells.h"

#include <algorithm>
#include <cmath>

namespace {

// The texels a linear sampling can read for coordinates [from, to] (0..1)
// across `size` texels: the two around each sample point, and one more on
// each side against rounding.
void texelSpan(double from, double to, int size, int* first, int* last) {
  *first = std::max(0, (int)std::floor(from * size - 0.5) - 1);
  *last = std::min(size - 1, (int)std::floor(to * size - 0.5) + 2);
}

// About two and a half steps of the 8-bit mask.
const float margin = 0.01f;

}  // namespace

int WipeCells::build(const uint8_t* levels, int width, int height) {
  lowest.clear();
  highest.clear();
  // Bad input leaves both arrays empty, which the queries read as an unbuilt grid.
  if (!levels || width <= 0 || height <= 0) return 1;
  lowest.resize((size_t)columns * rows);
  highest.resize((size_t)columns * rows);
  for (int row = 0; row < rows; ++row) {
    int y0, y1;
    // Height 720, row 0: from 0 and to 10 texels give floor(-0.5) - 1 = -2, clamped to 0, and
    // floor(9.5) + 2 = 11, so texels 0 to 11.
    texelSpan((double)row / rows, (double)(row + 1) / rows, height, &y0, &y1);
    for (int column = 0; column < columns; ++column) {
      int x0, x1;
      texelSpan((double)column / columns, (double)(column + 1) / columns, width, &x0, &x1);
      uint8_t low = 255, high = 0;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          uint8_t level = levels[(size_t)y * width + x];
          low = std::min(low, level);
          high = std::max(high, level);
        }
      lowest[(size_t)row * columns + column] = low;
      highest[(size_t)row * columns + column] = high;
    }
  }
  return 0;
}

bool WipeCells::hidden(size_t cell, float wipe, bool outgoing) const {
  // Outgoing at wipe 1.0: hidden when highest / 255 <= 0.865, i.e. highest <= 220. Incoming at
  // wipe 0: hidden when lowest >= 35.
  return outgoing ? highest[cell] / 255.0f <= wipe - frontHalfWidth - margin
                  : lowest[cell] / 255.0f >= wipe + frontHalfWidth + margin;
}

void WipeCells::hiddenRuns(float wipe, bool outgoing, std::vector<CellRun>* runs) const {
  runs->clear();
  if (lowest.size() != (size_t)columns * rows) return;
  for (int row = 0; row < rows; ++row) {
    int start = -1;
    // Running one column past the last makes an unhidden sentinel that closes a run reaching the
    // right edge.
    for (int column = 0; column <= columns; ++column) {
      bool cellHidden = false;
      if (column < columns) cellHidden = hidden((size_t)row * columns + column, wipe, outgoing);
      if (cellHidden && start < 0) start = column;
      if (!cellHidden && start >= 0) {
        runs->push_back({row, start, column});
        start = -1;
      }
    }
  }
}

bool WipeCells::shownBox(float wipe, bool outgoing, CellBox* box) const {
  *box = {columns, 0, rows, 0};
  if (lowest.size() != (size_t)columns * rows) {
    *box = {0, columns, 0, rows};
    return true;
  }
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      if (hidden((size_t)row * columns + column, wipe, outgoing)) continue;
      box->first = std::min(box->first, column);
      box->end = std::max(box->end, column + 1);
      box->firstRow = std::min(box->firstRow, row);
      box->endRow = std::max(box->endRow, row + 1);
    }
  // The box starts inverted, first at columns and end at 0, so it stays inverted, and this returns
  // false, when no cell is shown.
  return box->first < box->end;
}

PixelBox WipeCells::shownPixels(float wipe, bool outgoing, int width, int height) const {
  CellBox box;
  if (!shownBox(wipe, outgoing, &box)) return {0, 0, 0, 0};
  // A cell's edge that cuts through a pixel keeps the pixel: the box only
  // ever grows.
  const int x0 = (int)std::floor((double)box.first * width / columns);
  // First 1, end 3, width 1000: x0 = floor(7.8125) = 7, x1 = ceil(23.4375) = 24.
  const int x1 = (int)std::ceil((double)box.end * width / columns);
  const int y0 = (int)std::floor((double)box.firstRow * height / rows);
  const int y1 = (int)std::ceil((double)box.endRow * height / rows);
  return {x0, y0, x1 - x0, y1 - y0};
}
