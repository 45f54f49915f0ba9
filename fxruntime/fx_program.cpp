// Validation: GLSL programs of a technique compiled and linked on the current
// GL, with everything a pass set needs found out once, here.
//
// Each program block is compiled once per effect and shared by the passes
// that name it. The effect's parameters become uniform declarations placed in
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

// True when GLSL at this version reads "#line N" as the number of the line
// after the directive; older versions give that line N + 1.
static bool lineNamesNextLine(const std::string& version) {
  int number = 110;
  const char* digits = std::strpbrk(version.c_str(), "0123456789");
  if (digits) number = std::atoi(digits);
  return number >= 330;
}

// Moves the leading #version and #extension lines of a body to the front of
// the source (GLSL wants them before any declaration) and blanks them in the
// body, so every other line keeps its number. Each #extension keeps its own
// line number through a #line of its own, so its complaints point at it.
static std::string takeDirectives(std::string* body, int firstLine, std::string* version) {
  std::vector<std::pair<int, std::string>> extensions;
  size_t position = 0;
  int line = firstLine;
  while (position < body->size()) {
    size_t lineEnd = body->find('\n', position);
    if (lineEnd == std::string::npos) lineEnd = body->size();
    size_t first = body->find_first_not_of(" \t\r", position);
    bool blank = first >= lineEnd || body->compare(first, 2, "//") == 0;
    bool isVersion = !blank && body->compare(first, 8, "#version") == 0;
    bool isExtension = !blank && body->compare(first, 10, "#extension") == 0;
    if (!blank && !isVersion && !isExtension) break;
    if (!blank) {
      std::string text = body->substr(first, lineEnd - first);
      if (isVersion)
        *version = text + "\n";
      else
        extensions.push_back({line, text});
      for (size_t i = first; i < lineEnd; i++) (*body)[i] = ' ';
    }
    position = lineEnd + 1;
    line++;
  }
  int shift = lineNamesNextLine(*version) ? 0 : 1;
  std::string directives;
  for (const auto& extension : extensions)
    directives += "#line " + std::to_string(extension.first - shift) + "\n" + extension.second + "\n";
  return directives;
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

const std::string& fxProgramText(FxEffect* effect, FxProgramSource* program) {
  if (!program->source.empty()) return program->source;
  std::string body = program->body;
  std::string version = "#version 120\n";
  std::string directives = takeDirectives(&body, program->line, &version);
  std::string source = version + directives;
  for (auto& parameter : effect->parameters)
    source += std::string("uniform ") + glslType(parameter->type) + " " + parameter->name + ";\n";
  int line = lineNamesNextLine(version) ? program->line : program->line - 1;
  source += "#line " + std::to_string(line) + "\n" + body + "\n";
  program->source = std::move(source);
  return program->source;
}

static bool compileProgram(FxEffect* effect, FxProgramSource* program, std::string* listing) {
  if (program->compiled >= 0) {
    if (!program->compiled)
      *listing += std::string(stageName(program->stage)) + " '" + program->name + "' did not compile (see above)\n";
    return program->compiled == 1;
  }
  program->shader = glCreateShader(program->stage);
  const GLchar* text = fxProgramText(effect, program).c_str();
  glShaderSource(program->shader, 1, &text, nullptr);
  glCompileShader(program->shader);
  GLint status = 0;
  glGetShaderiv(program->shader, GL_COMPILE_STATUS, &status);
  program->compiled = status ? 1 : 0;
  if (!status) {
    std::string log = infoLog(program->shader, glGetShaderiv, glGetShaderInfoLog);
    *listing += std::string(stageName(program->stage)) + " '" + program->name + "' (from line " +
                std::to_string(program->line) + "):\n" + log;
    if (log.empty() || log.back() != '\n') *listing += "\n";
  }
  return program->compiled == 1;
}

static bool linkPass(FxPass* pass, GLint textureUnits, std::string* listing) {
  FxEffect* effect = pass->technique->effect;
  std::string where = "technique '" + pass->technique->name + "', pass on line " + std::to_string(pass->line);
  if (!pass->vertex && !pass->fragment) return true;  // fixed-function drawing with states only
  pass->program = glCreateProgram();
  if (pass->vertex) glAttachShader(pass->program, pass->vertex->shader);
  if (pass->fragment) glAttachShader(pass->program, pass->fragment->shader);
  glLinkProgram(pass->program);
  GLint status = 0;
  glGetProgramiv(pass->program, GL_LINK_STATUS, &status);
  if (!status) {
    std::string log = infoLog(pass->program, glGetProgramiv, glGetProgramInfoLog);
    *listing += where + ": the programs did not link:\n" + log + "\n";
    return false;
  }
  // Units are numbered from 0 in declaration order among the samplers this
  // pass's programs use; the sampler uniforms are pointed at them once.
  glUseProgram(pass->program);
  GLint unit = 0;
  for (auto& parameter : effect->parameters) {
    GLint location = glGetUniformLocation(pass->program, parameter->name.c_str());
    if (location < 0) continue;
    if (fxTypeIsSampler(parameter->type)) {
      if (unit >= textureUnits) {
        *listing += where + ": needs more than the " + std::to_string(textureUnits) + " texture units of this GL\n";
        glUseProgram(0);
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
  glUseProgram(0);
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
    if (pass->vertex && !compileProgram(effect, pass->vertex, listing)) compiled = false;
    if (pass->fragment && !compileProgram(effect, pass->fragment, listing)) compiled = false;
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
    if (program->shader) glDeleteShader(program->shader);
}

FxEffect::~FxEffect() = default;
