// The glyph cloud: a random layout made once and a spinning draw per frame.
// The layout is a pure function of the generator's state, so tests check it
// without GL; the draw is thin immediate-mode GL around it.
#include "effects/glyph_cloud.h"

#include <GL/glew.h>

#include "effects/random.h"
#include "effects/split_float.h"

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
    glPushMatrix();
    glRotatef(2.0f * turn, 0.0f, 1.0f, 0.0f);
    glRotatef(turn, 0.0f, 0.0f, 1.0f);
    glRotatef(1.5f * turn, 1.0f, 0.0f, 0.0f);
    glTranslatef(g.x, g.y, g.z);
    glBegin(GL_QUADS);
    glTexCoord2f(g.cellU, g.cellV);
    glVertex3f(g.x - h, g.y + h, g.z);
    glTexCoord2f(g.cellU, g.cellV - c);
    glVertex3f(g.x - h, g.y - h, g.z);
    glTexCoord2f(g.cellU + c, g.cellV - c);
    glVertex3f(g.x + h, g.y - h, g.z);
    glTexCoord2f(g.cellU + c, g.cellV);
    glVertex3f(g.x + h, g.y + h, g.z);
    glEnd();
    glPopMatrix();
  }
}
