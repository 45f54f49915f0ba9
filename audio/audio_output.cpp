// SDL audio output for the show.
//
// AudioOutput owns SDL's audio subsystem from the driver listing (before the
// settings dialog) to the release at exit, and at most one playback device.
// The output method picks SDL's backend; the driver index picks one of that
// backend's devices, -1 being the default. The settings dialog lists each
// method's devices by switching to its backend, so "SDL's own choice" is the
// backend SDL chose at the start, not whichever was listed last. A device
// that cannot be opened is a failure reported by the caller; nothing here
// shows a message.
#include "audio/audio_output.h"

#include "audio/sound_errors.h"

OpenAudioDeviceFunction openAudioDevice = SDL_OpenAudioDevice;
AudioBackendCalls audioBackend = {SDL_AudioInit, SDL_AudioQuit, SDL_GetCurrentAudioDriver, SDL_GetNumAudioDevices,
                                  SDL_GetAudioDeviceName};

AudioOutput::~AudioOutput() {
  close();
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOutput::start() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) < audioMinimumSdlVersion) return -1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SoundErrInitialization;
  started = true;
  const char* current = audioBackend.current();
  ownChoice = current ? current : "";
  return SoundOk;
}

void AudioOutput::listDevices(std::vector<std::string>& names) const {
  if (!started) return;
  if (!audioBackend.current()) return;
  int count = audioBackend.count(0);  // -1 when the backend cannot list its devices
  for (int i = 0; i < count; ++i) {
    const char* name = audioBackend.name(i, 0);
    names.push_back(name ? name : "");
  }
}

int AudioOutput::selectBackend(const char* sdlDriver) {
  if (!started) return SoundErrUninitialized;
  if (!sdlDriver && !ownChoice.empty()) sdlDriver = ownChoice.c_str();
  const char* current = audioBackend.current();
  if (current && (!sdlDriver || SDL_strcasecmp(current, sdlDriver) == 0)) return SoundOk;
  close();
  audioBackend.quit();
  return audioBackend.init(sdlDriver) == 0 ? SoundOk : SoundErrOutputInit;
}

int AudioOutput::indexOfDevice(const std::string& name) const {
  if (!started || !audioBackend.current()) return -1;
  int count = audioBackend.count(0);
  for (int i = 0; i < count; ++i) {
    const char* listed = audioBackend.name(i, 0);
    if (listed && name == listed) return i;
  }
  return -1;
}

int AudioOutput::open(int index, SDL_AudioCallback callback, void* user) {
  if (!started || !audioBackend.current()) return SoundErrOutputInit;
  close();
  const char* name = nullptr;
  if (index >= 0 && index < audioBackend.count(0)) name = audioBackend.name(index, 0);

  SDL_AudioSpec want = {};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = user;
  device = openAudioDevice(name, 0, &want, &spec, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    want.format = AUDIO_S16SYS;  // plain stereo, converted by SDL if need be
    device = openAudioDevice(name, 0, &want, &spec, 0);
  }
  if (device == 0) return SoundErrOutputInit;
  if (spec.channels != 2 || spec.freq <= 0 || (spec.format != AUDIO_F32SYS && spec.format != AUDIO_S16SYS)) {
    close();  // we asked SDL to convert anything else; a device that did not is unusable
    return SoundErrOutputInit;
  }
  scratch.assign((size_t)(spec.samples ? spec.samples : 1024) * 2, 0.0f);
  return SoundOk;
}

void AudioOutput::close() {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
}
