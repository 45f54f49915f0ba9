// The message loop: one event per turn, a frame of the show when the queue is
// empty. Returns the exit code carried by the quit event.
#pragma once

int runMessageLoop();

// Loads the show (Demo::init), then runs the loop. A failed load names what
// failed in one box ("Demo::init") and ends with 1 at once: a quit the viewer
// queued while it loaded (Esc, closing the window) would otherwise come out of
// the queue first and end the run with 0.
int playShow();
