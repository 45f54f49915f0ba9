// The error-text table of our sound layer: one row per SoundResult code, in
// code order, so the message boxes of Sound and the tools say the same thing.
#include "audio/sound_errors.h"

namespace {

const char* const soundErrorTexts[] = {
    "No errors.",
    "The audio subsystem could not be started.",
    "Error initializing output device.",
    "Error creating hardware sound buffer.",
    "The output method's driver list could not be read.",
    "Unsupported file or audio format.",
    "Error loading file. The Ogg Vorbis data is damaged.",
    "End of file unexpectedly reached while trying to read essential data (truncated data?).",
    "Not enough memory or resources.",
    "An invalid parameter was passed to this function.",
    "Called a function on an uninitialized object.",
    "Error decoding the music stream.",
};
const int soundErrorTextCount = (int)(sizeof soundErrorTexts / sizeof soundErrorTexts[0]);

}  // namespace

const char* soundErrorText(int result) {
  if (result < 0 || result >= soundErrorTextCount) return "Unknown error.";
  return soundErrorTexts[result];
}
