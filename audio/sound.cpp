// Sound: the music track and its spectrum over our own sound layer.
//
// Sound owns everything of the music: SDL audio and the device (`system`), the
// compressed track read once from the archive (`musicData`), the stream that
// decodes it in place (`sound`) and the playing state (`channel`). The music
// follows the show clock rather than the other way round: the output thread
// hands the device the frames that belong to the moment they will be heard
// (MusicChannel), and the spectrum is taken at the frame the clock says is
// heard now, so with "No Sound" or without a device the visuals react exactly
// as they would with the music playing.
//
// Failures: every one is reported once, where it is met, with our own error
// texts, and leaves `ready` false (or, during the show, the output silent);
// nothing here ever stops the show. The release order matters: the device
// stops calling back before the stream it reads from goes, and the stream goes
// before the bytes it decodes from.
#include "audio/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/log.h"
#include "app/screen.h"
#include "audio/output_methods.h"
#include "audio/sound_errors.h"
#include "platform/counter.h"
#include "platform/message_box.h"
#include "resources/loader.h"

namespace {

const char* const tooOldText = "You are using too old SDL version, please upgrade.";
// A soundtrack bigger than this is not one we made; refuse it rather than try.
const uint32_t maxMusicBytes = 256u << 20;

void report(const char* text, const char* caption) { showMessageBox(text, caption, MessageIconError); }

// Starts SDL audio if need be; reports a failure under `caption`.
int startSystem(Sound* s, const char* caption) {
  if (!s->system) s->system = new AudioOutput;
  if (s->system->started) return 0;
  int code = s->system->start();
  if (code == 0) return 0;
  if (code < 0) {
    report(tooOldText, caption);
  } else {
    s->result = code;
    report(soundErrorText(code), caption);
  }
  return 1;
}

void SDLCALL audioCallback(void* user, Uint8* bytes, int length) {
  Sound* s = (Sound*)user;
  int64_t now = 0;
  queryCounter(&now);
  const SDL_AudioSpec& spec = s->system->spec;
  if (spec.format == AUDIO_F32SYS) {
    s->fillOutput((float*)bytes, length / (int)(2 * sizeof(float)), now);
    return;
  }
  // A 16-bit device: fill in float and convert, a scratch buffer at a time.
  int64_t frequency = 0;
  queryCounterFrequency(&frequency);
  Sint16* out = (Sint16*)bytes;
  int frames = length / (int)(2 * sizeof(Sint16));
  int chunk = (int)(s->system->scratch.size() / 2);
  for (int done = 0; done < frames && chunk > 0; done += chunk) {
    int n = std::min(chunk, frames - done);
    int64_t ticks = now + (spec.freq > 0 ? (int64_t)done * frequency / spec.freq : 0);
    float* scratch = s->system->scratch.data();
    s->fillOutput(scratch, n, ticks);
    for (int i = 0; i < n * 2; ++i) out[done * 2 + i] = (Sint16)(scratch[i] * 32767.0f);
  }
}

}  // namespace

Sound::~Sound() {
  if (system) system->close();  // no callback may run past this point
  delete sound;
  sound = nullptr;
  delete channel;
  channel = nullptr;
  delete system;
  system = nullptr;
}

int Sound::getDeviceName(std::vector<std::string>& drivers) {
  if (startSystem(this, "Sound::getDeviceName") != 0) return 1;
  system->listDevices(drivers);
  return 0;
}

void Sound::listDevicesFor(int outputType, std::vector<std::string>& names) {
  const OutputMethod& method = outputMethodOf(outputType);
  if (method.route != RouteSdl || startSystem(this, "Sound::getDeviceName") != 0) return;
  if (system->selectBackend(method.sdlDriver) == SoundOk) system->listDevices(names);
}

int Sound::init() {
  if (ready) return 0;
  if (startSystem(this, "Sound::init") != 0) return 1;

  const OutputMethod& method = outputMethodOf(screen.outputType);
  silent = method.route == RouteNoSound;
  if (!silent) {
    // A method without an output here fails as a backend that is not there.
    result = method.route == RouteUnavailable ? SoundErrOutputInit : system->selectBackend(method.sdlDriver);
    int device = screen.soundDeviceName.empty() ? screen.soundDriver : system->indexOfDevice(screen.soundDeviceName);
    if (result == SoundOk) result = system->open(device, audioCallback, this);
    if (result != SoundOk) {
      report(soundErrorText(result), "Sound::init");
      return 1;
    }
  }

  if (readTrack(musicData, "Sound::init") != 0 || openStream("Sound::init") != 0) {
    system->close();
    return 1;
  }
  channel = new MusicChannel;
  ready = true;
  return 0;
}

int Sound::readTrack(std::vector<unsigned char>& bytes, const char* caption) {
  uint32_t size = loader.fileSize(soundTrackPath);
  if (size == 0) {
    if (coreLog.enabled) coreLog.stream << " sound init: no data." << std::endl;
    return 1;
  }
  if (size > maxMusicBytes) {
    result = SoundErrMemory;
    report(soundErrorText(result), caption);
    return 1;
  }
  bytes.assign(size, 0);
  char* data = (char*)bytes.data();
  return loader.extractFile(soundTrackPath, &data) != 0 ? 1 : 0;  // the Loader has shown its message
}

int Sound::openStream(const char* caption) {
  createInfo = VorbisMemoryStream();
  createInfo.data = musicData.data();
  createInfo.size = musicData.size();
  sound = new MusicStream;
  result = sound->open(&createInfo);
  // The first seconds are decoded before the clock starts; data that breaks
  // down this early is a damaged file, not a hiccup of the show.
  if (result == SoundOk) result = sound->decode(0, sound->ringFrames / 2);
  if (result != SoundOk) {
    report(soundErrorText(result), caption);
    delete sound;
    sound = nullptr;
    return 1;
  }
  return 0;
}

