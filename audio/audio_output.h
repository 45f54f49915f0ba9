// The SDL side of the sound layer: the audio subsystem, the backend chosen as
// the output method, its device list, and the one open playback device.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

// The oldest SDL we run on.
static const int audioMinimumSdlVersion = SDL_VERSIONNUM(2, 0, 10);

// SDL_OpenAudioDevice, replaceable so tests can make a device refuse a format.
typedef SDL_AudioDeviceID (*OpenAudioDeviceFunction)(const char* device, int isCapture, const SDL_AudioSpec* desired,
                                                     SDL_AudioSpec* obtained, int allowedChanges);
extern OpenAudioDeviceFunction openAudioDevice;

// SDL's calls for the backend and its device list, replaceable so tests can
// give each backend a device list of its own.
struct AudioBackendCalls {
  int (*init)(const char* driverName);            // SDL_AudioInit
  void (*quit)();                                 // SDL_AudioQuit
  const char* (*current)();                       // SDL_GetCurrentAudioDriver
  int (*count)(int isCapture);                    // SDL_GetNumAudioDevices
  const char* (*name)(int index, int isCapture);  // SDL_GetAudioDeviceName
};
extern AudioBackendCalls audioBackend;

class AudioOutput {
 public:
  bool started = false;           // SDL's audio subsystem is initialised by us
  SDL_AudioDeviceID device = 0;   // the open playback device; 0 for none
  SDL_AudioSpec spec = {};        // what the device plays (valid while device != 0)
  std::vector<float> scratch;     // float frames for a 16-bit device
  std::string ownChoice;          // the backend SDL chose itself at start

  ~AudioOutput();
  // Starts the audio subsystem and checks SDL's version: SoundOk,
  // SoundErrInitialization, or -1 for a version too old to use.
  int start();
  // Appends the current backend's playback device names, in index order.
  void listDevices(std::vector<std::string>& names) const;
  // Switches to the backend of an output method (null: SDL's own choice,
  // even after another backend was listed). SoundOk or SoundErrOutputInit.
  int selectBackend(const char* sdlDriver);
  // The index of the current backend's playback device of that name; -1
  // when it lists none such.
  int indexOfDevice(const std::string& name) const;
  // Opens device `index` of the backend (-1 or out of range: the default),
  // paused, calling `callback` with `user` for every buffer. The preferred
  // format is float stereo at 44.1 kHz, letting the device pick its own rate
  // and buffer size; if the device refuses it, plain 16-bit stereo at 44.1 kHz
  // is tried once. SoundOk or SoundErrOutputInit.
  int open(int index, SDL_AudioCallback callback, void* user);
  void close();
};
