// Glyph outlines: FreeType contours, flattened adaptively, filled by GLU.
#include "effects/glyph_outline.h"

// GLEW's header brings GLU's with what the system's GL headers need first
// (on Windows the calling-convention macros that windows.h would give).
#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <deque>

// The face is closed before its library, which owns it; either handle may still be null when
// opening failed partway.
OutlineFont::~OutlineFont() {
  if (face) FT_Done_Face((FT_Face)face);
  if (library) FT_Done_FreeType((FT_Library)library);
}

static int initLibrary(void** library, const char** failedCall) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) {
    *failedCall = "FT_Init_FreeType";
    return 1;
  }
  *library = lib;
  return 0;
}

int OutlineFont::open(const std::string& file, const char** failedCall) {
  if (initLibrary(&library, failedCall) != 0) return 1;
  FT_Face f = nullptr;
  if (FT_New_Face((FT_Library)library, file.c_str(), 0, &f)) {
    *failedCall = "FT_New_Face";
    return 1;
  }
  face = f;
  return openFace(failedCall);
}

int OutlineFont::openMemory(std::vector<unsigned char> bytes, const char** failedCall) {
  if (initLibrary(&library, failedCall) != 0) return 1;
  // FreeType reads a memory face from its buffer for as long as the face lives, so the bytes are
  // moved into the member before the face is made.
  memory = std::move(bytes);
  FT_Face f = nullptr;
  if (FT_New_Memory_Face((FT_Library)library, memory.data(), (FT_Long)memory.size(), 0, &f)) {
    *failedCall = "FT_New_Memory_Face";
    return 1;
  }
  face = f;
  return openFace(failedCall);
}

// unitsPerEm later turns font units into ems, so a face with a zero em size is refused along with
// bitmap-only faces.
int OutlineFont::openFace(const char** failedCall) {
  FT_Face f = (FT_Face)face;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    *failedCall = "FT_IS_SCALABLE";
    return 1;
  }
  unitsPerEm = (float)f->units_per_EM;
  return 0;
}

namespace {

// Handed to FreeType's decompose callbacks as the user pointer; last is the current point, where
// the next curve starts.
struct Flattener {
  GlyphOutline* outline;
  float scale;      // font units to em
  float tolerance;  // em
  OutlinePoint last;

