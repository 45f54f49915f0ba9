// The built-in programs, written once in the neutral names and compiled in the
// context's dialect, like the effects.
#include "gpu/builtin_programs.h"

#include <cstdio>
#include <string>

#include "gpu/matrix_stack.h"
#include "gpu/shader_dialect.h"
#include "gpu/state_cache.h"
#include "gpu/vertex_feed.h"

namespace {

// The vertex stage shared by both programs; compile prepends the dialect's prelude, which supplies
// the attribute and matrix names used here.
const char* const vertexBody =
    "varying vec4 colour;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  colour = vertexColor;\n"
    "  uv = vertexTexCoord.xy;\n"
    "  gl_Position = modelViewProjectionMatrix * vertexPosition;\n"
    "}\n";
// Declares the same varyings as the vertex stage, although only colour is read.
const char* const flatBody =
    "varying vec4 colour;\n"
    "varying vec2 uv;\n"
    "void main() { fragColor = colour; }\n";
const char* const texturedBody =
    "uniform sampler2D picture;\n"
    "varying vec4 colour;\n"
    "varying vec2 uv;\n"
    "void main() { fragColor = texture2D(picture, uv) * colour; }\n";

// uploadedVersion is the matrix version last sent to this program; 0 forces the first upload,
// since the matrix version starts at 1 and only grows.
class BuiltinProgram {
 public:
  GLuint program = 0;
  GLint matrixLocation = -1;
  unsigned uploadedVersion = 0;
};

BuiltinProgram flat, textured;
std::string failure;

// GL's log length counts the terminating NUL, so a length of 1 or less means an empty log, and a
// length of 5 yields 4 characters after the resize.
std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return std::string();
  std::string log((size_t)length, '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, &log[0]);
  else
    glGetShaderInfoLog(object, length, nullptr, &log[0]);
  log.resize((size_t)length - 1);
  return log;
}

// Messages accumulate across both programs until gpuBuildBuiltinPrograms clears them.
void report(const char* what, const std::string& log) {
  std::fprintf(stderr, "the built-in %s program failed:\n%s\n", what, log.c_str());
  failure += std::string("the built-in ") + what + " program failed:\n" + log + "\n";
}

// Returns 0 after reporting the log and deleting the failed shader.
GLuint compile(GLenum stage, const char* body, const char* what) {
  std::string text = gpuShaderPreludeWith(gpuShaderDialect(), stage, false, false) + body;
  const GLchar* source = text.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint status = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  if (!status) {
    report(what, infoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Both stages are compiled even when the first fails, so both logs get reported; on any failure it
// returns 1 and leaves built untouched.
int build(BuiltinProgram& built, const char* fragmentBody, const char* what) {
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexBody, what);
  GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentBody, what);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return 1;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  gpuBindAttributeLocations(program);
  glLinkProgram(program);
  // Attached shaders stay alive until the program is deleted, so they can be flagged for deletion
  // right after linking.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint status = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  if (!status) {
    report(what, infoLog(program, true));
    glDeleteProgram(program);
    return 1;
  }
  built.program = program;
  built.matrixLocation = glGetUniformLocation(program, gpuModelViewProjectionName);
  built.uploadedVersion = 0;
  // Uniform values persist in the program, so the sampler is pointed at unit 0 once here and use()
  // never sets it again.
  GLint picture = glGetUniformLocation(program, "picture");
  if (picture >= 0) {
    gpuUseProgram(program);
    glUniform1i(picture, 0);
  }
  return 0;
}

// Each program tracks its own uploaded version, so switching between them re-uploads the product
// only when the matrices changed since that program last received them.
void use(BuiltinProgram& built) {
  gpuUseProgram(built.program);
  if (built.uploadedVersion == gpuMatrixVersion()) return;
  float product[16];
  gpuModelViewProjectionMatrix(product);
  glUniformMatrix4fv(built.matrixLocation, 1, GL_FALSE, product);
  built.uploadedVersion = gpuMatrixVersion();
}

}  // namespace

const std::string& gpuBuiltinProgramsFailure() { return failure; }

int gpuBuildBuiltinPrograms() {
  // Releasing first lets a rebuild avoid leaking the old programs.
  gpuReleaseBuiltinPrograms();
  failure.clear();
  if (build(flat, flatBody, "flat colour") != 0) return 1;
  if (build(textured, texturedBody, "textured") != 0) {
    // A textured failure also drops flat, so either both programs exist or neither does.
    gpuReleaseBuiltinPrograms();
    return 1;
  }
  return 0;
}

void gpuReleaseBuiltinPrograms() {
  for (BuiltinProgram* built : {&flat, &textured}) {
    if (built->program) {
      // Going through gpuUseProgram keeps gpuState.program in step with GL before the current
      // program is deleted.
      if (gpuState.program == built->program) gpuUseProgram(0);
      glDeleteProgram(built->program);
    }
    *built = BuiltinProgram();
  }
}

void gpuUseFlatColorProgram() { use(flat); }
void gpuUseTexturedProgram() { use(textured); }
