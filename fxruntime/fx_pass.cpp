// Techniques and passes: walking them, validating, and setting and resetting
// a pass around a draw.
//
// Setting a pass is on the show's hottest path (once per ribbon segment of
// the intro), so it only walks the arrays validation prepared: program,
// changed uniforms, texture units, render states. It never asks GL for
// anything; resetting writes fixed values (GL's initial ones) for the same
// reason. Both leave texture unit 0 active, which fixed-function drawing
// around them expects.
//
// Setting the pass that is still applied (set, and no reset since) is cheaper
// still: GL holds its program and states already, so only the matrices,
// uniform values and sampler textures changed since are brought up to date.
// The pixels are those of a full set, as long as the GL code between the two
// sets changed no state of the pass; a program change through the state cache
// (gpuUseProgram) forgets the applied pass, so code that draws with another
// program in between cannot break it.
#include "fxruntime/fx_local.h"
#include "fxruntime/fx_states.h"
#include "gpu/matrix_stack.h"
#include "gpu/state_cache.h"

FxTechnique* fxGetFirstTechnique(FxEffect* effect) {
  if (!effect) {
    fxRaise(nullptr, FX_INVALID_EFFECT_HANDLE_ERROR);
    return nullptr;
  }
  return effect->techniques.empty() ? nullptr : effect->techniques.front().get();
}

FxTechnique* fxGetNextTechnique(FxTechnique* technique) {
  if (!technique) {
    fxRaise(nullptr, FX_INVALID_TECHNIQUE_HANDLE_ERROR);
    return nullptr;
  }
  return technique->next;
}

const char* fxGetTechniqueName(FxTechnique* technique) {
  if (!technique) {
    fxRaise(nullptr, FX_INVALID_TECHNIQUE_HANDLE_ERROR);
    return "";
  }
  return technique->name.c_str();
}

bool fxValidateTechnique(FxTechnique* technique) {
  if (!technique) {
    fxRaise(nullptr, FX_INVALID_TECHNIQUE_HANDLE_ERROR);
    return false;
  }
  if (technique->validated < 0) {
    FxContext* context = technique->effect->context;
    context->appliedPass = nullptr;  // building binds and unbinds programs
    context->listing.clear();
    technique->validated = fxBuildTechnique(technique, &context->listing) ? 1 : 0;
    // The handler hears why, so the log says which program line failed.
    if (!technique->validated) fxRaise(context, FX_COMPILER_ERROR);
  }
  return technique->validated == 1;
}

FxPass* fxGetFirstPass(FxTechnique* technique) {
  if (!technique) {
    fxRaise(nullptr, FX_INVALID_TECHNIQUE_HANDLE_ERROR);
    return nullptr;
  }
  return technique->passes.empty() ? nullptr : technique->passes.front().get();
}

FxPass* fxGetNextPass(FxPass* pass) {
  if (!pass) {
    fxRaise(nullptr, FX_INVALID_PASS_HANDLE_ERROR);
    return nullptr;
  }
  return pass->next;
}

static FxProgramSource* passProgram(FxPass* pass, GLenum stage) {
  if (!pass) {
    fxRaise(nullptr, FX_INVALID_PASS_HANDLE_ERROR);
    return nullptr;
  }
  return stage == GL_VERTEX_SHADER ? pass->vertex : stage == GL_FRAGMENT_SHADER ? pass->fragment : nullptr;
}

const char* fxGetPassProgramText(FxPass* pass, GLenum stage) {
  FxProgramSource* program = passProgram(pass, stage);
  return program ? fxProgramText(pass->technique->effect, program, fxPassNeedsIntegers(pass)).c_str() : nullptr;
}

const char* fxGetPassProgramName(FxPass* pass, GLenum stage) {
  FxProgramSource* program = passProgram(pass, stage);
  return program ? program->name.c_str() : nullptr;
}

// A pass of a technique nobody validated is validated on first use; one that
// failed is refused, so no half-built program is ever bound.
static bool usable(FxPass* pass) {
  FxTechnique* technique = pass->technique;
  if (technique->validated < 0) fxValidateTechnique(technique);
  if (technique->validated == 1) return true;
  fxRaise(technique->effect->context, FX_INVALID_TECHNIQUE_ERROR);
  return false;
}

