// The sound output methods offered in the settings dialog, in list order, with
// the code stored in Screen::outputType. The codes are our own: the first is
// SDL's own choice of backend, the last decodes and analyses the music on the
// show clock without opening any output.
#pragma once

enum OutputType {
  OutputAutodetect = 0,
  OutputPulseAudio = 1,
  OutputPipeWire = 2,
  OutputAlsa = 3,
  OutputJack = 4,
  OutputNoSound = 5,
};

struct OutputMethod {
  const char* text;      // the dialog's text
  int outputType;        // the code stored in Screen::outputType
  const char* sdlDriver; // SDL's audio driver name; null for SDL's own choice and for no sound
};

static const OutputMethod outputMethods[] = {
    {"Auto detect best method", OutputAutodetect, nullptr},
    {"PulseAudio", OutputPulseAudio, "pulseaudio"},
    {"PipeWire", OutputPipeWire, "pipewire"},
    {"ALSA", OutputAlsa, "alsa"},
    {"JACK", OutputJack, "jack"},
    {"No Sound", OutputNoSound, nullptr},
};
static const int outputMethodCount = (int)(sizeof outputMethods / sizeof outputMethods[0]);
