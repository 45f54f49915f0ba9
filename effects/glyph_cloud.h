// The glyph cloud of the intro and the end logo: 512 letters cut from a 10 x 10
// glyph atlas, scattered at load time by the show's generator and drawn as
// spinning quads.
//
//   GlyphParticle glyphs[glyphCloudSize];
//   layOutGlyphs(glyphs, 10, 0.1f);          // in init, after seedRandom
//   ... apply a pass whose sampler holds the atlas ...
//   drawGlyphs(glyphs, 0.1f, 0.2f, localTime);
#pragma once
#include <cstdint>

const int glyphCloudSize = 512;

struct GlyphParticle {
  float x, y, z;       // position
  float spin;          // rate factor, degrees per second
  float cellU, cellV;  // upper left corner of the glyph's atlas cell
};

// Draws exactly five numbers per glyph (2,560 in all). Cell n (0 to 100) lies
// in column n mod atlasColumns and row n div atlasColumns, rows counted down
// from v = 1; n = 100 (a draw of exactly 1.0) lies below the atlas.
void layOutGlyphs(GlyphParticle* glyphs, uint32_t atlasColumns, float atlasCell);
// The upper left corner of cell n's texture coordinates, as layOutGlyphs
// computes it: u from the fraction of n / atlasColumns, v from its whole part.
void glyphCellCorner(uint32_t cell, uint32_t atlasColumns, float atlasCell, float* u, float* v);
// One immediate-mode quad per glyph, each under its own spin; the caller has
// applied the pass. The quad's corners carry the position and the translation
// carries it again, so a glyph shows at twice its stored position in its
// turned frame.
void drawGlyphs(const GlyphParticle* glyphs, float atlasCell, float glyphHalfSize, float localTime);
