// Message boxes over SDL's simple message box.
//
// SDL can show a box before any window or even SDL_Init exists, which the
// archive check at start-up needs. Without a display SDL fails at once; the
// stderr line is then the only trace, which is what a terminal user wants.
#include "platform/message_box.h"

#include <SDL.h>
#include <cstdio>

static MessageBoxSink messageBoxSink = nullptr;

void setMessageBoxSink(MessageBoxSink sink) { messageBoxSink = sink; }

// One line per message, whatever the text holds, so scripts can match it.
static void writeOneLine(const char* text) {
  for (const char* c = text; *c; ++c) std::fputc(*c == '\n' || *c == '\r' ? ' ' : *c, stderr);
}

void showMessageBox(const char* text, const char* caption, MessageIcon icon) {
  if (!text) text = "";
  if (!caption) caption = "";
  writeOneLine(caption);
  std::fputs(": ", stderr);
  writeOneLine(text);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  if (messageBoxSink) {
    messageBoxSink(text, caption, icon);
    return;
  }
  Uint32 flags = SDL_MESSAGEBOX_ERROR;
  if (icon == MessageIconWarning) flags = SDL_MESSAGEBOX_WARNING;
  if (icon == MessageIconInformation) flags = SDL_MESSAGEBOX_INFORMATION;
  // The box takes the focus from the window that has it. SDL minimizes a
  // full-screen window that loses the focus (so the desktop gets its mode
  // back), and nothing else would bring the show's window back once the box
  // is answered: the show would go on unseen. So that window is restored and
  // raised again.
  SDL_Window* focused = SDL_GetKeyboardFocus();
  SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
  if (focused) {
    if (SDL_GetWindowFlags(focused) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(focused);
    SDL_RaiseWindow(focused);
  }
}
