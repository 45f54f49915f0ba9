// The wipe's mask in cells of the viewport, for WipeMask.
//
// The wipe pass gives the incoming scene the weight
// clamp((wipe - level) * 4 + 0.5, 0, 1) at a pixel whose mask level is
// `level` ("shaders/post-wipe.cgfx"), so the outgoing scene gets none where
// level <= wipe - 0.125 and the incoming one none where level >= wipe + 0.125
// (half the front's width either side of the wipe value).
// Each cell keeps the lowest and highest level any of its pixels can sample;
// a cell is hidden from a scene only when all of them are on that scene's
// side of the bound, with a margin.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Cells [first, end) of one row, rows counted from the bottom of the viewport.
struct CellRun {
  int row, first, end;
};

struct CellBox {
  int first, end, firstRow, endRow;
};

struct PixelBox {
  int x, y, width, height;
};

struct WipeCells {
  static const int columns = 128, rows = 72;
  static constexpr float frontHalfWidth = 0.125f;  // as in "shaders/post-wipe.cgfx"
  std::vector<uint8_t> lowest, highest;  // per cell, row by row from the bottom

  // From the mask's level-0 texels, `width` x `height` levels with the rows
  // from the bottom (as GL takes them), sampled with linear
  // filtering over the viewport. 1 for an empty picture.
  int build(const uint8_t* levels, int width, int height);
  // Whether the scene gets no weight in the cell at this wipe value.
  bool hidden(size_t cell, float wipe, bool outgoing) const;
  // The runs of cells where the scene gets no weight at this wipe value.
  void hiddenRuns(float wipe, bool outgoing, std::vector<CellRun>* runs) const;
  // The smallest box of cells, columns [first, end) and rows [firstRow,
  // endRow), that holds every cell where the scene has weight; false when it
  // has none anywhere.
  bool shownBox(float wipe, bool outgoing, CellBox* box) const;
  // That box in the pixels of a `width` x `height` viewport, as a scissor box
  // (x, y from the bottom left): it keeps every pixel whose centre lies in one
  // of its cells. All zero when the scene has no weight anywhere.
  PixelBox shownPixels(float wipe, bool outgoing, int width, int height) const;
};
