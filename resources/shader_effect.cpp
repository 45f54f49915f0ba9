// Loads an effect file from the archive and chooses its technique.
//
// The record belongs to its owner (a scene, a layer, the compositing); the
// effect it points to belongs to the show's effect context and lives until
// that is destroyed at shut-down, or until unloadShader when the preview
// loads the whole show again. The text is read into a buffer one byte
// longer than the item so the runtime gets it zero-terminated whatever the
// archive holds. Failures are log lines and a result of 1, never a message
// box: the caller's own initialisation reports the failure.
#include "resources/shader_effect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/log.h"
#include "app/screen.h"
#include "fxruntime/fx.h"
#include "resources/load_failure.h"
#include "resources/loader.h"

void reportCgError() {
  int error = FX_NO_ERROR;
  const char* text = fxGetLastErrorString(&error);
  if (error == FX_NO_ERROR) return;
  if (!coreLog.enabled) return;
  if (error == FX_COMPILER_ERROR) {
    coreLog.stream << "\nsituation: "
                   << "creating effect"
                   << " error: " << text << " cg compiler output: " << fxGetLastListing(screen.cgContext) << std::endl;
  } else {
    coreLog.stream << "\nsituation: "
                   << "creating effect"
                   << "error: " << text << std::endl;
  }
}

// The runtime refuses an effect that assigns a state ES 3.0 lacks with a
// listing line "line N: error: OpenGL ES 3.0 has no WHAT (STATE)"; the load
// failure's step then reads "load on OpenGL ES 3.0, which has no WHAT (STATE)
// on line N,", so the box says "PATH: load on ... failed.".
static char esRefusalStep[200];

static bool esRefusal(const char* listing) {
  const char* marker = std::strstr(listing, "error: OpenGL ES 3.0 has no ");
  if (!marker) return false;
  int line = std::atoi(listing + 5);
  std::string what(marker + std::strlen("error: OpenGL ES 3.0 has no "));
  while (!what.empty() && (what.back() == '\n' || what.back() == '\r')) what.pop_back();
  std::snprintf(esRefusalStep, sizeof esRefusalStep, "load on OpenGL ES 3.0, which has no %s on line %d,", what.c_str(),
                line);
  return true;
}

// An item larger than the runtime accepts is refused before its bytes are
// allocated: the archive's size field is outside data.
static const uint32_t maxEffectFileSize = 16u << 20;

void unloadShader(ShaderEffect& shader) {
  if (shader.effect) fxDestroyEffect(shader.effect);
  shader.effect = nullptr;
  shader.technique = nullptr;
}

int loadShader(Loader& loader, ShaderEffect& shader) {
  if (coreLog.enabled) coreLog.stream << "load shader: " << shader.path << " .. ";
  uint32_t size = loader.fileSize(shader.path.c_str());
  if (size == 0) {
    if (coreLog.enabled) coreLog.stream << " error, file size 0" << std::endl;
    noteLoadFailure(shader.path.c_str(), "read");
    return 1;
  }
  if (size > maxEffectFileSize) {
    if (coreLog.enabled) coreLog.stream << " error, file too large" << std::endl;
    noteLoadFailure(shader.path.c_str(), "read");
    return 1;
  }
  std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
  if (!text) {
    if (coreLog.enabled) coreLog.stream << " error, out of memory" << std::endl;
    noteLoadFailure(shader.path.c_str(), "read");
    return 1;
  }
  char* buffer = text.get();
  if (loader.extractFile(shader.path.c_str(), &buffer) != 0) return 1;
  text[size] = 0;
  if (coreLog.enabled) coreLog.stream << "ok" << std::endl;

  shader.effect = fxCreateEffect(screen.cgContext, text.get(), nullptr);
  reportCgError();
  text.reset();

  // A failed creation has no techniques; asking would only add a second,
  // misleading error to the log.
  shader.technique = shader.effect ? fxGetFirstTechnique(shader.effect) : nullptr;
  while (shader.technique) {
    if (fxValidateTechnique(shader.technique)) break;
    if (coreLog.enabled)
      coreLog.stream << "technique " << fxGetTechniqueName(shader.technique) << " did not validate, skipping."
                     << std::endl;
    shader.technique = fxGetNextTechnique(shader.technique);
  }
  if (shader.technique) {
    if (coreLog.enabled) coreLog.stream << "using technique " << fxGetTechniqueName(shader.technique) << std::endl;
    return 0;
  }
  if (coreLog.enabled) coreLog.stream << "no valid technique " << std::endl;
  // An effect that did not parse has no technique to compile. One refused for
  // a state OpenGL ES 3.0 lacks says which, so the author knows what to change.
  if (!shader.effect && esRefusal(fxGetLastListing(screen.cgContext))) {
    noteLoadFailure(shader.path.c_str(), esRefusalStep);
    std::fprintf(stderr, "%s: %s\n", shader.path.c_str(), esRefusalStep);
    return 1;
  }
  noteLoadFailure(shader.path.c_str(), shader.effect ? "compile" : "parse");
  return 1;
}
