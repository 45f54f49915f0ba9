// GLFont: outlines flattened and filled once into one buffer of triangles.
#include "effects/gl_font.h"

#include <GL/glew.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/font_lookup.h"
#include "effects/glyph_outline.h"
#include "gpu/attributes.h"
#include "gpu/fixed_inputs_bridge.h"
#include "gpu/matrix_stack.h"
#include "gpu/vertex_feed.h"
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

void addVertex(std::vector<float>* vertices, float x, float y, float z, float nx, float ny, float nz) {
  const float vertex[6] = {x, y, z, nx, ny, nz};
  vertices->insert(vertices->end(), vertex, vertex + 6);
}

// The wall is 0.01 deep, a sliver on screen: one strip of quads per contour
// with one normal per point (the mean of its two segments') costs half the
// vertices of separate quads and looks the same. Each quad is two triangles
// of the quad's own winding.
void addSideWall(const std::vector<OutlinePoint>& contour, bool fillOnRight, std::vector<float>* vertices) {
  size_t n = contour.size();
  if (n == 0) return;
  std::vector<OutlinePoint> segmentNormals(n);  // from point i to i + 1, pointing out of the letter
  for (size_t i = 0; i < n; ++i) {
    OutlinePoint a = contour[i], b = contour[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y;
    OutlinePoint out = fillOnRight ? OutlinePoint{-dy, dx} : OutlinePoint{dy, -dx};
    normalise(&out.x, &out.y);
    segmentNormals[i] = out;
  }
  // Walked so that each quad is counter-clockwise seen from outside: with
  // the letter's inside on the left of the walk. Point k of the walk gives
  // the strip's vertices 2k (front) and 2k + 1 (back).
  struct StripPoint {
    float x, y, nx, ny;
  };
  std::vector<StripPoint> walk(n + 1);
  for (size_t step = 0; step <= n; ++step) {
    size_t i = fillOnRight ? (n - step % n) % n : step % n;
    const OutlinePoint& before = segmentNormals[(i + n - 1) % n];
    const OutlinePoint& after = segmentNormals[i];
    OutlinePoint normal = {before.x + after.x, before.y + after.y};
    normalise(&normal.x, &normal.y);
    walk[step] = {contour[i].x, contour[i].y, normal.x, normal.y};
  }
  for (size_t k = 0; k < n; ++k) {
    // The strip's quad k is 2k, 2k + 1, 2k + 3, 2k + 2.
    const StripPoint& p = walk[k];
    const StripPoint& q = walk[k + 1];
    addVertex(vertices, p.x, p.y, 0, p.nx, p.ny, 0);
    addVertex(vertices, p.x, p.y, -extrusionDepth, p.nx, p.ny, 0);
    addVertex(vertices, q.x, q.y, -extrusionDepth, q.nx, q.ny, 0);
    addVertex(vertices, p.x, p.y, 0, p.nx, p.ny, 0);
    addVertex(vertices, q.x, q.y, -extrusionDepth, q.nx, q.ny, 0);
    addVertex(vertices, q.x, q.y, 0, q.nx, q.ny, 0);
  }
}

void addGlyph(const BuiltGlyph& glyph, std::vector<float>* vertices) {
  const std::vector<float>& t = glyph.triangles;
  for (size_t i = 0; i + 1 < t.size(); i += 2) addVertex(vertices, t[i], t[i + 1], 0, 0, 0, 1);
  for (size_t i = 0; i + 5 < t.size(); i += 6) {
    addVertex(vertices, t[i], t[i + 1], -extrusionDepth, 0, 0, -1);
    addVertex(vertices, t[i + 4], t[i + 5], -extrusionDepth, 0, 0, -1);
    addVertex(vertices, t[i + 2], t[i + 3], -extrusionDepth, 0, 0, -1);
  }
  for (const std::vector<OutlinePoint>& contour : glyph.outline.contours)
    addSideWall(contour, glyph.outline.fillOnRight, vertices);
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
  for (GlyphMetric& metric : font.glyphMetrics) metric = GlyphMetric();
  for (GlyphRun& run : font.runs) run = GlyphRun();
  std::vector<BuiltGlyph> glyphs;
  std::vector<float> vertices;
  const char* failedCall = "FT_Outline_Decompose";
  if (buildGlyphs(font.fontFile, &glyphs, &failedCall) == 0) {
    for (int i = 0; i < GLFont::glyphCount; ++i) {
      const GlyphOutline& o = glyphs[i].outline;
      font.glyphMetrics[i] = {o.xMax - o.xMin, o.yMax - o.yMin, o.xMin, o.yMax, o.advance, 0.0f};
      font.runs[i].first = (int32_t)(vertices.size() / 6);
      addGlyph(glyphs[i], &vertices);
      font.runs[i].count = (int32_t)(vertices.size() / 6) - font.runs[i].first;
    }
  } else {
    std::string text = std::string(failedCall) + " failed!";
    showMessageBox(text.c_str(), "GLFont", MessageIconError);
  }
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  font.vertexBuffer = buffer;
  font.created = true;
}

void deleteGLFont(GLFont& font) {
  if (!font.created) return;
  GLuint buffer = font.vertexBuffer;
  if (buffer) glDeleteBuffers(1, &buffer);
  font.vertexBuffer = 0;
  for (GlyphRun& run : font.runs) run = GlyphRun();
  for (GlyphMetric& metric : font.glyphMetrics) metric = GlyphMetric();
  font.created = false;
}

void drawGLFontText(const GLFont& font, const char* text, int length) {
  if (!font.created || !font.vertexBuffer) return;
  const GLsizei stride = 6 * sizeof(float);
  const long normalAt = 3 * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, font.vertexBuffer);
  glEnableVertexAttribArray(GPU_POSITION);
  glVertexAttribPointer(GPU_POSITION, 3, GL_FLOAT, GL_FALSE, stride, (const void*)0);
  glEnableVertexAttribArray(GPU_NORMAL);
  glVertexAttribPointer(GPU_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, (const void*)normalAt);
  glDisableVertexAttribArray(GPU_TEXCOORD);
  gpuFeedCurrentColor();
  gpuFeedFixedArrays(stride, 3, 0, normalAt, -1, -1);
  for (int i = 0; i < length; ++i) {
    const int code = (unsigned char)text[i];
    if (code < GLFont::firstCode || code >= GLFont::firstCode + GLFont::glyphCount) continue;
    const GlyphRun& run = font.runs[code - GLFont::firstCode];
    if (run.count > 0) {
      gpuFeedFixedMatrices();
      glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    const float advance = font.glyphMetrics[code - GLFont::firstCode].cellIncX;
    gpuTranslatef(advance, 0, 0);
  }
  gpuStopFixedArrays();
  glDisableVertexAttribArray(GPU_POSITION);
  glDisableVertexAttribArray(GPU_NORMAL);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

float halfTextWidth(const GLFont& font, const std::string& text) {
  float sum = 0;
  for (unsigned char c : text)
    if (c >= GLFont::firstCode && c < GLFont::firstCode + GLFont::glyphCount)
      sum += font.glyphMetrics[c - GLFont::firstCode].cellIncX;
  return 0.5f * sum;
}
