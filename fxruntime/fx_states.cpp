// The render-state table: every state a pass may assign, how it is set and
// what resetting it restores.
//
// Resetting writes GL's initial value for that state rather than what was
// there before the pass: knowing the previous value would mean asking GL at
// every pass, which the draw loops cannot afford. docs/effect-format.md lists
// the same table for effect authors; keep the two together.
#include "fxruntime/fx_states.h"

#include <cctype>

#include "gpu/state_cache.h"

// Compares ASCII letters without regard to case, so "blendfunc" matches "BlendFunc". Strings of
// different lengths are unequal before any character is read, and two empty strings are equal.
// Each char is cast to unsigned char first because std::tolower is undefined for negative values
// other than EOF.
bool fxEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// One word an effect file may write for a state argument, paired with the GL value it stands for.
struct Enumerant {
  const char* word;
  int value;
};

// Each word list ends in a null word, which is where fxFindEnumerant's loop stops; a list without
// that last entry would be read past its end.
static const Enumerant boolWords[] = {{"true", 1}, {"false", 0}, {nullptr, 0}};
// Spelled like the GL constants without their prefix; matching ignores case, so "lequal" also
// gives GL_LEQUAL.
static const Enumerant compareWords[] = {{"Never", GL_NEVER},   {"Less", GL_LESS},       {"LEqual", GL_LEQUAL},
                                         {"Equal", GL_EQUAL},   {"Greater", GL_GREATER}, {"NotEqual", GL_NOTEQUAL},
                                         {"GEqual", GL_GEQUAL}, {"Always", GL_ALWAYS},   {nullptr, 0}};
// BlendFunc and BlendFuncSeparate take these words for every argument.
static const Enumerant blendWords[] = {{"Zero", GL_ZERO},
                                       {"One", GL_ONE},
                                       {"SrcColor", GL_SRC_COLOR},
                                       {"OneMinusSrcColor", GL_ONE_MINUS_SRC_COLOR},
                                       {"DstColor", GL_DST_COLOR},
                                       {"OneMinusDstColor", GL_ONE_MINUS_DST_COLOR},
                                       {"SrcAlpha", GL_SRC_ALPHA},
                                       {"OneMinusSrcAlpha", GL_ONE_MINUS_SRC_ALPHA},
                                       {"DstAlpha", GL_DST_ALPHA},
                                       {"OneMinusDstAlpha", GL_ONE_MINUS_DST_ALPHA},
                                       {"ConstantColor", GL_CONSTANT_COLOR},
                                       {"OneMinusConstantColor", GL_ONE_MINUS_CONSTANT_COLOR},
                                       {"ConstantAlpha", GL_CONSTANT_ALPHA},
                                       {"OneMinusConstantAlpha", GL_ONE_MINUS_CONSTANT_ALPHA},
                                       {"SrcAlphaSaturate", GL_SRC_ALPHA_SATURATE},
                                       {nullptr, 0}};
// Both the long and the short spelling of add, subtract and reverse subtract give the same GL
// value, so either form parses.
static const Enumerant equationWords[] = {{"FuncAdd", GL_FUNC_ADD},
                                          {"Add", GL_FUNC_ADD},
                                          {"FuncSubtract", GL_FUNC_SUBTRACT},
                                          {"Subtract", GL_FUNC_SUBTRACT},
                                          {"FuncReverseSubtract", GL_FUNC_REVERSE_SUBTRACT},
                                          {"ReverseSubtract", GL_FUNC_REVERSE_SUBTRACT},
                                          {"Min", GL_MIN},
                                          {"Max", GL_MAX},
                                          {nullptr, 0}};
// The words for the CullFace state, which picks the faces that are culled.
static const Enumerant faceWords[] = {
    {"Front", GL_FRONT}, {"Back", GL_BACK}, {"FrontAndBack", GL_FRONT_AND_BACK}, {nullptr, 0}};
