// A counter source the test moves by hand, so the show clock reads exactly
// the times a test asks for.
#pragma once

// Installs the fixed counter (one tick per nanosecond) and sets it to `seconds`
// after the counter's zero.
void installFixedClock();
void setFixedClockSeconds(double seconds);
void uninstallFixedClock();
