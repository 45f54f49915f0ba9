// The sound output methods offered in the settings dialog: each system has
// its own table (output_methods_linux.cpp, output_methods_windows.cpp), in
// list order, with the code stored in Screen::outputType. The first entry is
// always SDL's own choice of backend; "No Sound" decodes and analyses the
// music on the show clock without opening any output.
#pragma once

// What choosing a method does.
enum OutputRoute {
  RouteSdl,          // SDL audio: its own choice (sdlDriver null) or the named driver
  RouteNoSound,      // no output; the music still follows the show clock
  RouteUnavailable,  // a method this build has no output for: fails like a missing output
};

struct OutputMethod {
  const char* text;       // the dialog's text
  int outputType;         // the code stored in Screen::outputType
  OutputRoute route;
  const char* sdlDriver;  // SDL's audio driver name; null for SDL's own choice and for the other routes
};

extern const OutputMethod outputMethods[];
extern const int outputMethodCount;

// The codes every system has (their values are the system's own).
extern const int OutputAutodetect;
extern const int OutputNoSound;

// The method of a code; an unknown code means SDL's own choice.
const OutputMethod& outputMethodOf(int outputType);
