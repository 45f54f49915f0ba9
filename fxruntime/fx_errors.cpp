// The runtime's error state: one last error for the process, as the show's
// loading code expects (it reads the error right after creating an effect),
// plus the handler of the context the failing object belongs to.
//
// The texts come from one table; a code outside it reads "Unknown error.".
#include "fxruntime/fx_local.h"

static int lastError = FX_NO_ERROR;

static const char* const errorTexts[FX_ERROR_COUNT] = {
    "No error has occurred.",
    "The compile returned an error.",
    "Invalid context handle.",
    "Invalid effect handle.",
    "Invalid technique handle.",
    "Invalid pass handle.",
    "Invalid parameter handle.",
    "The parameter used is invalid.",
    "The effect has no parameter of that name.",
    "The parameter is not of the type this operation sets.",
    "The matrix has no inverse.",
    "The technique did not validate; its passes cannot be set.",
    "Out of memory.",
};

void fxRaise(FxContext* context, int error) {
  lastError = error;
  if (context && context->handler) context->handler(context, error, context->handlerData);
}

void fxClearError() { lastError = FX_NO_ERROR; }

int fxGetError() {
  int error = lastError;
  lastError = FX_NO_ERROR;
  return error;
}

const char* fxGetErrorString(int error) {
  if (error < 0 || error >= FX_ERROR_COUNT) return "Unknown error.";
  return errorTexts[error];
}

const char* fxGetLastErrorString(int* error) {
  int code = fxGetError();
  if (error) *error = code;
  return fxGetErrorString(code);
}
