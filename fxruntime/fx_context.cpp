// Contexts and effect creation.
//
// A context owns every effect made in it; handles stay valid until
// fxDestroyContext, or fxDestroyEffect of their own effect. Creating an effect is the
// runtime's boundary with outside bytes: the text is measured with a limit,
// parsed by our own bounded parser, and a failed allocation becomes an error
// code instead of an exception leaving the runtime.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "fxruntime/fx_local.h"
#include "gpu/shader_dialect.h"
#include "gpu/state_cache.h"

// The contexts alive, so a program change through the state cache can make
// each forget the pass it believes applied.
static std::vector<FxContext*> liveContexts;

static void forgetAppliedPasses() {
  for (FxContext* context : liveContexts) context->appliedPass = nullptr;
}

FxContext* fxCreateContext() {
  FxContext* context = new (std::nothrow) FxContext();
  if (!context) return nullptr;
  try {
    liveContexts.push_back(context);
  } catch (const std::bad_alloc&) {
    delete context;
    return nullptr;
  }
  gpuProgramChanged = forgetAppliedPasses;
  return context;
}

void fxDestroyContext(FxContext* context) {
  if (!context) {
    fxRaise(nullptr, FX_INVALID_CONTEXT_HANDLE_ERROR);
    return;
  }
  for (auto& effect : context->effects) fxReleaseEffectGl(effect.get());
  liveContexts.erase(std::remove(liveContexts.begin(), liveContexts.end(), context), liveContexts.end());
  delete context;
}

void fxDestroyEffect(FxEffect* effect) {
  if (!effect) {
    fxRaise(nullptr, FX_INVALID_EFFECT_HANDLE_ERROR);
    return;
  }
  FxContext* context = effect->context;
  auto& effects = context->effects;
  for (auto it = effects.begin(); it != effects.end(); ++it) {
    if (it->get() != effect) continue;
    // The pass remembered as set may be one of this effect's: forget it, so
    // the next pass set applies everything afresh.
    if (context->appliedPass && context->appliedPass->technique->effect == effect) context->appliedPass = nullptr;
    fxReleaseEffectGl(effect);
    effects.erase(it);
    return;
  }
  fxRaise(context, FX_INVALID_EFFECT_HANDLE_ERROR);
}

int fxGetEffectCount(FxContext* context) {
  if (!context) {
    fxRaise(nullptr, FX_INVALID_CONTEXT_HANDLE_ERROR);
    return 0;
  }
  return (int)context->effects.size();
}

void fxSetErrorHandler(FxContext* context, FxErrorHandler handler, void* data) {
  if (!context) {
    fxRaise(nullptr, FX_INVALID_CONTEXT_HANDLE_ERROR);
    return;
  }
  context->handler = handler;
  context->handlerData = data;
}

const char* fxGetLastListing(FxContext* context) {
  if (!context) {
    fxRaise(nullptr, FX_INVALID_CONTEXT_HANDLE_ERROR);
    return "";
  }
  return context->listing.c_str();
}

FxEffect* fxCreateEffect(FxContext* context, const char* source, const char** args) {
  (void)args;
  fxClearError();
  if (!context) {
    fxRaise(nullptr, FX_INVALID_CONTEXT_HANDLE_ERROR);
    return nullptr;
  }
  if (!source) {
    fxRaise(context, FX_INVALID_PARAMETER_ERROR);
    return nullptr;
  }
  // strnlen stops at the limit, so an oversized text is never walked to its end.
  size_t length = strnlen(source, fxMaxSourceBytes + 1);
  try {
    context->listing.clear();
    if (length > fxMaxSourceBytes) {
      context->listing =
          "line 1: error: the effect source is larger than " + std::to_string(fxMaxSourceBytes) + " bytes\n";
      fxRaise(context, FX_COMPILER_ERROR);
      return nullptr;
    }
    std::unique_ptr<FxEffect> effect(new FxEffect());
    effect->context = context;
    if (!fxParseEffect(source, length, effect.get(), &context->listing)) {
      fxRaise(context, FX_COMPILER_ERROR);
      return nullptr;
    }
    // A state ES 3.0 lacks would fail at draw time, pass after pass: the file
    // is refused now, with the state named.
    if (gpuShaderDialect() == GPU_GLSL_ES_300) {
      std::string missing = fxStatesMissingOnEs(effect.get());
      if (!missing.empty()) {
        context->listing = missing;
        fxRaise(context, FX_COMPILER_ERROR);
        return nullptr;
      }
    }
    context->effects.push_back(std::move(effect));
    return context->effects.back().get();
  } catch (const std::bad_alloc&) {
    fxRaise(context, FX_OUT_OF_MEMORY_ERROR);
    return nullptr;
  }
}
