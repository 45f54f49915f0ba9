// Validation: GLSL programs of a technique compiled and linked on the current
// GL, with everything a pass set needs found out once, here.
//
// Each program block is compiled once per effect (and dialect) and shared by
// the passes that name it. The dialect's prelude comes first (gpu/shader_dialect.h),
// and the attribute names are bound to the layer's fixed locations before
// linking. The effect's parameters become uniform declarations placed in
// front of every program body, followed by a #line directive so the GLSL log
// quotes lines of the effect file. Uniform locations and texture units are
// fixed at link time; after that a pass set never asks GL anything.
//
// A failure is a result, not an error: the technique is marked invalid and the
// listing says why, so the next technique can be tried.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "fxruntime/fx_local.h"
#include "gpu/shader_dialect.h"
#include "gpu/state_cache.h"
#include "gpu/vertex_feed.h"

static const char* glslType(FxParameterType type) {
  switch (type) {
    case FxTypeFloat:
      return "float";
    case FxTypeFloat2:
      return "vec2";
    case FxTypeFloat3:
      return "vec3";
    case FxTypeFloat4:
      return "vec4";
    case FxTypeFloat4x4:
      return "mat4";
    case FxTypeSampler2D:
      return "sampler2D";
    case FxTypeSamplerCube:
      return "samplerCube";
  }
  return "float";
}

// The directive lines a program body may start with. "#needs integers" says
// the program uses integer arithmetic (GLSL 1.30 on desktop, for both stages
// of its pass); #extension lines go to the front of the text, each under a
// #line of its own so its complaints point at it. A "#version" line of a file
// written before the dialects is read the same way: 130 as needing integers,
// anything else as the plain dialect.
bool fxTakeDirectives(FxProgramSource* program, std::string* listing) {
  std::string& body = program->body;
  size_t position = 0;
  int line = program->line;
  while (position < body.size()) {
    size_t lineEnd = body.find('\n', position);
    if (lineEnd == std::string::npos) lineEnd = body.size();
    size_t first = body.find_first_not_of(" \t\r", position);
    bool blank = first >= lineEnd || body.compare(first, 2, "//") == 0;
    if (!blank && body[first] != '#') break;
    if (!blank) {
      std::string text = body.substr(first, lineEnd - first);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
      if (text.compare(0, 10, "#extension") == 0) {
        program->extensions.push_back({line, text});
      } else if (text.compare(0, 6, "#needs") == 0) {
        if (text.find_first_not_of(" \t", 6) == std::string::npos ||
            text.compare(text.find_first_not_of(" \t", 6), std::string::npos, "integers") != 0) {
          *listing += "line " + std::to_string(line) + ": error: '" + text + "': the only need is 'integers'\n";
          return false;
        }
        program->integers = true;
      } else if (text.compare(0, 8, "#version") == 0) {
        if (text.find("130") != std::string::npos) program->integers = true;
      } else {
        break;  // another preprocessor line belongs to the program itself
      }
      for (size_t i = first; i < lineEnd; i++) body[i] = ' ';
    }
    position = lineEnd + 1;
    line++;
  }
  return true;
}

bool fxPassNeedsIntegers(const FxPass* pass) {
  return (pass->vertex && pass->vertex->integers) || (pass->fragment && pass->fragment->integers);
}

