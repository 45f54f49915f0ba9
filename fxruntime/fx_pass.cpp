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
// still: GL holds its program and states already, so only uniform values and
// sampler textures changed through the runtime are brought up to date. The
// pixels are those of a full set, as long as the GL code between the two sets
// changed no state of the pass; code that does resets the pass first.
#include "fxruntime/fx_local.h"
#include "fxruntime/fx_states.h"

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
  return program ? fxProgramText(pass->technique->effect, program).c_str() : nullptr;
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
    glUseProgram(pass->program);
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
  if (pass->program) glUseProgram(0);
  for (const FxStateAssignment& assignment : pass->states) assignment.state->reset();
}
