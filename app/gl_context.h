// The GL context every program of the show asks SDL for, and what follows
// once it is current. Desktop OpenGL by default (a compatibility context, so
// GL 2.1 drivers qualify); --gles asks for OpenGL ES 3.0 instead, the API a
// browser offers as WebGL 2, so the web path is tried on any desktop.
//
//   requestGlContext(glesRequested);          // after SDL_GL_ResetAttributes, before the window
//   window = SDL_CreateWindow(...); context = SDL_GL_CreateContext(window);
//   if (startGlContext(&problem) != 0) ...   // GLEW, then gpuCapabilities
#pragma once

// Set from --gles before any window is made (the show sets it while its
// command line is read, before its shell objects exist: a constant-initialised
// flag is already there then).
extern bool glesRequested;

// Sets SDL's context profile and version: ES 3.0, or desktop GL.
void requestGlContext(bool es);

// With the new context current: GLEW's entry points. 0; 1 with `*problem`
// set to GLEW's error text.
int startGlLoader(const char** problem);

// With the new context current: GLEW's entry points, then the context's
// capabilities. 0; 1 with `*problem` set to the text to show: GLEW's own
// error, or that neither desktop GL 2.1 nor ES 3.0 is offered.
int startGlContext(const char** problem);

// With the new context current and its capabilities read: the GL layer's
// state cache and matrices start from GL's initial state, the viewport the
// whole drawable, whatever an earlier context of the process left in them.
void startGpuState(int width, int height);

// The message for a context that is neither desktop GL 2.1 nor ES 3.0.
extern const char* const glVersionRequired;
