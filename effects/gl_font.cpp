// GLFont: outlines flattened and filled once, compiled into display lists.
#include "effects/gl_font.h"

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/font_lookup.h"
#include "effects/glyph_outline.h"
#include "platform/message_box.h"
#include "resources/loader.h"

namespace {

const float extrusionDepth = 0.01f;
// A thousandth of the em. The greetings draw letters at half a unit to the
// em; a letter one unit from the camera spans about 400 of 1080 lines to the
// em, and its polygons still stay within half a pixel of the true curve. The
// cameras pass that close to a tumbling letter only rarely and briefly.
const float flatness = 0.001f;

struct BuiltGlyph {
  GlyphOutline outline;
  std::vector<float> triangles;
};

void normalise(float* x, float* y) {
  float length = std::sqrt(*x * *x + *y * *y);
  if (length > 0) {
    *x /= length;
    *y /= length;
  }
}

// The wall is 0.01 deep, a sliver on screen: one quad strip per contour with
// one normal per point (the mean of its two segments') costs half the
// vertices of separate quads and looks the same.
void drawSideWall(const std::vector<OutlinePoint>& contour, bool fillOnRight) {
  size_t n = contour.size();
  std::vector<OutlinePoint> segmentNormals(n);  // from point i to i + 1, pointing out of the letter
  for (size_t i = 0; i < n; ++i) {
    OutlinePoint a = contour[i], b = contour[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y;
    OutlinePoint out = fillOnRight ? OutlinePoint{-dy, dx} : OutlinePoint{dy, -dx};
    normalise(&out.x, &out.y);
    segmentNormals[i] = out;
  }
  // Walked so that each quad is counter-clockwise seen from outside: with
  // the letter's inside on the left of the walk.
  glBegin(GL_QUAD_STRIP);
  for (size_t step = 0; step <= n; ++step) {
    size_t i = fillOnRight ? (n - step % n) % n : step % n;
    const OutlinePoint& before = segmentNormals[(i + n - 1) % n];
    const OutlinePoint& after = segmentNormals[i];
    OutlinePoint normal = {before.x + after.x, before.y + after.y};
    normalise(&normal.x, &normal.y);
    glNormal3f(normal.x, normal.y, 0);
    glVertex3f(contour[i].x, contour[i].y, 0);
    glVertex3f(contour[i].x, contour[i].y, -extrusionDepth);
  }
  glEnd();
}

void compileGlyph(GLuint list, const BuiltGlyph& glyph) {
  glNewList(list, GL_COMPILE);
  const std::vector<float>& t = glyph.triangles;
  if (!t.empty()) {
    glBegin(GL_TRIANGLES);
    glNormal3f(0, 0, 1);
    for (size_t i = 0; i < t.size(); i += 2) glVertex3f(t[i], t[i + 1], 0);
    glNormal3f(0, 0, -1);
    for (size_t i = 0; i < t.size(); i += 6) {
      glVertex3f(t[i], t[i + 1], -extrusionDepth);
      glVertex3f(t[i + 4], t[i + 5], -extrusionDepth);
      glVertex3f(t[i + 2], t[i + 3], -extrusionDepth);
    }
    glEnd();
  }
  for (const std::vector<OutlinePoint>& contour : glyph.outline.contours)
    drawSideWall(contour, glyph.outline.fillOnRight);
  glTranslatef(glyph.outline.advance, 0, 0);
  glEndList();
}

// The system's Arial when it has one (font_lookup.h); otherwise the copy of
// Liberation Sans that travels in the archive, drawn to Arial's metrics, so
// the letters look the same on every machine.
int openArialFace(OutlineFont* font, const char** failedCall) {
  std::string file;
  if (findSystemArial(&file) == 0) return font->open(file, failedCall);
  std::vector<unsigned char> bytes(loader.fileSize(bundledFontPath));
  char* buffer = (char*)bytes.data();
  if (!bytes.empty() && loader.extractFile(bundledFontPath, &buffer) != 0) bytes.clear();
  return font->openMemory(std::move(bytes), failedCall);
}

// All 95 glyphs, or none: 0, or 1 with the name of the call that failed.
int buildGlyphs(const std::string& requestedFile, std::vector<BuiltGlyph>* glyphs, const char** failedCall) {
  OutlineFont font;
  int opened = requestedFile.empty() ? openArialFace(&font, failedCall) : font.open(requestedFile, failedCall);
  if (opened != 0) return 1;
  glyphs->resize(GLFont::glyphCount);
  for (int i = 0; i < GLFont::glyphCount; ++i) {
    BuiltGlyph& glyph = (*glyphs)[i];
    if (font.glyph((unsigned long)(GLFont::firstCode + i), flatness, &glyph.outline, failedCall) != 0) return 1;
    if (tessellateOutline(glyph.outline, &glyph.triangles) != 0) {
      *failedCall = "gluTessEndPolygon";
      return 1;
    }
  }
  return 0;
}

}  // namespace

void createGLFont(GLFont& font) {
  if (font.created) return;
  GLuint first = glGenLists(GLFont::glyphCount);
  for (GlyphMetric& metric : font.glyphMetrics) metric = GlyphMetric();
  std::vector<BuiltGlyph> glyphs;
  const char* failedCall = "FT_Outline_Decompose";
  if (buildGlyphs(font.fontFile, &glyphs, &failedCall) == 0) {
    for (int i = 0; i < GLFont::glyphCount; ++i) {
      const GlyphOutline& o = glyphs[i].outline;
      font.glyphMetrics[i] = {o.xMax - o.xMin, o.yMax - o.yMin, o.xMin, o.yMax, o.advance, 0.0f};
      compileGlyph(first + i, glyphs[i]);
    }
  } else {
    std::string text = std::string(failedCall) + " failed!";
    showMessageBox(text.c_str(), "GLFont", MessageIconError);
    for (int i = 0; i < GLFont::glyphCount; ++i) {
      glNewList(first + i, GL_COMPILE);
      glEndList();
    }
  }
  font.listBase = (int32_t)first - GLFont::firstCode;
  font.created = true;
}

void deleteGLFont(GLFont& font) {
  if (!font.created) return;
  glDeleteLists((GLuint)(font.listBase + GLFont::firstCode), GLFont::glyphCount);
  font.listBase = 0;
  for (GlyphMetric& metric : font.glyphMetrics) metric = GlyphMetric();
  font.created = false;
}

float halfTextWidth(const GLFont& font, const std::string& text) {
  float sum = 0;
  for (unsigned char c : text)
    if (c >= GLFont::firstCode && c < GLFont::firstCode + GLFont::glyphCount)
      sum += font.glyphMetrics[c - GLFont::firstCode].cellIncX;
  return 0.5f * sum;
}
