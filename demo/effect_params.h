// Setting an effect's parameters by name, as every pass of the compositing
// does. A record whose effect did not load is left alone, so a Demo that never
// loaded can still run its frame.
#pragma once
#include <GL/glew.h>

#include "fxruntime/fx.h"
#include "resources/shader_effect.h"

inline void setEffectSampler(ShaderEffect& record, const char* name, GLuint texture) {
  if (record.effect) fxSetupSampler(fxGetNamedEffectParameter(record.effect, name), texture);
}

inline void setEffectFloat(ShaderEffect& record, const char* name, float value) {
  if (record.effect) fxSetParameter1f(fxGetNamedEffectParameter(record.effect, name), value);
}
