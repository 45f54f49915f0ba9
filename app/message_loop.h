// The message loop: one event per turn, a frame of the show when the queue is
// empty. Returns the exit code carried by the quit event.
#pragma once

int runMessageLoop();
