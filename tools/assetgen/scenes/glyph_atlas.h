// The glyph atlas's layout, shared by its generator and its tests.
#pragma once

const int kAtlasSize = 1024;   // pixels, square
const int kAtlasColumns = 10;  // and as many rows
const int kAtlasCells = 100;
// Ink stays this many pixels inside every cell edge: at the glyph cloud's
// usual size the driver samples mip level 1 to 2, whose texels reach 4 pixels.
const int kAtlasPadding = 12;
const double kAtlasGlyphPixels = 100;  // type size before a glyph is fitted to its box

// The glyph of each cell, UTF-8.
extern const char* const kAtlasGlyphs[kAtlasCells];
