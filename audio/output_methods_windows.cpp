// The Windows output methods, with the show's Windows codes for them: SDL's
// own choice, DirectSound and Windows Multimedia by SDL's driver names, and
// no sound. This build has no OpenAL or ASIO output: choosing either
// fails as a missing output does (its box, then a silent show on the clock).
#include "audio/output_methods.h"

const int OutputAutodetect = 0;
const int OutputNoSound = 2;

const OutputMethod outputMethods[] = {
    {"Auto detect best method", OutputAutodetect, RouteSdl, nullptr},
    {"DirectSound", 6, RouteSdl, "directsound"},
    {"Windows Multimedia", 7, RouteSdl, "winmm"},
    {"OpenAL 1.1+", 8, RouteUnavailable, nullptr},
    {"ASIO", 10, RouteUnavailable, nullptr},
    {"No Sound", OutputNoSound, RouteNoSound, nullptr},
};
const int outputMethodCount = (int)(sizeof outputMethods / sizeof outputMethods[0]);
