// The effect runtime's own structures, shared by its files and by nobody else.
//
// An effect is parsed once into plain records; validation turns each pass into
// a linked GL program with the uniform locations and texture units it needs,
// so setting a pass later walks short arrays and never asks GL anything.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fxruntime/fx.h"

enum FxParameterType {
  FxTypeFloat,
  FxTypeFloat2,
  FxTypeFloat3,
  FxTypeFloat4,
  FxTypeFloat4x4,
  FxTypeSampler2D,
  FxTypeSamplerCube
};

// Components a value of the type holds (0 for samplers).
int fxTypeComponents(FxParameterType type);
bool fxTypeIsSampler(FxParameterType type);

struct FxSamplerState {
  GLenum name;  // a glTexParameteri name
  GLint value;
};

struct FxParameter {
  FxEffect* effect = nullptr;
  std::string name;
  FxParameterType type = FxTypeFloat;
  int line = 0;
  float value[16] = {};
  unsigned version = 1;                       // bumped on every set, so a pass uploads only what changed
  GLuint texture = 0;                         // samplers: the texture bound at the next pass set
  std::vector<FxSamplerState> samplerStates;  // written into the texture at every set
};

// A program's text is compiled in the context's GLSL dialect and, on desktop,
// at GLSL 1.30 instead of 1.20 when its pass needs integers; each variant is
// built once and shared by the passes that use it.
struct FxProgramVariant {
  std::string source;  // what the driver is handed (fxProgramText), built once
  GLuint shader = 0;
  int compiled = -1;  // -1 not tried, 0 failed, 1 compiled
};

struct FxProgramSource {
  std::string name;
  GLenum stage = 0;  // GL_VERTEX_SHADER or GL_FRAGMENT_SHADER
  int line = 0;      // the effect-file line of the body's first line
  std::string body;  // with its leading directives blanked (fxTakeDirectives)
  bool integers = false;  // "#needs integers": its pass compiles at GLSL 1.30 on desktop
  std::vector<std::pair<int, std::string>> extensions;  // #extension lines and their line numbers
  FxProgramVariant variants[2][2];  // [GpuShaderDialect][integers]
};

struct FxStateInfo;  // fx_states.h

struct FxStateAssignment {
  const FxStateInfo* state = nullptr;
  int ints[4] = {};
  float floats[4] = {};
  int line = 0;
};

struct FxUniformBinding {
  FxParameter* parameter;
  GLint location;
  unsigned uploadedVersion;
};

struct FxTextureBinding {
  FxParameter* parameter;
  GLenum unit;    // GL_TEXTURE0 + n
  GLenum target;  // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP
  GLuint boundTexture = 0;  // what the last set of this pass bound on the unit
};

struct FxPass {
  FxTechnique* technique = nullptr;
  FxPass* next = nullptr;
  std::string name;
  int line = 0;
  FxProgramSource* vertex = nullptr;
  FxProgramSource* fragment = nullptr;
  std::vector<FxStateAssignment> states;
  GLuint program = 0;  // 0 also when the pass uses the fixed-function pipeline
  // The gpu layer's matrices the program reads (modelViewMatrix,
  // projectionMatrix, modelViewProjectionMatrix, normalMatrix; -1 unused) and
  // the layer's matrix version they were last uploaded at.
  GLint matrixLocations[4] = {-1, -1, -1, -1};
  bool readsMatrices = false;
  unsigned matrixVersion = 0;
  std::vector<FxUniformBinding> uniforms;
  std::vector<FxTextureBinding> textures;
};

struct FxTechnique {
  FxEffect* effect = nullptr;
  FxTechnique* next = nullptr;
  std::string name;
  int line = 0;
  std::vector<std::unique_ptr<FxPass>> passes;
  int validated = -1;  // -1 not tried, 0 failed, 1 valid
};

struct FxEffect {
  FxContext* context = nullptr;
  std::vector<std::unique_ptr<FxParameter>> parameters;       // declaration order
  std::unordered_map<std::string_view, FxParameter*> byName;  // views into the parameters' names
  std::vector<std::unique_ptr<FxProgramSource>> programs;
  std::vector<std::unique_ptr<FxTechnique>> techniques;
  ~FxEffect();
};

struct FxContext {
  FxErrorHandler handler = nullptr;
  void* handlerData = nullptr;
  // The pass set last and not reset since: GL still holds its program, its
  // textures and its render states, so setting it again only refreshes what
  // changed through the runtime. Any reset, and any validation (which binds
  // programs), forgets it.
  FxPass* appliedPass = nullptr;
  std::string listing;
  std::vector<std::unique_ptr<FxEffect>> effects;
};

// Records the error and tells the context's handler (context may be null).
void fxRaise(FxContext* context, int error);
void fxClearError();

// Parses source into effect; false with the listing text in *listing.
bool fxParseEffect(const char* source, size_t length, FxEffect* effect, std::string* listing);

// Reads the leading directive lines of a program body ("#needs integers",
// #extension) into the program and blanks them, so every other line keeps its
// number. False with the reason in *listing for a directive the runtime does
// not take (#version: the runtime picks the dialect).
bool fxTakeDirectives(FxProgramSource* program, std::string* listing);

// True when a program of the pass needs integers (GLSL 1.30 on desktop).
bool fxPassNeedsIntegers(const FxPass* pass);

// The whole GLSL text of a program as glShaderSource receives it in the
// current dialect: the dialect's #version, the program's #extension lines, the
// prelude, the effect's parameters as uniforms, then the body under a #line.
// Built on first use and kept with the program.
const std::string& fxProgramText(FxEffect* effect, FxProgramSource* program, bool integers);

// ES 3.0 lacks some render and sampler states: null when the effect uses
// none, else the listing line that names the first one.
std::string fxStatesMissingOnEs(FxEffect* effect);

// Compiles and links every pass; false with the reason in *listing.
bool fxBuildTechnique(FxTechnique* technique, std::string* listing);
void fxReleaseEffectGl(FxEffect* effect);

// The most source bytes an effect may have; larger texts are refused.
const size_t fxMaxSourceBytes = 16u << 20;
