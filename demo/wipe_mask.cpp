#include "demo/wipe_mask.h"

#include <vector>

#include "resources/texture.h"

int WipeMask::create(const TexturePixels* gradient) {
  release();
  if (!gradient || gradient->width <= 0 || gradient->height <= 0 ||
      gradient->rgba.size() < (size_t)gradient->width * gradient->height * 4)
    return 1;
  std::vector<uint8_t> levels((size_t)gradient->width * gradient->height);
  for (size_t i = 0; i < levels.size(); ++i) levels[i] = gradient->rgba[i * 4];
  if (cells.build(levels.data(), gradient->width, gradient->height) != 0) return 1;
  // At most every other cell of a row starts a run; the frames allocate nothing.
  runs.reserve((size_t)WipeCells::rows * (WipeCells::columns / 2 + 1));
  return 0;
}

void WipeMask::release() {
  cells = WipeCells();
  runs = std::vector<CellRun>();
}

void WipeMask::begin(float wipe, bool outgoing) {
  if (!ready()) return;
  clipToShownCells(wipe, outgoing);
  if (mark(wipe, outgoing, 1)) testOutside(1);
}

void WipeMask::clipToShownCells(float wipe, bool outgoing) const {
  GLint view[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, view);
  PixelBox box = cells.shownPixels(wipe, outgoing, view[2], view[3]);
  glScissor(view[0] + box.x, view[1] + box.y, box.width, box.height);
  glEnable(GL_SCISSOR_TEST);
}

int WipeMask::hiddenCellCount(float wipe, bool outgoing) {
  cells.hiddenRuns(wipe, outgoing, &runs);
  int count = 0;
  for (const CellRun& run : runs) count += run.end - run.first;
  return count;
}

bool WipeMask::mark(float wipe, bool outgoing, GLuint bit) {
  if (!ready()) return false;
  cells.hiddenRuns(wipe, outgoing, &runs);
  if (runs.empty()) return false;
  // Fixed function with identity matrices: the cells are in clip coordinates,
  // and nothing but the stencil is written, so no program is needed. A pass
  // left applied keeps its program afterwards.
  GLint previousProgram = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_TRANSFORM_BIT);
  glUseProgram(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(bit);
  glStencilFunc(GL_ALWAYS, bit, bit);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  const float cellWidth = 2.0f / WipeCells::columns, cellHeight = 2.0f / WipeCells::rows;
  glBegin(GL_QUADS);
  for (const CellRun& run : runs) {
    float x0 = -1.0f + run.first * cellWidth, x1 = -1.0f + run.end * cellWidth;
    float y0 = -1.0f + run.row * cellHeight, y1 = y0 + cellHeight;
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
  }
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glUseProgram((GLuint)previousProgram);
  glPopAttrib();
  return true;
}

// No pass of the effect runtime names a stencil state, so the test stays as
// set here until end().
void WipeMask::testOutside(GLuint bit) {
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, bit);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void WipeMask::end() const {
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
}
