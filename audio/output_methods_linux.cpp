// The Linux output methods: SDL's own choice, the desktop's sound servers and
// ALSA by SDL's driver names, and no sound. Our own codes, in list order.
#include "audio/output_methods.h"
#include "audio/output_methods_linux.h"

const int OutputAutodetect = 0;
const int OutputNoSound = 5;

const OutputMethod outputMethods[] = {
    {"Auto detect best method", OutputAutodetect, RouteSdl, nullptr},
    {"PulseAudio", OutputPulseAudio, RouteSdl, "pulseaudio"},
    {"PipeWire", OutputPipeWire, RouteSdl, "pipewire"},
    {"ALSA", OutputAlsa, RouteSdl, "alsa"},
    {"JACK", OutputJack, RouteSdl, "jack"},
    {"No Sound", OutputNoSound, RouteNoSound, nullptr},
};
const int outputMethodCount = (int)(sizeof outputMethods / sizeof outputMethods[0]);
