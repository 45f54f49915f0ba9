// The message loop: one event per turn, a frame of the show when the queue is
// empty. Returns the exit code carried by the quit event.
//
// While the show window is minimised or hidden nothing is drawn: a turn waits
// for an event (messageLoopHiddenWait at most) and otherwise only keeps the
// music fed and ends the show on its time. The clock runs on, so the first
// frame after the window is back is the frame of the show's time.
#pragma once

static const int messageLoopHiddenWait = 100;  // milliseconds

int runMessageLoop();

// One turn of the loop; true when the quit event came, its code in *exitCode.
bool messageLoopTurn(int* exitCode);

// Loads the show (Demo::init), then runs the loop. A failed load names what
// failed in one box ("Demo::init") and ends with 1 at once: a quit the viewer
// queued while it loaded (Esc, closing the window) would otherwise come out of
// the queue first and end the run with 0.
int playShow();