static void upload(FxUniformBinding& binding) {
  const float* v = binding.parameter->value;
  switch (binding.parameter->type) {
    case FxTypeFloat:
      glUniform1fv(binding.location, 1, v);
      break;
    case FxTypeFloat2:
      glUniform2fv(binding.location, 1, v);
      break;
    case FxTypeFloat3:
      glUniform3fv(binding.location, 1, v);
      break;
    case FxTypeFloat4:
      glUniform4fv(binding.location, 1, v);
      break;
    case FxTypeFloat4x4:
      glUniformMatrix4fv(binding.location, 1, GL_FALSE, v);
      break;
    case FxTypeSampler2D:
    case FxTypeSamplerCube:
      break;
  }
  binding.uploadedVersion = binding.parameter->version;
}

// The gpu layer's matrices, when they changed since this pass's program last
// got them; the program is current.
static void uploadMatrices(FxPass* pass) {
  if (!pass->readsMatrices || pass->matrixVersion == gpuMatrixVersion()) return;
  const GLint* at = pass->matrixLocations;
  if (at[0] >= 0) glUniformMatrix4fv(at[0], 1, GL_FALSE, gpuModelViewMatrix());
  if (at[1] >= 0) glUniformMatrix4fv(at[1], 1, GL_FALSE, gpuProjectionMatrix());
  if (at[2] >= 0) {
    float product[16];
    gpuModelViewProjectionMatrix(product);
    glUniformMatrix4fv(at[2], 1, GL_FALSE, product);
  }
  if (at[3] >= 0) {
    float normal[9];
    gpuNormalMatrix(normal);
    glUniformMatrix3fv(at[3], 1, GL_FALSE, normal);
  }
  pass->matrixVersion = gpuMatrixVersion();
}

static void uploadChangedUniforms(FxPass* pass) {
  for (FxUniformBinding& binding : pass->uniforms)
    if (binding.uploadedVersion != binding.parameter->version) upload(binding);
}

static void bindTexture(FxTextureBinding& binding) {
  glActiveTexture(binding.unit);
  glBindTexture(binding.target, binding.parameter->texture);
  // Written at every full set: another effect may have given the same texture
  // other filters, and GL drops a write of an unchanged value cheaply.
  for (const FxSamplerState& state : binding.parameter->samplerStates)
    glTexParameteri(binding.target, state.name, state.value);
  binding.boundTexture = binding.parameter->texture;
}

// The pass is still applied: only what changed since its last set.
static void refreshAppliedPass(FxPass* pass) {
  uploadMatrices(pass);
  uploadChangedUniforms(pass);
  bool bound = false;
  for (FxTextureBinding& binding : pass->textures) {
    if (binding.boundTexture == binding.parameter->texture) continue;
    bindTexture(binding);
    bound = true;
  }
  if (bound) glActiveTexture(GL_TEXTURE0);
}

void fxSetPassState(FxPass* pass) {
  if (!pass) {
    fxRaise(nullptr, FX_INVALID_PASS_HANDLE_ERROR);
    return;
  }
  FxContext* context = pass->technique->effect->context;
  if (context->appliedPass == pass) {
    refreshAppliedPass(pass);
    return;
  }
  if (!usable(pass)) return;
  if (pass->program) {
    gpuUseProgram(pass->program);
    uploadMatrices(pass);
    uploadChangedUniforms(pass);
  }
  if (!pass->textures.empty()) {
    for (FxTextureBinding& binding : pass->textures) bindTexture(binding);
    glActiveTexture(GL_TEXTURE0);
  }
  for (const FxStateAssignment& assignment : pass->states) assignment.state->apply(assignment);
  context->appliedPass = pass;
}

void fxResetPassState(FxPass* pass) {
  if (!pass) {
    fxRaise(nullptr, FX_INVALID_PASS_HANDLE_ERROR);
    return;
  }
  FxContext* context = pass->technique->effect->context;
  context->appliedPass = nullptr;
  if (pass->technique->validated != 1) {
    fxRaise(context, FX_INVALID_TECHNIQUE_ERROR);
    return;
  }
  if (!pass->textures.empty()) {
    for (const FxTextureBinding& binding : pass->textures) {
      glActiveTexture(binding.unit);
      glBindTexture(binding.target, 0);
    }
    glActiveTexture(GL_TEXTURE0);
  }
  if (pass->program) gpuUseProgram(0);
  for (const FxStateAssignment& assignment : pass->states) assignment.state->reset();
}
