// The codes of the Linux output methods beyond the two every system has
// (audio/output_methods.h): SDL's Linux backends.
#pragma once

enum LinuxOutputType {
  OutputPulseAudio = 1,
  OutputPipeWire = 2,
  OutputAlsa = 3,
  OutputJack = 4,
};
