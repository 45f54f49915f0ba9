// Sound: the show's one music track, played on the show clock, and the
// spectrum the scenes react to.
//
// Lifecycle: getDeviceName (before the settings dialog) starts SDL audio and
// lists the devices; init (after the window) opens the output chosen in the
// dialog and the music from the archive; play (right after the show clock
// restarts) starts it; update every frame keeps it fed; readSpectrum every
// frame returns the 512 averaged bands of what is heard; stop at the end; the
// destructor releases everything. Every operation but getDeviceName and init
// does nothing while `ready` is false, and readSpectrum then returns zeros.
//
// Time: Sound keeps its own copy of the show clock's origin, the counter value
// when play() ran (Demo::init calls it right after clock.restart()), and reads
// the same platform counter, so "No Sound", a failed device and the output all
// follow the show clock and the fixed clock of the tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "audio/music_channel.h"
#include "audio/music_stream.h"
#include "audio/spectrum.h"
#include "audio/vorbis_memory_stream.h"

static const char* const soundTrackPath = "music/kestrum_-_soundtrack.ogg";

class Sound {
 public:
  AudioOutput* system = nullptr;    // SDL audio and the open device; made by getDeviceName or init
  MusicStream* sound = nullptr;     // the music decoded from musicData
  MusicChannel* channel = nullptr;  // the music as it plays, from play()
  int result = 0;                   // SoundResult of the last operation that could fail
  VorbisMemoryStream createInfo;    // the reader over musicData the stream decodes from
  std::vector<unsigned char> musicData;  // the compressed track, read once from the archive; outlives `sound`
  bool ready = false;               // init succeeded
  bool silent = false;              // no output device ("No Sound"): decoded and analysed on the clock only
  bool updateFailed = false;        // a failure of update has been reported (once)
  float leftSpectrum[spectrumBands] = {};  // the averaged spectrum readSpectrum returns
  OutputTap outputTap = nullptr;    // the sync measurement's seam; set before play()
  void* outputTapUser = nullptr;

  ~Sound();
  // Starts SDL audio and appends the playback device names of SDL's default
  // backend to `drivers`. 0, or 1 after a message box.
  int getDeviceName(std::vector<std::string>& drivers);
  // Appends the playback device names of an output method's backend (none
  // for a method without one), switching SDL to that backend.
  void listDevicesFor(int outputType, std::vector<std::string>& names);
  // Opens the output of screen.outputType, on the device named
  // screen.soundDeviceName (when set; a device gone meanwhile means the
  // default one) or else number screen.soundDriver, and the music from the
  // archive. 0 = ready; 1 = the show stays silent (reported).
  int init();
  void play();
  void update();
  // The 512 bands heard now, averaged over the two channels; zeros while not ready.
  float* readSpectrum();
  void stop();
  // The preview's transport: plays the music from show time `seconds` now
  // (a seek while playing, or a resume), moving the show clock's origin with
  // it; stop pauses it until the next playFrom.
  void playFrom(double seconds);
  // The preview's reload: reads the track from the archive again and decodes
  // from it from now on. The music stops; playFrom starts it again. A track
  // that cannot be read or decoded is reported and the old one stays (1).
  // Nothing to do while not ready (0).
  int reloadMusic();

  // The output's buffer filler (SDL's callback calls it; tests may too).
  void fillOutput(float* stereo, int frames, int64_t nowTicks);
  // The track frame heard now, by the show clock.
  int64_t heardFrame() const;
  // Decodes what the output and the spectrum will need next.
  void feed(int64_t heard);
  // The track's bytes from the archive; 1 after reporting under `caption`.
  int readTrack(std::vector<unsigned char>& bytes, const char* caption);
  // `sound` opened over musicData, its first seconds decoded; 1 after
  // reporting (and `sound` null).
  int openStream(const char* caption);
};

extern Sound sound;
