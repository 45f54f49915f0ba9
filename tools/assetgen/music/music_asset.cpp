// The asset generator of "music/kestrum_-_soundtrack.ogg": composes the
// score, renders it and encodes it as Ogg Vorbis (quality 6). Stored without
// compression in the archive, since Vorbis is compressed already.
// A failing encoder fails the generator, and with it the archive build.
#include <cstdio>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/music/score.h"
#include "tools/assetgen/music/vorbis_writer.h"

static int addSoundtrack(AssetContext& context) {
  music::Score score = music::composeSoundtrack();
  std::vector<float> pcm;
  music::renderScore(score, &pcm);
  std::vector<unsigned char> ogg;
  if (music::encodeVorbis(pcm, 44100, 0.6f, &ogg) != 0) {
    std::fprintf(stderr, "music: the Vorbis encoder refused 44.1 kHz stereo at quality 6\n");
    return 1;
  }
  context.add("music/kestrum_-_soundtrack.ogg", std::move(ogg), false);
  return 0;
}

static AssetRegistrar registrar("music", addSoundtrack);
