#include "demo/wipe_mask.h"

#include <vector>

namespace {

// The cells are drawn in clip coordinates; nothing but the stencil is written.
const char* const maskVertexSource =
    "#version 120\n"
    "void main() { gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0); }\n";
const char* const maskFragmentSource =
    "#version 120\n"
    "void main() { gl_FragColor = vec4(0.0); }\n";

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  if (!shader) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint linkMaskProgram() {
  GLuint vertex = compile(GL_VERTEX_SHADER, maskVertexSource);
  GLuint fragment = compile(GL_FRAGMENT_SHADER, maskFragmentSource);
  GLuint program = 0;
  if (vertex && fragment) {
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
  }
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE && program) {
    glDeleteProgram(program);
    program = 0;
  }
  return program;
}

// The red levels of the texture's level 0, rows from the bottom; false when
// the texture has no size.
bool readLevels(GLuint texture, std::vector<uint8_t>* levels, int* width, int* height) {
  GLint bound = 0, packAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
  bool sized = *width > 0 && *height > 0 && *width <= 16384 && *height <= 16384;
  if (sized) {
    levels->assign((size_t)*width * *height, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, levels->data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  }
  glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
  return sized;
}

}  // namespace

int WipeMask::create(GLuint gradient) {
  release();
  if (!GLEW_VERSION_2_0 || !gradient) return 1;
  std::vector<uint8_t> levels;
  int width = 0, height = 0;
  if (!readLevels(gradient, &levels, &width, &height) || cells.build(levels.data(), width, height) != 0) return 1;
  program = linkMaskProgram();
  if (!program) {
    release();
    return 1;
  }
  // At most every other cell of a row starts a run; the frames allocate nothing.
  runs.reserve((size_t)WipeCells::rows * (WipeCells::columns / 2 + 1));
  return 0;
}

void WipeMask::release() {
  if (program) glDeleteProgram(program);
  program = 0;
  cells = WipeCells();
  runs = std::vector<CellRun>();
}

void WipeMask::begin(float wipe, bool outgoing) {
  if (!program) return;
  cells.hiddenRuns(wipe, outgoing, &runs);
  if (runs.empty()) return;
  GLint previousProgram = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT);
  glUseProgram(program);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  const float cellWidth = 2.0f / WipeCells::columns, cellHeight = 2.0f / WipeCells::rows;
  glBegin(GL_QUADS);
  for (const CellRun& run : runs) {
    float x0 = -1.0f + run.first * cellWidth, x1 = -1.0f + run.end * cellWidth;
    float y0 = -1.0f + run.row * cellHeight, y1 = y0 + cellHeight;
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
  }
  glEnd();
  glUseProgram((GLuint)previousProgram);
  glPopAttrib();
  // No pass of the effect runtime names a stencil state, so the test stays
  // as set here until end().
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void WipeMask::end() const { glDisable(GL_STENCIL_TEST); }
