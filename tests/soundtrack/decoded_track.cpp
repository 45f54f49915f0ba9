// Loads the rendered soundtrack for the tests, through the same Loader and
// decoder the show uses, and the hit list from the composition.
#include "tests/soundtrack/decoded_track.h"

#include "audio/vorbis_decode.h"
#include "resources/loader.h"
#include "tools/assetgen/music/score.h"

const DecodedTrack& decodedTrack() {
  static DecodedTrack track = [] {
    DecodedTrack t;
    const char* path = "music/kestrum_-_soundtrack.ogg";
    if (loader.open(SOUNDTRACK_ARCHIVE) != 0) return t;
    uint32_t size = loader.fileSize(path);
    if (size == 0) return t;
    t.ogg.assign(size, 0);
    char* buffer = (char*)t.ogg.data();
    if (loader.extractFile(path, &buffer) != 0) return t;
    t.result = decodeVorbis(t.ogg.data(), t.ogg.size(), &t.pcm, &t.channels, &t.rate);
    return t;
  }();
  return track;
}

std::vector<double> composedHitTimes() {
  std::vector<double> times;
  for (int64_t frame : music::composeSoundtrack().cutHits) times.push_back((double)frame / 44100.0);
  return times;
}