// The words for the FrontFace state.
static const Enumerant windingWords[] = {{"CW", GL_CW}, {"CCW", GL_CCW}, {nullptr, 0}};
// Words for the MinFilter and MagFilter sampler states; the mipmapped ones are meaningful only for
// minification.
static const Enumerant filterWords[] = {{"Nearest", GL_NEAREST},
                                        {"Linear", GL_LINEAR},
                                        {"NearestMipMapNearest", GL_NEAREST_MIPMAP_NEAREST},
                                        {"LinearMipMapNearest", GL_LINEAR_MIPMAP_NEAREST},
                                        {"NearestMipMapLinear", GL_NEAREST_MIPMAP_LINEAR},
                                        {"LinearMipMapLinear", GL_LINEAR_MIPMAP_LINEAR},
                                        {nullptr, 0}};
// Words for the WrapS, WrapT and WrapR sampler states; fxStatesMissingOnEs refuses ClampToBorder.
static const Enumerant wrapWords[] = {{"Repeat", GL_REPEAT},
                                      {"ClampToEdge", GL_CLAMP_TO_EDGE},
                                      {"MirroredRepeat", GL_MIRRORED_REPEAT},
                                      {"ClampToBorder", GL_CLAMP_TO_BORDER},
                                      {nullptr, 0}};

// Picks the word list for an argument kind. FxValueFloat has none, so a float argument never
// matches a word.
static const Enumerant* wordsOf(FxValueKind kind) {
  switch (kind) {
    case FxValueBool:
      return boolWords;
    case FxValueCompare:
      return compareWords;
    case FxValueBlend:
      return blendWords;
    case FxValueEquation:
      return equationWords;
    case FxValueFace:
      return faceWords;
    case FxValueWinding:
      return windingWords;
    case FxValueFilter:
      return filterWords;
    case FxValueWrap:
      return wrapWords;
    case FxValueFloat:
      return nullptr;
  }
  return nullptr;
}

// Walks the kind's list up to its null entry. *value is written only on a match, so on false the
// caller's variable keeps what it held. A null list (FxValueFloat) makes the loop run zero times.
bool fxFindEnumerant(FxValueKind kind, std::string_view word, int* value) {
  const Enumerant* words = wordsOf(kind);
  for (; words && words->word; words++) {
    if (fxEqualNoCase(word, words->word)) {
      *value = words->value;
      return true;
    }
  }
  return false;
}

