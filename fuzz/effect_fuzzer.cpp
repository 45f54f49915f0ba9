// libFuzzer target: the effect-file parser and its state tables, without GL.
// Parsing builds the techniques, passes, parameters and state assignments;
// nothing is validated (that compiles GLSL and needs a context).
#include <cstdint>
#include <string>

#include "fxruntime/fx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source((const char*)data, size);  // zero-terminated, as the loader hands it over
  FxContext* context = fxCreateContext();
  if (!context) return 0;
  FxEffect* effect = fxCreateEffect(context, source.c_str(), nullptr);
  if (effect) {
    for (FxTechnique* t = fxGetFirstTechnique(effect); t; t = fxGetNextTechnique(t)) {
      fxGetTechniqueName(t);
      for (FxPass* p = fxGetFirstPass(t); p; p = fxGetNextPass(p)) {
      }
    }
    // Names the show's effects use, so lookups and reads meet parsed parameters.
    for (const char* name : {"samColor", "factor", "matWorldViewProj", "color", "time"}) {
      float values[16];
      fxGetParameterValue(fxGetNamedEffectParameter(effect, name), values, 16);
    }
  }
  fxGetLastListing(context);
  fxGetError();
  fxDestroyContext(context);
  return 0;
}
