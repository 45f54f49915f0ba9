// The message queue of the show: SDL's event queue plus our own quit event.
//
// The design's loop takes one message per turn and draws a frame when the
// queue is empty; the quit message carries an exit code. SDL has no such code
// on SDL_QUIT, so the quit travels as a user event of our own.
#pragma once
#include <SDL.h>

// Posts the quit event with the exit code the loop returns.
void postQuitEvent(int exitCode);

// Takes one event off the queue. Returns false when the queue is empty.
bool pollEvent(SDL_Event* event);

// Waits up to `milliseconds` for an event and takes it off the queue.
// Returns false when none came.
bool waitEvent(SDL_Event* event, int milliseconds);

// True for our quit event; *exitCode receives its code.
bool isQuitEvent(const SDL_Event& event, int* exitCode);
