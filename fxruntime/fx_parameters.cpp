// Parameters: lookup by name and the setters.
//
// The show looks parameters up again at every draw, thousands of times a
// frame, so the lookup is one hash probe on a view of the caller's string and
// allocates nothing. Setters only write the value and bump its version; the
// GL upload happens at the next pass set, and only for what changed.
#include <cstring>

#include "fxruntime/fx_local.h"
#include "fxruntime/fx_matrix.h"
#include "gpu/matrix_stack.h"

static FxContext* contextOf(FxParameter* parameter) { return parameter->effect->context; }

FxParameter* fxGetNamedEffectParameter(FxEffect* effect, const char* name) {
  if (!effect) {
    fxRaise(nullptr, FX_INVALID_EFFECT_HANDLE_ERROR);
    return nullptr;
  }
  if (!name) {
    fxRaise(effect->context, FX_INVALID_PARAMETER_ERROR);
    return nullptr;
  }
  auto found = effect->byName.find(std::string_view(name));
  if (found == effect->byName.end()) {
    fxRaise(effect->context, FX_UNKNOWN_PARAMETER_NAME_ERROR);
    return nullptr;
  }
  return found->second;
}

void fxSetupSampler(FxParameter* parameter, GLuint texture) {
  if (!parameter) {
    fxRaise(nullptr, FX_INVALID_PARAM_HANDLE_ERROR);
    return;
  }
  if (!fxTypeIsSampler(parameter->type)) {
    fxRaise(contextOf(parameter), FX_PARAMETER_TYPE_ERROR);
    return;
  }
  parameter->texture = texture;
}

static void setComponents(FxParameter* parameter, const float* values, int count) {
  if (!parameter) {
    fxRaise(nullptr, FX_INVALID_PARAM_HANDLE_ERROR);
    return;
  }
  int components = fxTypeComponents(parameter->type);
  if (components == 0 || parameter->type == FxTypeFloat4x4) {
    fxRaise(contextOf(parameter), FX_PARAMETER_TYPE_ERROR);
    return;
  }
  // As many components as both sides have: a float3 set with one float
  // changes x only, a float set with three takes the first.
  int n = count < components ? count : components;
  std::memcpy(parameter->value, values, n * sizeof(float));
  parameter->version++;
}

void fxSetParameter1f(FxParameter* parameter, float x) { setComponents(parameter, &x, 1); }

void fxSetParameter3f(FxParameter* parameter, float x, float y, float z) {
  float values[3] = {x, y, z};
  setComponents(parameter, values, 3);
}

void fxSetParameter4f(FxParameter* parameter, float x, float y, float z, float w) {
  float values[4] = {x, y, z, w};
  setComponents(parameter, values, 4);
}

void fxSetStateMatrixParameter(FxParameter* parameter, FxMatrixKind kind, FxMatrixTransform transform) {
  if (!parameter) {
    fxRaise(nullptr, FX_INVALID_PARAM_HANDLE_ERROR);
    return;
  }
  if (parameter->type != FxTypeFloat4x4) {
    fxRaise(contextOf(parameter), FX_PARAMETER_TYPE_ERROR);
    return;
  }
  if ((unsigned)kind > FX_PROJECTION_MATRIX || (unsigned)transform > FX_MATRIX_INVERSE_TRANSPOSE) {
    fxRaise(contextOf(parameter), FX_INVALID_PARAMETER_ERROR);
    return;
  }
  const float* modelView = gpuModelViewMatrix();
  const float* projection = gpuProjectionMatrix();
  double mv[16], p[16], matrix[16], result[16];
  for (int i = 0; i < 16; i++) {
    mv[i] = modelView[i];
    p[i] = projection[i];
  }
  if (kind == FX_MODELVIEW_PROJECTION_MATRIX)
    fxMultiplyMatrix(p, mv, matrix);
  else
    for (int i = 0; i < 16; i++) matrix[i] = kind == FX_MODELVIEW_MATRIX ? mv[i] : p[i];
  if (transform == FX_MATRIX_IDENTITY) {
    for (int i = 0; i < 16; i++) result[i] = matrix[i];
  } else if (transform == FX_MATRIX_TRANSPOSE) {
    fxTransposeMatrix(matrix, result);
  } else {
    double inverse[16];
    if (!fxInvertMatrix(matrix, inverse)) {
      fxRaise(contextOf(parameter), FX_MATRIX_NOT_INVERTIBLE_ERROR);
      return;
    }
    if (transform == FX_MATRIX_INVERSE)
      for (int i = 0; i < 16; i++) result[i] = inverse[i];
    else
      fxTransposeMatrix(inverse, result);
  }
  for (int i = 0; i < 16; i++) parameter->value[i] = (float)result[i];
  parameter->version++;
}

int fxGetParameterValue(FxParameter* parameter, float* values, int capacity) {
  if (!parameter || !values) {
    fxRaise(parameter ? contextOf(parameter) : nullptr, FX_INVALID_PARAMETER_ERROR);
    return 0;
  }
  int n = fxTypeComponents(parameter->type);
  if (n > capacity) n = capacity;
  std::memcpy(values, parameter->value, (n > 0 ? n : 0) * sizeof(float));
  return n;
}
