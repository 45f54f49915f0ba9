// The lines of the preview's readout, as pure functions of the show time and
// the transport, so they are tested without a window.
#pragma once
#include <string>

class Transport;

// "m:ss.mmm", rounded down to the millisecond.
std::string formatShowTime(double seconds);
// The timeline entries on at t ("tunnel + greetings" during the cross-fade)
// and, while one is under way, the fade or transition with its progress:
// "greetings + end logo, wipe 0.50 of 2.00 s". "after the show" past the last.
std::string sectionText(double seconds);
// "playing" or "paused", and "loop 0:20.000 - 0:25.000" or "loop from
// 0:20.000" while one is marked.
std::string transportText(const Transport& transport);
