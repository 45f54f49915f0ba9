// fuzz-seed-writer DIR: writes the seeds no asset carries yet, with the tests'
// own writers: short Ogg Vorbis tracks (DIR/vorbis) and scene archives, binary
// and XML, current and from the old Boost releases (DIR/scene_binary,
// DIR/scene_xml). Small inputs keep the fuzzers fast.
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenemodel/legacy_archive_writer.h"
#include "tests/scenemodel/scene_sample.h"
#include "tests/sound/sound_fixtures.h"

static bool writeFile(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write((const char*)data, (std::streamsize)size);
  return (bool)out;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seed-writer DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  int failed = 0;

  struct Track {
    const char* name;
    int channels, rate;
    double seconds;
  } tracks[] = {{"kick_stereo_44100.ogg", 2, 44100, 0.25}, {"click_mono_22050.ogg", 1, 22050, 0.2}};
  for (const Track& t : tracks) {
    std::vector<float> pcm = t.channels == 2 ? kickTrack(t.seconds, 0.1, t.rate) : clickTrack(t.seconds, 0.05, 0.1, t.rate);
    if (t.channels == 1)
      for (size_t i = 0; i < pcm.size() / 2; ++i) pcm[i] = pcm[i * 2];
    if (t.channels == 1) pcm.resize(pcm.size() / 2);
    Bytes ogg = encodeOggVorbis(pcm, t.channels, t.rate);
    if (ogg.empty() || !writeFile(dir + "/vorbis/" + t.name, ogg.data(), ogg.size())) failed = 1;
  }

  // A small scene: the rich sample keeps every class but one item of each.
  Tovrane scene = makeRichScene();
  std::string binary = saveWithBoost<boost::archive::binary_oarchive>(scene);
  std::string xml = saveWithBoost<boost::archive::xml_oarchive>(scene);
  failed |= !writeFile(dir + "/scene_binary/current.bin", binary.data(), binary.size());
  failed |= !writeFile(dir + "/scene_xml/current.xml", xml.data(), xml.size());
  for (unsigned version : {3u, 4u, 5u}) {
    LegacyArchive b = writeLegacyArchive(scene, LegacyForm::Binary, version);
    LegacyArchive x = writeLegacyArchive(scene, LegacyForm::Xml, version);
    std::string suffix = "v" + std::to_string(version);
    failed |= !writeFile(dir + "/scene_binary/legacy_" + suffix + ".bin", b.bytes.data(), b.bytes.size());
    failed |= !writeFile(dir + "/scene_xml/legacy_" + suffix + ".xml", x.bytes.data(), x.bytes.size());
  }
  if (failed) std::fprintf(stderr, "fuzz-seed-writer: could not write every seed into %s\n", dir.c_str());
  return failed;
}