  OutlinePoint point(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
  void add(OutlinePoint p) {
    outline->contours.back().push_back(p);
    last = p;
  }
};

// Perpendicular distance by the cross product over the chord's length, e.g. p (0, 1), a (0, 0), b
// (2, 0): |0 * 0 - 1 * 2| / 2 = 1; a zero-length chord falls back to the distance to a.
float distanceToChord(OutlinePoint p, OutlinePoint a, OutlinePoint b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

OutlinePoint midpoint(OutlinePoint a, OutlinePoint b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// A Bezier curve lies inside the hull of its control points, so once they are
// all within the tolerance of the chord, so is the curve.
void flattenConic(Flattener& f, OutlinePoint a, OutlinePoint c, OutlinePoint b, int depth) {
  // The depth cap bounds a curve at 65,536 segments whatever the tolerance; only b is added
  // because a is already the contour's last point.
  if (depth >= 16 || distanceToChord(c, a, b) <= f.tolerance) {
    f.add(b);
    return;
  }
  // De Casteljau split at t = 0.5: m lies on the curve, and ac and cb become the two halves'
  // control points.
  OutlinePoint ac = midpoint(a, c), cb = midpoint(c, b), m = midpoint(ac, cb);
  flattenConic(f, a, ac, m, depth + 1);
  flattenConic(f, m, cb, b, depth + 1);
}

void flattenCubic(Flattener& f, OutlinePoint a, OutlinePoint c1, OutlinePoint c2, OutlinePoint b, int depth) {
  // Both control points must lie within the tolerance before the cubic becomes one segment.
  if (depth >= 16 || (distanceToChord(c1, a, b) <= f.tolerance && distanceToChord(c2, a, b) <= f.tolerance)) {
    f.add(b);
    return;
  }
  OutlinePoint p01 = midpoint(a, c1), p12 = midpoint(c1, c2), p23 = midpoint(c2, b);
  OutlinePoint p012 = midpoint(p01, p12), p123 = midpoint(p12, p23), m = midpoint(p012, p123);
  flattenCubic(f, a, p01, p012, m, depth + 1);
  flattenCubic(f, m, p123, p23, b, depth + 1);
}

// Each moveTo opens a new contour, and the other callbacks append to the last one.
int moveTo(const FT_Vector* to, void* user) {
  Flattener& f = *(Flattener*)user;
  f.outline->contours.emplace_back();
  f.add(f.point(to));
  return 0;
}

int lineTo(const FT_Vector* to, void* user) {
  Flattener& f = *(Flattener*)user;
  f.add(f.point(to));
  return 0;
}

// The curve starts at f.last; flattening adds only the points after it.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  Flattener& f = *(Flattener*)user;
  flattenConic(f, f.last, f.point(control), f.point(to), 0);
  return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Flattener& f = *(Flattener*)user;
  flattenCubic(f, f.last, f.point(c1), f.point(c2), f.point(to), 0);
  return 0;
}

// Drops repeated points and the closing point, which equals the first; a
// contour with fewer than three points left encloses nothing.
void tidyContours(GlyphOutline* outline) {
  std::vector<std::vector<OutlinePoint>> kept;
  for (std::vector<OutlinePoint>& contour : outline->contours) {
    std::vector<OutlinePoint> points;
    for (OutlinePoint p : contour)
      if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
    while (points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y)
      points.pop_back();
    if (points.size() >= 3) kept.push_back(points);
  }
  outline->contours.swap(kept);
}

}  // namespace

// Loads the character unscaled and unhinted, so coordinates stay in font units and scale turns
// them into ems (an em of 2048 units makes an advance of 1024 units 0.5); the outline is reset
// first, so a failure leaves it empty.
int OutlineFont::glyph(unsigned long code, float tolerance, GlyphOutline* outline, const char** failedCall) {
  *outline = GlyphOutline();
  FT_Face f = (FT_Face)face;
  if (!f) {
    *failedCall = "FT_New_Face";
    return 1;
  }
  if (FT_Load_Char(f, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
    *failedCall = "FT_Load_Char";
    return 1;
  }
  float scale = 1.0f / unitsPerEm;
  // The advance is kept even when the glyph is then refused as not an outline.
  outline->advance = f->glyph->advance.x * scale;
  if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    *failedCall = "FT_Outline_Decompose";
    return 1;
  }
  FT_Outline* source = &f->glyph->outline;
  // An outline with no points, such as the space, keeps the box GlyphOutline() gave it.
  if (source->n_points > 0) {
    FT_BBox box;
    FT_Outline_Get_CBox(source, &box);
    outline->xMin = box.xMin * scale;
    outline->yMin = box.yMin * scale;
    outline->xMax = box.xMax * scale;
    outline->yMax = box.yMax * scale;
  }
  // Outlines in the PostScript orientation fill to the left of their walk; every other answer,
  // none included, is treated as filling to the right.
  outline->fillOnRight = FT_Outline_Get_Orientation(source) != FT_ORIENTATION_POSTSCRIPT;
  // Shift and delta are 0, so FreeType passes the points unchanged to the callbacks.
  FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
  Flattener flattener = {outline, scale, tolerance, {0, 0}};
  if (FT_Outline_Decompose(source, &funcs, &flattener)) {
    *failedCall = "FT_Outline_Decompose";
    return 1;
  }
  tidyContours(outline);
  return 0;
}

namespace {

// The callback type gluTessCallback takes: Mesa's GLU names it _GLUfuncptr,
// the Windows one spells it out.
typedef void(GLAPIENTRY* TessCallback)();

struct Tessellation {
  std::vector<float>* triangles;
  // Appending to a deque never moves its elements, so the pointers onCombine hands out stay valid.
  std::deque<GLdouble> extraVertices;  // points the tessellator makes where contours cross
  bool failed = false;
};

void GLAPIENTRY onBegin(GLenum) {}
void GLAPIENTRY onEdgeFlag(GLboolean) {}  // its presence makes the tessellator emit plain triangles

// Appends x and y as floats (z is always 0); each three calls make one triangle.
void GLAPIENTRY onVertex(void* vertex, void* data) {
  Tessellation& t = *(Tessellation*)data;
  const GLdouble* v = (const GLdouble*)vertex;
  t.triangles->push_back((float)v[0]);
  t.triangles->push_back((float)v[1]);
}

// The weights and neighbours are ignored because a vertex carries nothing but its position; the
// returned pointer addresses the three values just appended.
void GLAPIENTRY onCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  Tessellation& t = *(Tessellation*)data;
  for (int i = 0; i < 3; ++i) t.extraVertices.push_back(coords[i]);
  *out = &t.extraVertices[t.extraVertices.size() - 3];
}

// An error only sets the flag; tessellateOutline checks it once the polygon has ended.
void GLAPIENTRY onError(GLenum, void* data) { ((Tessellation*)data)->failed = true; }

}  // namespace

// Writes six floats per triangle (three x, y corners); on failure, or when the count is not a
// whole number of triangles, triangles is cleared and 1 is returned, while no contours give no
// triangles and 0.
int tessellateOutline(const GlyphOutline& outline, std::vector<float>* triangles) {
  triangles->clear();
  if (outline.contours.empty()) return 0;
  GLUtesselator* tess = gluNewTess();
  if (!tess) return 1;
  Tessellation state;
  state.triangles = triangles;
  gluTessCallback(tess, GLU_TESS_BEGIN, (TessCallback)onBegin);
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, (TessCallback)onEdgeFlag);
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, (TessCallback)onVertex);
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, (TessCallback)onCombine);
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, (TessCallback)onError);
  // Odd winding fills a region crossed by an odd number of contours, so counters such as the hole
  // of an o stay empty whatever direction each contour runs.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  // A fixed normal keeps GLU from deriving one from the points.
  gluTessNormal(tess, 0, 0, 1);
  // Every point goes into one array sized to the total, so push_back never reallocates and the
  // addresses given to gluTessVertex hold until the polygon ends.
  std::vector<GLdouble> coords;
  size_t total = 0;
  for (const std::vector<OutlinePoint>& contour : outline.contours) total += contour.size();
  coords.reserve(total * 3);  // the tessellator keeps pointers into it
  gluTessBeginPolygon(tess, &state);
  for (const std::vector<OutlinePoint>& contour : outline.contours) {
    gluTessBeginContour(tess);
    for (OutlinePoint p : contour) {
      coords.push_back(p.x);
      coords.push_back(p.y);
      coords.push_back(0);
      // The same address is both the location and the vertex data, so onVertex reads the
      // coordinates straight back.
      gluTessVertex(tess, &coords[coords.size() - 3], &coords[coords.size() - 3]);
    }
    gluTessEndContour(tess);
  }
  // The callbacks run during this call, filling triangles.
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  if (state.failed || triangles->size() % 6 != 0) {
    triangles->clear();
    return 1;
  }
  // Whatever the contours' direction, every triangle faces +z.
  for (size_t i = 0; i < triangles->size(); i += 6) {
    float* t = &(*triangles)[i];
    // Twice the signed area from the edges leaving the first corner; for (0, 0), (0, 1), (1, 0) it
    // is 0 * 0 - 1 * 1 = -1, clockwise, and swapping the second and third corners turns the
    // triangle counter-clockwise.
    float area = (t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1]);
    if (area < 0) {
      std::swap(t[2], t[4]);
      std::swap(t[3], t[5]);
    }
  }
  return 0;
}