// Turns one GL capability on or off directly, without going through the layer's cache.
static void enableIf(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

// Each state's set and reset. `a` holds the parsed values: enumerants and
// bools in ints, numbers in floats.
#define FX_ENABLE_STATE(fn, cap)                                                     \
  static void set##fn(const FxStateAssignment& a) { enableIf(cap, a.ints[0] != 0); } \
  static void reset##fn() { glDisable(cap); }

// Alpha test and polygon-offset fill are switched with glEnable and glDisable directly; the cache
// never hears of them.
FX_ENABLE_STATE(AlphaTest, GL_ALPHA_TEST)
FX_ENABLE_STATE(PolygonOffsetFill, GL_POLYGON_OFFSET_FILL)
#undef FX_ENABLE_STATE

// The states the layer's cache owns go through it, so it knows what GL holds.
#define FX_CACHED_ENABLE_STATE(fn, cap)                                                 \
  static void set##fn(const FxStateAssignment& a) { gpuEnable(cap, a.ints[0] != 0); } \
  static void reset##fn() { gpuEnable(cap, false); }

FX_CACHED_ENABLE_STATE(Blend, GL_BLEND)
FX_CACHED_ENABLE_STATE(DepthTest, GL_DEPTH_TEST)
FX_CACHED_ENABLE_STATE(CullFace, GL_CULL_FACE)
#undef FX_CACHED_ENABLE_STATE

static void setAlphaFunc(const FxStateAssignment& a) { glAlphaFunc((GLenum)a.ints[0], a.floats[1]); }
// AlphaFunc's comparison is its first argument and its reference its second, so a parsed value
// sits at its argument's index: an enumerant in ints[0] and the number in floats[1].
static void resetAlphaFunc() { glAlphaFunc(GL_ALWAYS, 0.0f); }
// Goes through the cache, so a factor pair the cache already holds costs no GL call.
static void setBlendFunc(const FxStateAssignment& a) { gpuBlendFunc((GLenum)a.ints[0], (GLenum)a.ints[1]); }
static void resetBlendFunc() { gpuBlendFunc(GL_ONE, GL_ZERO); }
// The cache holds one factor pair for colour and alpha alike: after separate
// factors it holds none that GL has, so the next gpuBlendFunc writes.
static void forgetBlendFunc() {
  // Forgets the cached colour-and-alpha pair, as the comment above explains.
  gpuState.blendSource = GL_NONE;
  gpuState.blendDestination = GL_NONE;
}
static void setBlendFuncSeparate(const FxStateAssignment& a) {
  glBlendFuncSeparate((GLenum)a.ints[0], (GLenum)a.ints[1], (GLenum)a.ints[2], (GLenum)a.ints[3]);
  forgetBlendFunc();
}
// Forgetting comes first: otherwise a cache still holding (GL_ONE, GL_ZERO) could skip the write
// and leave the alpha factors of the separate call in GL.
static void resetBlendFuncSeparate() {
  forgetBlendFunc();
  gpuBlendFunc(GL_ONE, GL_ZERO);
}
// Written straight to GL: the blend equation is not among the states the cache tracks here.
static void setBlendEquation(const FxStateAssignment& a) { glBlendEquation((GLenum)a.ints[0]); }
static void resetBlendEquation() { glBlendEquation(GL_FUNC_ADD); }
// All four components are floats, so ints is not read.
static void setBlendColor(const FxStateAssignment& a) {
  glBlendColor(a.floats[0], a.floats[1], a.floats[2], a.floats[3]);
}
static void resetBlendColor() { glBlendColor(0, 0, 0, 0); }
static void setDepthFunc(const FxStateAssignment& a) { gpuDepthFunc((GLenum)a.ints[0]); }
static void resetDepthFunc() { gpuDepthFunc(GL_LESS); }
// Any nonzero value in ints[0] enables depth writes.
static void setDepthMask(const FxStateAssignment& a) { gpuDepthMask(a.ints[0] != 0); }
static void resetDepthMask() { gpuDepthMask(true); }
// Named CullMode because the cached enable macro already defines setCullFace for CullFaceEnable.
static void setCullMode(const FxStateAssignment& a) { gpuCullFace((GLenum)a.ints[0]); }
static void resetCullMode() { gpuCullFace(GL_BACK); }
static void setFrontFace(const FxStateAssignment& a) { glFrontFace((GLenum)a.ints[0]); }
static void resetFrontFace() { glFrontFace(GL_CCW); }
// Each of the four bools turns writing to one colour channel, in red, green, blue, alpha order, on
// or off.
static void setColorMask(const FxStateAssignment& a) {
  gpuColorMask(a.ints[0] != 0, a.ints[1] != 0, a.ints[2] != 0, a.ints[3] != 0);
}
static void resetColorMask() { gpuColorMask(true, true, true, true); }
// The first float is glPolygonOffset's factor and the second its units; it has an effect only
// while PolygonOffsetFillEnable is on.
static void setPolygonOffset(const FxStateAssignment& a) { glPolygonOffset(a.floats[0], a.floats[1]); }
static void resetPolygonOffset() { glPolygonOffset(0, 0); }
// Written straight to GL; fxStatesMissingOnEs lets only width 1 through for ES.
static void setLineWidth(const FxStateAssignment& a) { glLineWidth(a.floats[0]); }
static void resetLineWidth() { glLineWidth(1); }

// Short aliases keep the table's argument-kind columns narrow.
static const FxValueKind B = FxValueBool, F = FxValueFloat, C = FxValueCompare, L = FxValueBlend;

// The last column: what OpenGL ES 3.0 lacks of it (null: nothing). ES has
// glLineWidth, but WebGL draws every line one pixel wide, so only width 1 is
// taken there.
static const FxStateInfo states[] = {
    {"AlphaTestEnable", 1, {B}, setAlphaTest, resetAlphaTest, "alpha test"},
    {"AlphaFunc", 2, {C, F}, setAlphaFunc, resetAlphaFunc, "alpha test"},
    {"BlendEnable", 1, {B}, setBlend, resetBlend},
    {"BlendFunc", 2, {L, L}, setBlendFunc, resetBlendFunc},
    {"BlendFuncSeparate", 4, {L, L, L, L}, setBlendFuncSeparate, resetBlendFuncSeparate},
    {"BlendEquation", 1, {FxValueEquation}, setBlendEquation, resetBlendEquation},
    {"BlendColor", 4, {F, F, F, F}, setBlendColor, resetBlendColor},
    {"DepthTestEnable", 1, {B}, setDepthTest, resetDepthTest},
    {"DepthFunc", 1, {C}, setDepthFunc, resetDepthFunc},
    {"DepthMask", 1, {B}, setDepthMask, resetDepthMask},
    {"CullFaceEnable", 1, {B}, setCullFace, resetCullFace},
    {"CullFace", 1, {FxValueFace}, setCullMode, resetCullMode},
    {"FrontFace", 1, {FxValueWinding}, setFrontFace, resetFrontFace},
    {"ColorMask", 4, {B, B, B, B}, setColorMask, resetColorMask},
    {"PolygonOffsetFillEnable", 1, {B}, setPolygonOffsetFill, resetPolygonOffsetFill},
    {"PolygonOffset", 2, {F, F}, setPolygonOffset, resetPolygonOffset},
    {"LineWidth", 1, {F}, setLineWidth, resetLineWidth, "wide lines"},
};

// Linear search of the table by name, ignoring case; the first match wins, and an unknown name
// gives nullptr.
const FxStateInfo* fxFindState(std::string_view name) {
  for (const FxStateInfo& state : states)
    if (fxEqualNoCase(name, state.name)) return &state;
  return nullptr;
}

// Returns the glTexParameteri name for a sampler state and writes through kind the word list its
// value uses. An unknown name returns 0 and leaves *kind untouched.
GLenum fxFindSamplerState(std::string_view name, FxValueKind* kind) {
  static const struct {
    const char* name;
    GLenum parameter;
    FxValueKind kind;
  } samplerStates[] = {
      {"MinFilter", GL_TEXTURE_MIN_FILTER, FxValueFilter}, {"MagFilter", GL_TEXTURE_MAG_FILTER, FxValueFilter},
      {"WrapS", GL_TEXTURE_WRAP_S, FxValueWrap},           {"WrapT", GL_TEXTURE_WRAP_T, FxValueWrap},
      {"WrapR", GL_TEXTURE_WRAP_R, FxValueWrap},
  };
  for (const auto& entry : samplerStates) {
    if (fxEqualNoCase(name, entry.name)) {
      *kind = entry.kind;
      return entry.parameter;
    }
  }
  return 0;
}

std::string fxStatesMissingOnEs(FxEffect* effect) {
  for (auto& technique : effect->techniques)
    for (auto& pass : technique->passes)
      for (const FxStateAssignment& assignment : pass->states) {
        const FxStateInfo* state = assignment.state;
        // A null missingOnEs marks a state that ES has.
        if (!state->missingOnEs) continue;
        // A width of exactly 1.0 is the width every line gets anyway, so it is allowed; 1.5 is
        // refused.
        if (fxEqualNoCase(state->name, "LineWidth") && assignment.floats[0] == 1.0f) continue;
        return "line " + std::to_string(assignment.line) + ": error: OpenGL ES 3.0 has no " + state->missingOnEs +
               " (" + state->name + ")\n";
      }
  // Wrap modes live in sampler states rather than the state table, so ClampToBorder is looked for
  // separately.
  for (auto& parameter : effect->parameters)
    for (const FxSamplerState& sampler : parameter->samplerStates)
      if (sampler.value == GL_CLAMP_TO_BORDER)
        return "line " + std::to_string(parameter->line) + ": error: OpenGL ES 3.0 has no clamp to border (" +
               parameter->name + " = ClampToBorder)\n";
  return std::string();
}
