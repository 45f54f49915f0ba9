// The readout. See readout.h. The picture is made on the CPU with cairo's own
// text (a few short lines a frame cost far less than the frame itself) and
// drawn with the fixed function, the show's GL state saved around it.
#include "tools/preview/readout.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "gpu/state_cache.h"

namespace {
// Set on both the measuring and the drawing context; the two must match, or the measured width
// would not fit the drawn text.
const double fontSize = 14.0;
const int padding = 6;
}  // namespace

// Measures the lines, paints them into a picture of exactly that size, and uploads it to the
// texture that draw() shows. On failure it returns 1 before touching width, height, pixels or the
// texture, so the previous picture stays up.
int Readout::set(const std::vector<std::string>& lines, int maxWidth) {
  // Measure first on a scratch surface.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  // The 1x1 scratch surface is only there to give cairo a context for font metrics.
  cairo_t* cr = cairo_create(scratch);
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double widest = 0;
  for (const std::string& line : lines) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    // x_advance is where the next glyph would start, so trailing spaces widen the picture too.
    widest = std::max(widest, extents.x_advance);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);

  // For example, widest 100.3 gives ceil 101 plus 12 padding, 113 pixels, then clamped to
  // maxWidth. Lines wider than that are cut off on the right. The width is at least 1, even with
  // no lines or a maxWidth of 0.
  int w = std::max(1, std::min(maxWidth, (int)std::ceil(widest) + 2 * padding));
  // One font.height per line plus padding above and below: three lines at height 17 give 51 + 12 =
  // 63; no lines give 12.
  int h = (int)std::ceil(font.height * lines.size()) + 2 * padding;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return 1;
  }
  cr = cairo_create(surface);
  // A 65% black backing, stored premultiplied by cairo, which is why draw() blends with GL_ONE.
  cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.65);
  cairo_paint(cr);
  cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first baseline sits one ascent below the top padding; each later line is one font.height
    // lower.
    cairo_move_to(cr, padding, padding + font.ascent + font.height * i);
    cairo_show_text(cr, lines[i].c_str());
  }
  cairo_destroy(cr);
  // Flushed before its bytes are read directly.
  cairo_surface_flush(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  width = w;
  height = h;
  pixels.resize((size_t)w * h * 4);
  // Copied row by row because cairo's stride may exceed w * 4, while pixels is packed tightly.
  for (int y = 0; y < h; ++y) std::memcpy(&pixels[(size_t)y * w * 4], data + (size_t)y * stride, (size_t)w * 4);
  cairo_surface_destroy(surface);
  // Cairo's pixels are BGRA bytes here; ES takes RGBA uploads only.
  for (size_t i = 0; i < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);

  // The active unit and unit 0's binding are saved, so the upload leaves the show's texture state
  // as it found it.
  GLint boundTexture = 0, activeTexture = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  // Saves the unpack settings set below. Alignment 4 suits any width, since each row is w * 4
  // bytes.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // The texture is made once and reused; glTexImage2D reallocates it at the new size on each call.
  if (!texture) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Nearest filtering, as the quad is drawn one texel per window pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPopClientAttrib();
  // The binding is restored on unit 0 before switching back, since bindings belong to the active
  // unit.
  glBindTexture(GL_TEXTURE_2D, (GLuint)boundTexture);
  glActiveTexture((GLenum)activeTexture);
  return 0;
}

// Draws nothing until set() has uploaded a picture, or after release().
void Readout::draw(int windowWidth, int windowHeight) {
  if (!texture || width <= 0) return;
  // These three are saved and restored by hand around the attribute push.
  GLint program = 0, activeTexture = 0, matrixMode = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glUseProgram(0);
  // The show's framebuffer, read from the gpuState cache, is rebound at the end; meanwhile the
  // readout goes to the window's default framebuffer.
  const GLuint drawnInto = gpuState.framebuffer;
  gpuBindFramebuffer(0);
  glActiveTexture(GL_TEXTURE0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_CUBE_MAP);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // cairo's colours are premultiplied
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  // REPLACE takes the texel as is, ignoring the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Window pixels with the origin at the bottom-left, so the quad maps one to one.
  glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // For a 1080-high window and a 113x63 picture: x 8 to 121, y 1009 to 1072.
  const float x0 = 8.0f, y1 = (float)windowHeight - 8.0f;
  const float x1 = x0 + width, y0 = y1 - height;
  glBegin(GL_QUADS);
  // Row 0 of pixels, the top row, lies at t = 0, so the top edge gets t = 0 and the bottom t = 1,
  // keeping the picture upright.
  glTexCoord2f(0, 1);
  glVertex2f(x0, y0);
  glTexCoord2f(1, 1);
  glVertex2f(x1, y0);
  glTexCoord2f(1, 0);
  glVertex2f(x1, y1);
  glTexCoord2f(0, 0);
  glVertex2f(x0, y1);
  glEnd();
  // Popped in reverse order of the pushes.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopAttrib();
  // Restored after the pops, which left the mode on GL_TEXTURE.
  glMatrixMode((GLenum)matrixMode);
  glActiveTexture((GLenum)activeTexture);
  gpuBindFramebuffer(drawnInto);
  glUseProgram((GLuint)program);
}

void Readout::release() {
  // Zeroing the name makes draw() skip and lets a later set() generate a new texture.
  if (texture) glDeleteTextures(1, &texture);
  texture = 0;
}