// A shader's or program's info log, as GL wrote it.
static std::string infoLog(GLuint object, PFNGLGETSHADERIVPROC getLength, PFNGLGETSHADERINFOLOGPROC getLog) {
  GLint length = 0;
  getLength(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return std::string();
  std::string log((size_t)length, '\0');
  getLog(object, length, nullptr, &log[0]);
  log.resize(std::strlen(log.c_str()));
  return log;
}

static const char* stageName(GLenum stage) { return stage == GL_VERTEX_SHADER ? "vertex_program" : "fragment_program"; }

static FxProgramVariant& variantOf(FxProgramSource* program, bool integers) {
  return program->variants[gpuShaderDialect()][integers ? 1 : 0];
}

const std::string& fxProgramText(FxEffect* effect, FxProgramSource* program, bool integers) {
  FxProgramVariant& variant = variantOf(program, integers);
  if (!variant.source.empty()) return variant.source;
  const GpuShaderDialect dialect = gpuShaderDialect();
  std::string prelude = gpuShaderPrelude(dialect, program->stage, integers);
  // #version first, then the extensions, then everything else.
  size_t versionEnd = prelude.find('\n') + 1;
  std::string source = prelude.substr(0, versionEnd);
  int shift = gpuLineNamesNextLine(dialect, integers) ? 0 : 1;
  for (const auto& extension : program->extensions)
    source += "#line " + std::to_string(extension.first - shift) + "\n" + extension.second + "\n";
  source += prelude.substr(versionEnd);
  for (auto& parameter : effect->parameters)
    source += std::string("uniform ") + glslType(parameter->type) + " " + parameter->name + ";\n";
  source += "#line " + std::to_string(program->line - shift) + "\n" + program->body + "\n";
  variant.source = std::move(source);
  return variant.source;
}

static bool compileProgram(FxEffect* effect, FxProgramSource* program, bool integers, std::string* listing) {
  FxProgramVariant& variant = variantOf(program, integers);
  if (variant.compiled >= 0) {
    if (!variant.compiled)
      *listing += std::string(stageName(program->stage)) + " '" + program->name + "' did not compile (see above)\n";
    return variant.compiled == 1;
  }
  variant.shader = glCreateShader(program->stage);
  const GLchar* text = fxProgramText(effect, program, integers).c_str();
  glShaderSource(variant.shader, 1, &text, nullptr);
  glCompileShader(variant.shader);
  GLint status = 0;
  glGetShaderiv(variant.shader, GL_COMPILE_STATUS, &status);
  variant.compiled = status ? 1 : 0;
  if (!status) {
    std::string log = infoLog(variant.shader, glGetShaderiv, glGetShaderInfoLog);
    *listing += std::string(stageName(program->stage)) + " '" + program->name + "' (from line " +
                std::to_string(program->line) + "):\n" + log;
    if (log.empty() || log.back() != '\n') *listing += "\n";
  }
  return variant.compiled == 1;
}

static bool linkPass(FxPass* pass, GLint textureUnits, std::string* listing) {
  FxEffect* effect = pass->technique->effect;
  std::string where = "technique '" + pass->technique->name + "', pass on line " + std::to_string(pass->line);
  if (!pass->vertex && !pass->fragment) return true;  // fixed-function drawing with states only
  const bool integers = fxPassNeedsIntegers(pass);
  pass->program = glCreateProgram();
  if (pass->vertex) glAttachShader(pass->program, variantOf(pass->vertex, integers).shader);
  if (pass->fragment) glAttachShader(pass->program, variantOf(pass->fragment, integers).shader);
  gpuBindAttributeLocations(pass->program);
  glLinkProgram(pass->program);
  GLint status = 0;
  glGetProgramiv(pass->program, GL_LINK_STATUS, &status);
  if (!status) {
    std::string log = infoLog(pass->program, glGetProgramiv, glGetProgramInfoLog);
    *listing += where + ": the programs did not link:\n" + log + "\n";
    return false;
  }
  const char* const matrixNames[4] = {gpuModelViewName, gpuProjectionName, gpuModelViewProjectionName,
                                      gpuNormalMatrixName};
  for (int i = 0; i < 4; i++) {
    pass->matrixLocations[i] = glGetUniformLocation(pass->program, matrixNames[i]);
    if (pass->matrixLocations[i] >= 0) pass->readsMatrices = true;
  }
  // Units are numbered from 0 in declaration order among the samplers this
  // pass's programs use; the sampler uniforms are pointed at them once.
  const GLuint previous = gpuState.program;
  gpuUseProgram(pass->program);
  GLint unit = 0;
  for (auto& parameter : effect->parameters) {
    GLint location = glGetUniformLocation(pass->program, parameter->name.c_str());
    if (location < 0) continue;
    if (fxTypeIsSampler(parameter->type)) {
      if (unit >= textureUnits) {
        *listing += where + ": needs more than the " + std::to_string(textureUnits) + " texture units of this GL\n";
        gpuUseProgram(previous);
        return false;
      }
      glUniform1i(location, unit);
      GLenum target = parameter->type == FxTypeSamplerCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
      pass->textures.push_back({parameter.get(), (GLenum)(GL_TEXTURE0 + unit), target, 0});
      unit++;
    } else {
      pass->uniforms.push_back({parameter.get(), location, 0});
    }
  }
  gpuUseProgram(previous);
  return true;
}

bool fxBuildTechnique(FxTechnique* technique, std::string* listing) {
  if (!glCreateShader || !glCreateProgram) {
    *listing += "technique '" + technique->name + "': no OpenGL 2.0 context is current\n";
    return false;
  }
  FxEffect* effect = technique->effect;
  GLint textureUnits = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &textureUnits);
  bool ok = true;
  size_t start = listing->size();
  for (auto& pass : technique->passes) {
    bool compiled = true;
    const bool integers = fxPassNeedsIntegers(pass.get());
    if (pass->vertex && !compileProgram(effect, pass->vertex, integers, listing)) compiled = false;
    if (pass->fragment && !compileProgram(effect, pass->fragment, integers, listing)) compiled = false;
    if (!compiled || !linkPass(pass.get(), textureUnits, listing)) {
      ok = false;
      break;
    }
  }
  if (!ok) listing->insert(start, "technique '" + technique->name + "' did not validate:\n");
  return ok;
}

void fxReleaseEffectGl(FxEffect* effect) {
  if (!glDeleteProgram || !glDeleteShader) return;
  for (auto& technique : effect->techniques)
    for (auto& pass : technique->passes)
      if (pass->program) glDeleteProgram(pass->program);
  for (auto& program : effect->programs)
    for (auto& dialect : program->variants)
      for (FxProgramVariant& variant : dialect)
        if (variant.shader) glDeleteShader(variant.shader);
}

FxEffect::~FxEffect() = default;
