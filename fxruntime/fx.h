// The effect runtime: effect files (docs/effect-format.md) compiled into
// techniques and passes of GLSL programs and render states, driven by name.
//
// Usage, as the show draws:
//   FxParameter* p = fxGetNamedEffectParameter(effect, "samColor");  // a hash lookup
//   fxSetupSampler(p, texture);                 // bound to its unit at the next pass set
//   fxSetParameter1f(fxGetNamedEffectParameter(effect, "factor"), 0.5f);
//   FxPass* pass = fxGetFirstPass(technique);
//   fxSetPassState(pass);    // program, uniforms, textures, render states; no GL queries
//   ... draw ...
//   fxResetPassState(pass);  // textures unbound, program 0, states back to GL's defaults
//
// Errors: every failing call records an error code (fxGetError) and calls the
// context's error handler when the failing object belongs to a context. A null
// handle has no context, so it only records the error. Compile problems leave
// their text in the context's listing (fxGetLastListing). Nothing throws.
//
// Ownership: the context owns its effects, their techniques, passes,
// parameters and GL objects; fxDestroyContext releases all of them, and must run
// while the GL context that validated them is still current. fxDestroyEffect
// releases one effect the same way, for a program that loads a whole show
// again in one context.
#pragma once
#include <GL/glew.h>

struct FxContext;
struct FxEffect;
struct FxTechnique;
struct FxPass;
struct FxParameter;

enum FxErrorCode {
  FX_NO_ERROR = 0,
  FX_COMPILER_ERROR = 1,  // the listing holds the compiler's text
  FX_INVALID_CONTEXT_HANDLE_ERROR,
  FX_INVALID_EFFECT_HANDLE_ERROR,
  FX_INVALID_TECHNIQUE_HANDLE_ERROR,
  FX_INVALID_PASS_HANDLE_ERROR,
  FX_INVALID_PARAM_HANDLE_ERROR,
  FX_INVALID_PARAMETER_ERROR,  // a null or unusable argument
  FX_UNKNOWN_PARAMETER_NAME_ERROR,
  FX_PARAMETER_TYPE_ERROR,
  FX_MATRIX_NOT_INVERTIBLE_ERROR,
  FX_INVALID_TECHNIQUE_ERROR,  // a pass of a technique that did not validate was set
  FX_OUT_OF_MEMORY_ERROR,
  FX_ERROR_COUNT
};

enum FxMatrixKind { FX_MODELVIEW_PROJECTION_MATRIX, FX_MODELVIEW_MATRIX, FX_PROJECTION_MATRIX };
enum FxMatrixTransform { FX_MATRIX_IDENTITY, FX_MATRIX_TRANSPOSE, FX_MATRIX_INVERSE, FX_MATRIX_INVERSE_TRANSPOSE };

typedef void (*FxErrorHandler)(FxContext* context, int error, void* data);

// Context. Creating one needs no GL; null only when memory runs out.
FxContext* fxCreateContext();
void fxDestroyContext(FxContext* context);
void fxSetErrorHandler(FxContext* context, FxErrorHandler handler, void* data);
// The effects alive in the context: made and not destroyed.
int fxGetEffectCount(FxContext* context);

// The last error code, cleared by reading it.
int fxGetError();
// The fixed text of an error code ("Unknown error." for codes out of range).
const char* fxGetErrorString(int error);
// The text of the last error; *error (when not null) receives its code. Clears it.
const char* fxGetLastErrorString(int* error);
// The compiler text of the last compile or validation problem in this context;
// "" when there was none.
const char* fxGetLastListing(FxContext* context);

// Parses the zero-terminated source into an effect, or returns null with
// FX_COMPILER_ERROR and the listing set. `args` is reserved (pass null). The
// error state is cleared on entry, so the error after the call is this call's.
FxEffect* fxCreateEffect(FxContext* context, const char* source, const char** args);

// Releases the effect, its techniques, passes, parameters and GL programs;
// every handle into it is invalid afterwards. Needs the GL context that
// validated it to be current. A pass of it still set stays in GL until the
// next fxResetPassState of any pass (or forever, harmlessly, if none follows).
void fxDestroyEffect(FxEffect* effect);

// Techniques in file order; null after the last.
FxTechnique* fxGetFirstTechnique(FxEffect* effect);
FxTechnique* fxGetNextTechnique(FxTechnique* technique);
const char* fxGetTechniqueName(FxTechnique* technique);
// True when every program of every pass compiles and links on the current GL
// and the samplers fit the texture units. Compiles once; later calls return the
// same answer. A failure leaves the GLSL log in the listing.
bool fxValidateTechnique(FxTechnique* technique);

// Null (and FX_UNKNOWN_PARAMETER_NAME_ERROR through the handler) for a name the
// effect lacks. The lookup allocates nothing.
FxParameter* fxGetNamedEffectParameter(FxEffect* effect, const char* name);
// The texture a sampler parameter binds at the next fxSetPassState.
void fxSetupSampler(FxParameter* parameter, GLuint texture);
// Set as many components as the parameter holds; the value stays until set again.
void fxSetParameter1f(FxParameter* parameter, float x);
void fxSetParameter3f(FxParameter* parameter, float x, float y, float z);
void fxSetParameter4f(FxParameter* parameter, float x, float y, float z, float w);
// Copies the GL layer's current matrix (gpu/matrix_stack.h) into a float4x4
// parameter, transformed as asked.
void fxSetStateMatrixParameter(FxParameter* parameter, FxMatrixKind kind, FxMatrixTransform transform);
// Reads back a parameter's current value (up to 16 floats); returns the count.
int fxGetParameterValue(FxParameter* parameter, float* values, int capacity);

// Passes of a technique, in file order.
FxPass* fxGetFirstPass(FxTechnique* technique);
FxPass* fxGetNextPass(FxPass* pass);
void fxSetPassState(FxPass* pass);
void fxResetPassState(FxPass* pass);
// The GLSL text that validation hands the driver for the pass's program of
// `stage` (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER), byte for byte, and that
// program's name in the effect file; null when the pass has none. Needs no
// GL, so another compiler can check what every driver will be given. Both
// live as long as the effect.
const char* fxGetPassProgramText(FxPass* pass, GLenum stage);
const char* fxGetPassProgramName(FxPass* pass, GLenum stage);