int Sound::reloadMusic() {
  if (!ready) return 0;
  std::vector<unsigned char> bytes;
  if (readTrack(bytes, "Sound::reloadMusic") != 0) return 1;
  // Tried on its own first, so a track that does not decode keeps the old one.
  VorbisMemoryStream trial;
  trial.data = bytes.data();
  trial.size = bytes.size();
  MusicStream probe;
  result = probe.open(&trial);
  if (result == SoundOk) result = probe.decode(0, probe.ringFrames / 2);
  if (result != SoundOk) {
    report(soundErrorText(result), "Sound::reloadMusic");
    return 1;
  }
  stop();  // no callback reads the stream while it is replaced
  delete sound;
  sound = nullptr;
  musicData.swap(bytes);
  if (openStream("Sound::reloadMusic") != 0) {
    ready = false;
    return 1;
  }
  updateFailed = false;
  return 0;
}

void Sound::play() {
  if (!ready || channel->playing) return;
  int64_t frequency = 0, now = 0;
  queryCounterFrequency(&frequency);
  queryCounter(&now);
  if (!silent) SDL_LockAudioDevice(system->device);
  channel->startTicks = now;
  channel->ticksPerSecond = (double)frequency;
  channel->deviceRate = silent ? 0 : system->spec.freq;
  channel->latencyFrames = silent ? 0 : system->spec.samples;
  channel->tap = outputTap;
  channel->tapUser = outputTapUser;
  channel->playing = true;
  if (silent) return;
  SDL_UnlockAudioDevice(system->device);
  SDL_PauseAudioDevice(system->device, 0);
  if (SDL_GetAudioDeviceStatus(system->device) != SDL_AUDIO_PLAYING) {
    result = SoundErrOutputInit;
    report(soundErrorText(result), "Sound::play");
  }
}

void Sound::update() {
  if (!ready || !channel->playing) return;
  if (!silent && !updateFailed && SDL_GetAudioDeviceStatus(system->device) == SDL_AUDIO_STOPPED) {
    // The device went away (unplugged, server gone): the show carries on silent on its clock.
    updateFailed = true;
    result = SoundErrOutputInit;
    report(soundErrorText(result), "Sound::update");
  }
  feed(heardFrame());
}

float* Sound::readSpectrum() {
  if (!ready) return leftSpectrum;
  int64_t heard = heardFrame();
  feed(heard);
  float window[spectrumFftSize * 2];
  for (int i = 0; i < spectrumFftSize; ++i) sound->frameAt(heard - spectrumFftSize + i, &window[i * 2], &window[i * 2 + 1]);
  stereoSpectrumAt(window, spectrumFftSize, spectrumFftSize, leftSpectrum);
  return leftSpectrum;
}

void Sound::stop() {
  if (!ready || !channel->playing) return;
  if (!silent) SDL_PauseAudioDevice(system->device, 1);  // waits for a callback under way
  channel->playing = false;
}

void Sound::playFrom(double seconds) {
  if (!ready) return;
  int64_t frequency = 0, now = 0;
  queryCounterFrequency(&frequency);
  queryCounter(&now);
  if (!silent) SDL_LockAudioDevice(system->device);
  channel->startTicks = now - (int64_t)std::llround(seconds * (double)frequency);
  channel->ticksPerSecond = (double)frequency;
  channel->deviceRate = silent ? 0 : system->spec.freq;
  channel->latencyFrames = silent ? 0 : system->spec.samples;
  channel->tap = outputTap;
  channel->tapUser = outputTapUser;
  channel->placed = false;  // the output takes its place from the moved clock
  int64_t frame = (int64_t)std::floor(seconds * sound->rate);
  channel->oldestInUse.store(frame, std::memory_order_release);
  int code = sound->restartAt(frame);
  channel->playing = true;
  if (!silent) SDL_UnlockAudioDevice(system->device);
  if (code != SoundOk && !updateFailed) {
    updateFailed = true;
    result = code;
    report(soundErrorText(code), "Sound::playFrom");
  }
  feed(frame);
  if (!silent) SDL_PauseAudioDevice(system->device, 0);
}

void Sound::fillOutput(float* stereo, int frames, int64_t nowTicks) {
  if (!channel || !sound) {
    std::memset(stereo, 0, (size_t)frames * 2 * sizeof(float));
    return;
  }
  channel->fill(*sound, stereo, frames, nowTicks);
}

int64_t Sound::heardFrame() const {
  if (!channel || !channel->playing || !sound) return 0;
  int64_t now = 0;
  queryCounter(&now);
  double frame = channel->showSeconds(now) * sound->rate;
  return (int64_t)std::floor(frame);
}

void Sound::feed(int64_t heard) {
  if (!sound) return;
  // Keep what the spectrum and the output may still read; decode half a ring ahead of the output.
  int64_t output = silent || !channel ? heard : channel->oldestInUse.load(std::memory_order_acquire);
  int64_t keepFrom = std::min(heard, output) - spectrumFftSize - sound->rate / 10;
  int64_t upTo = silent ? heard + sound->rate / 5 : std::max(heard, output) + sound->ringFrames / 2;
  int code = sound->decode(keepFrom, upTo);
  if (code != SoundOk && !updateFailed) {
    updateFailed = true;
    result = code;
    report(soundErrorText(code), "Sound::update");
  }
}
