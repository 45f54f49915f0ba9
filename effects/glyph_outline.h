// Glyph outlines of an outline font as polygons: the curves of a FreeType
// outline flattened into closed contours, and the contours filled with the GLU
// tessellator. Shared by the 3D letters of the show (GLFont) and the asset
// tool, which builds the logo's letters from the same code.
//
// Units are em: a glyph of the font's em height is 1 unit tall, y up, the
// origin on the baseline at the glyph's pen position. Nothing here needs a GL
// context.
#pragma once
#include <string>
#include <vector>

struct OutlinePoint {
  float x, y;
};

struct GlyphOutline {
  std::vector<std::vector<OutlinePoint>> contours;  // closed; the last point is not repeated
  bool fillOnRight = true;  // the filled area lies to the right of each contour's direction
  float advance = 0;        // horizontal advance
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // control box; zeros for an empty glyph
};

// One outline font file opened with FreeType, in em units, unhinted.
class OutlineFont {
 public:
  ~OutlineFont();
  // 0 on success; otherwise *failedCall names the FreeType call that failed.
  int open(const std::string& file, const char** failedCall);
  // The same from a font file's bytes, which the font keeps while it is open.
  int openMemory(std::vector<unsigned char> bytes, const char** failedCall);
  // Flattens the glyph of a character code. Curves are split until no point
  // of the curve lies further than `tolerance` (em) from its chord. 0 on
  // success; otherwise *failedCall names the call that failed.
  int glyph(unsigned long code, float tolerance, GlyphOutline* outline, const char** failedCall);

  void* library = nullptr;  // FT_Library
  void* face = nullptr;     // FT_Face
  float unitsPerEm = 0;
  std::vector<unsigned char> memory;  // openMemory's bytes: FreeType reads them for the face's whole life

 private:
  int openFace(const char** failedCall);  // after face is set: checks it and reads its em
};

// Fills the contours (odd winding, so holes stay open whatever the contour
// direction) into triangles: 6 floats (x y of three corners) per triangle,
// counter-clockwise seen from +z. 0 on success, 1 when the tessellator
// reported an error.
int tessellateOutline(const GlyphOutline& outline, std::vector<float>* triangles);
