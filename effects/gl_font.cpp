// GLFont: outlines flattened and filled once, compiled into display lists.
#include "effects/gl_font.h"

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/glyph_outline.h"
#include "platform/message_box.h"

namespace {

const float extrusionDepth = 0.01f;
// A thousandth of the em. The greetings draw letters at half a unit to the
// em; a letter one unit from the camera spans about 400 of 1080 lines to the
// em, and its polygons still stay within half a pixel of the true curve. The
// cameras pass that close to a tumbling letter only rarely and briefly.
const float flatness = 0.001f;
// Neighbouring wall segments closer than this in direction share a smooth
// normal, so round letters shade round; sharper corners stay sharp.
const float smoothCosine = 0.8f;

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

void drawSideWall(const std::vector<OutlinePoint>& contour, bool fillOnRight) {
  size_t n = contour.size();
  std::vector<OutlinePoint> faceNormals(n);  // of the segment from point i to i + 1, pointing out of the letter
  for (size_t i = 0; i < n; ++i) {
    OutlinePoint a = contour[i], b = contour[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y;
    OutlinePoint out = fillOnRight ? OutlinePoint{-dy, dx} : OutlinePoint{dy, -dx};
    normalise(&out.x, &out.y);
    faceNormals[i] = out;
  }
  glBegin(GL_QUADS);
  for (size_t i = 0; i < n; ++i) {
    size_t next = (i + 1) % n;
    OutlinePoint a = contour[i], b = contour[next];
    OutlinePoint na = faceNormals[i], nb = faceNormals[i];
    const OutlinePoint& before = faceNormals[(i + n - 1) % n];
    const OutlinePoint& after = faceNormals[next];
    if (before.x * na.x + before.y * na.y > smoothCosine) {
      na = {before.x + faceNormals[i].x, before.y + faceNormals[i].y};
      normalise(&na.x, &na.y);
    }
    if (after.x * nb.x + after.y * nb.y > smoothCosine) {
      nb = {after.x + faceNormals[i].x, after.y + faceNormals[i].y};
      normalise(&nb.x, &nb.y);
    }
    // Counter-clockwise seen from outside the letter.
    OutlinePoint first = fillOnRight ? b : a, second = fillOnRight ? a : b;
    OutlinePoint nFirst = fillOnRight ? nb : na, nSecond = fillOnRight ? na : nb;
    glNormal3f(nFirst.x, nFirst.y, 0);
    glVertex3f(first.x, first.y, 0);
    glVertex3f(first.x, first.y, -extrusionDepth);
    glNormal3f(nSecond.x, nSecond.y, 0);
    glVertex3f(second.x, second.y, -extrusionDepth);
    glVertex3f(second.x, second.y, 0);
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

// All 95 glyphs, or none: 0, or 1 with the name of the call that failed.
int buildGlyphs(const std::string& requestedFile, std::vector<BuiltGlyph>* glyphs, const char** failedCall) {
  std::string file = requestedFile;
  if (file.empty() && findFontFile("Arial", &file) != 0) {
    *failedCall = "FcFontMatch";
    return 1;
  }
  OutlineFont font;
  if (font.open(file, failedCall) != 0) return 1;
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

float halfTextWidth(const GLFont& font, const std::string& text) {
  float sum = 0;
  for (unsigned char c : text)
    if (c >= GLFont::firstCode && c < GLFont::firstCode + GLFont::glyphCount)
      sum += font.glyphMetrics[c - GLFont::firstCode].cellIncX;
  return 0.5f * sum;
}
