// The glyph cloud: a random layout made once and a spinning draw per frame.
// The layout is a pure function of the generator's state, so tests check it
// without GL; the draw streams one quad a glyph through the GL layer.
#include "effects/glyph_cloud.h"

#include "effects/random.h"
#include "effects/split_float.h"
#include "gpu/matrix_stack.h"
#include "gpu/stream_draw.h"

void glyphCellCorner(uint32_t cell, uint32_t atlasColumns, float atlasCell, float* u, float* v) {
  float row = 0.0f;
  *u = splitFloat((float)cell / (float)atlasColumns, row);
  *v = 1.0f - row * atlasCell;
}

void layOutGlyphs(GlyphParticle* glyphs, uint32_t atlasColumns, float atlasCell) {
  for (int i = 0; i < glyphCloudSize; ++i) {
    GlyphParticle& g = glyphs[i];
    g.x = (float)(randomUnit() * 20.0 - 10.0);
    g.y = (float)(randomUnit() * 16.0 - 8.0);
    g.z = (float)(randomUnit() * 20.0 - 10.0);
    g.spin = (float)(randomUnit() * 30.0 - 15.0);
    glyphCellCorner((uint32_t)(randomUnit() * 100.0), atlasColumns, atlasCell, &g.cellU, &g.cellV);
  }
}

void drawGlyphs(const GlyphParticle* glyphs, float atlasCell, float glyphHalfSize, float localTime) {
  const float h = glyphHalfSize;
  const float c = atlasCell;
  for (int i = 0; i < glyphCloudSize; ++i) {
    const GlyphParticle& g = glyphs[i];
    const float turn = g.spin * localTime;
    gpuPushMatrix();
    gpuRotatef(2.0f * turn, 0.0f, 1.0f, 0.0f);
    gpuRotatef(turn, 0.0f, 0.0f, 1.0f);
    gpuRotatef(1.5f * turn, 1.0f, 0.0f, 0.0f);
    gpuTranslatef(g.x, g.y, g.z);
    // Position, then texture coordinate, for each corner.
    const float quad[] = {g.x - h, g.y + h, g.z, g.cellU,     g.cellV,     g.x - h, g.y - h, g.z, g.cellU,     g.cellV - c,
                          g.x + h, g.y - h, g.z, g.cellU + c, g.cellV - c, g.x + h, g.y + h, g.z, g.cellU + c, g.cellV};
    gpuStreamDraw(GPU_QUADS, quad, 4, 3, GPU_STREAM_TEXCOORD2);
    gpuPopMatrix();
  }
}
