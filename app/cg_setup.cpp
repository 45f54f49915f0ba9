// The show's effect runtime context and its error handler.
//
// Screen::init creates the one context once GL is up; every effect of the show
// is made in it, and destroying it (first thing in Screen::shutdown, while GL
// is still current) releases them all with their GL programs. Our runtime
// always applies pass states and manages sampler textures, so there is nothing
// to register beyond the handler. Errors only reach the log: the failing
// call's own result tells its caller what to do.
#include "app/cg_setup.h"

#include <string>

#include "app/log.h"
#include "fxruntime/fx.h"
#include "platform/message_box.h"

void onCgError(FxContext* context, int error, void* data) {
  (void)data;
  if (!coreLog.enabled) return;
  coreLog.stream << "cg error: " << fxGetErrorString(error) << std::endl;
  if (error == FX_COMPILER_ERROR && context) {
    // The listing ends its own lines; one line end closes it here.
    std::string listing = fxGetLastListing(context);
    if (!listing.empty() && listing.back() == '\n') listing.pop_back();
    coreLog.stream << listing << std::endl;
  }
}

int createCgContext(FxContext** context) {
  *context = fxCreateContext();
  if (!*context) {
    showMessageBox("Error creating Cg library context", "Cg error", MessageIconError);
    return 1;
  }
  fxSetErrorHandler(*context, onCgError, nullptr);
  return 0;
}

void destroyCgContext(FxContext** context) {
  if (*context) fxDestroyContext(*context);
  *context = nullptr;
}
