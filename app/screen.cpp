#include "app/screen.h"

#include <GL/glew.h>

#include "app/log.h"
#include "platform/events.h"
#include "platform/message_box.h"

int Screen::init() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    showMessageBox(SDL_GetError(), "Screen::init", MessageIconError);
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    showMessageBox("CreateWindowEx() failed.", "Screen::init", MessageIconError);
    return 1;
  }
  glContext = SDL_GL_CreateContext(window);
  if (!glContext) {
    showMessageBox("wglCreateContex() failed.", "Screen::init", MessageIconError);
    SDL_DestroyWindow(window);
    window = nullptr;
    return 1;
  }
  glewExperimental = GL_TRUE;
  GLenum glewResult = glewInit();
  if (glewResult != GLEW_OK) {
    const char* text = (const char*)glewGetErrorString(glewResult);
    showMessageBox(text, "Extension error", MessageIconError);
    if (coreLog.enabled) coreLog.stream << "GLee error: " << text << std::endl;
    return 1;
  }
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  SDL_DisableScreenSaver();
  SDL_ShowWindow(window);
  return 0;
}

void Screen::shutdown() {
  if (window) {
    if (glContext) {
      SDL_GL_MakeCurrent(window, nullptr);
      SDL_GL_DeleteContext(glContext);
      glContext = nullptr;
    }
    SDL_HideWindow(window);
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  SDL_EnableScreenSaver();
}

void Screen::windowProc(const SDL_Event& event) {
  if (event.type == SDL_QUIT) postQuitEvent(0);
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) postQuitEvent(0);
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) postQuitEvent(0);
}

void Screen::swapBuffers() {
  if (window) SDL_GL_SwapWindow(window);
}
