/*
 * Wraps SDL's queue; quit travels as a user event type registered on first post, its code field
 * holding the exit code.
 */
#include "platform/events.h"

static Uint32 quitEventType = 0;

static Uint32 ensureQuitEventType() {
  if (quitEventType == 0) {
    Uint32 type = SDL_RegisterEvents(1);
    // SDL returns (Uint32)-1 when it is out of types; the type then stays 0, the quit is dropped
    // and a later post tries again.
    if (type != (Uint32)-1) quitEventType = type;
  }
  return quitEventType;
}

void postQuitEvent(int exitCode) {
  Uint32 type = ensureQuitEventType();
  if (type == 0) return;
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.user.code = exitCode;
  SDL_PushEvent(&event);
}

bool pollEvent(SDL_Event* event) { return SDL_PollEvent(event) != 0; }

bool waitEvent(SDL_Event* event, int milliseconds) { return SDL_WaitEventTimeout(event, milliseconds) != 0; }

bool isQuitEvent(const SDL_Event& event, int* exitCode) {
  if (quitEventType == 0 || event.type != quitEventType) return false;
  *exitCode = event.user.code;
  return true;
}
