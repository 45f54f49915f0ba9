// The part of a wiping scene that the wipe will not show.
//
// During the wipe both scenes are drawn in full, yet the wipe pass takes each
// pixel from one of them, or from both only along its soft front. In software
// GL a scene costs mostly its pixels, so before each of the pair is drawn this
// mask marks in the stencil the cells of the viewport where the wipe will give
// that scene no weight (WipeCells), and the stencil test then keeps every
// draw of the scene, its overlays and veils off them. Pixels the wipe shows
// are drawn exactly as without the mask.
//
// The same cells let the Demo draw the larger scene of the pair straight into
// the frame and lay the other over it only where that one has any weight
// ("shaders/post-wipe-over.cgfx"), instead of mixing two whole images. The
// compositing tests compare wipe frames drawn both ways.
//
// It needs the targets' packed depth and stencil buffer; the effect runtime
// never touches stencil state.
#pragma once
#include <GL/glew.h>

#include <vector>

#include "demo/wipe_cells.h"

struct TexturePixels;

struct WipeMask {
  WipeCells cells;
  std::vector<CellRun> runs;  // a frame's hidden cells; room for all is made by create

  // Builds the cells from the mask picture's red levels (the pixels its
  // texture kept); 0 when ready, 1 when there is no picture (the wipe then
  // simply draws both scenes in full).
  int create(const TexturePixels* gradient);
  void release();
  bool ready() const { return !cells.lowest.empty(); }
  // Before a scene of the pair, in its target, its stencil cleared to 0 with
  // the depth: clips to the cells where the scene shows (clipToShownCells),
  // marks the cells where it gets no weight at this wipe value and, if there
  // are any, leaves the stencil test on to skip them. Colour, depth,
  // matrices, program and the other states stay as they were.
  void begin(float wipe, bool outgoing);
  // After the scene, its overlays and veils: the stencil and scissor tests
  // off again.
  void end() const;
  // The scissor test on, around the cells where the scene has weight (none
  // at all when it has none): the driver then skips everything outside
  // without even testing the stencil there.
  void clipToShownCells(float wipe, bool outgoing) const;

  // How many cells the scene gets no weight in at this wipe value.
  int hiddenCellCount(float wipe, bool outgoing);
  // Sets `bit` in the stencil over the cells where the scene gets no weight;
  // every other state stays as it was. Returns whether any cell was marked.
  bool mark(float wipe, bool outgoing, GLuint bit);
  // The stencil test on, passing where `bit` is clear.
  static void testOutside(GLuint bit);
};
