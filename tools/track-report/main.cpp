// track-report: analyses the soundtrack as the show will hear it.
//
//   track-report --track data.zip|file.ogg --out DIR
//
// Takes the Ogg Vorbis file (from the archive, through the show's Loader, or
// a plain file), decodes it with the show's decoder, samples the spectrum the
// scenes read at 60 frames per second and writes into DIR:
//   soundtrack-report.md         loudness, peaks, beat-band crossings of 0.28
//                                and 0.3, the simulated camera cuts of the
//                                greetings and end logo against the composed
//                                hits, flash opacity over time
//   soundtrack-spectrogram.png   spectrogram with the beat band and the flash
//   soundtrack-bands.csv         time, element 1, element 2 per frame
// Exit code 0 when written, 1 when the track cannot be read or decoded.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/vorbis_decode.h"
#include "platform/standard_options.h"
#include "resources/loader.h"
#include "tools/assetgen/music/loudness.h"
#include "tools/assetgen/music/score.h"
#include "tools/track-report/report.h"

static const char* trackPath = "music/kestrum_-_soundtrack.ogg";

static bool readTrack(const std::string& path, std::vector<unsigned char>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "PK\x03\x04", 4) == 0) {
    if (loader.open(path.c_str()) != 0) return false;
    uint32_t size = loader.fileSize(trackPath);
    if (size == 0) return false;
    bytes->assign(size, 0);
    char* buffer = (char*)bytes->data();
    return loader.extractFile(trackPath, &buffer) == 0;
  }
  return true;
}

static const ProgramDescription trackReport = {
    "track-report", "--track data.zip|FILE.ogg --out DIR",
    "Analyses the soundtrack as the show hears it, through the show's own decoder\n"
    "and spectrum, and writes soundtrack-report.md, soundtrack-spectrogram.png\n"
    "and soundtrack-bands.csv into DIR.\n"
    "\n"
    "Options:\n"
    "  --track FILE   data.zip (the track inside it) or an Ogg Vorbis file\n"
    "  --out DIR      where the report goes (default: the current folder)\n"};

int main(int argc, char** argv) {
  int answered = answerHelpOrVersion(argc, argv, trackReport);
  if (answered >= 0) return answered;
  std::string track, outDir = ".";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--track") && i + 1 < argc) track = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outDir = argv[++i];
    else return reportWrongUsage(trackReport, argv[i]);
  }
  std::vector<unsigned char> ogg;
  if (track.empty() || !readTrack(track, &ogg)) {
    std::fprintf(stderr, "track-report: cannot read %s from %s\n", trackPath, track.c_str());
    return 1;
  }
  std::vector<float> pcm;
  TrackFacts facts;
  if (decodeVorbis(ogg.data(), ogg.size(), &pcm, &facts.channels, &facts.rate) != 0 || facts.channels != 2) {
    std::fprintf(stderr, "track-report: %s is not a stereo Ogg Vorbis track\n", track.c_str());
    return 1;
  }
  const int64_t frames = (int64_t)pcm.size() / 2;
  facts.seconds = (double)frames / facts.rate;
  facts.loudness = music::integratedLoudness(pcm.data(), frames, facts.rate);
  facts.samplePeak = music::samplePeak(pcm.data(), frames);
  facts.truePeak = music::truePeak(pcm.data(), frames);
  for (int64_t i = 0; i < frames; ++i) {
    facts.dcLeft += pcm[(size_t)i * 2];
    facts.dcRight += pcm[(size_t)i * 2 + 1];
    if (i > 0) {
      for (int c = 0; c < 2; ++c) {
        float step = std::fabs(pcm[(size_t)i * 2 + c] - pcm[(size_t)(i - 1) * 2 + c]);
        if (step > facts.largestStep) {
          facts.largestStep = step;
          facts.largestStepTime = (double)i / facts.rate;
        }
      }
    }
  }
  facts.dcLeft /= (double)frames;
  facts.dcRight /= (double)frames;

  BandTrace trace = traceBands(pcm, facts.rate, 60.0);
  std::vector<double> hits;
  for (int64_t frame : music::composeSoundtrack().cutHits) hits.push_back((double)frame / 44100.0);

  std::string text = reportText(facts, trace, hits);
  std::ofstream(outDir + "/soundtrack-report.md") << text;
  std::ofstream csv(outDir + "/soundtrack-bands.csv");
  csv << "time,element1,element2\n";
  for (size_t i = 0; i < trace.band1.size(); ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", trace.timeOf(i), trace.band1[i], trace.band2[i]);
    csv << line;
  }
  if (writeSpectrogram(outDir + "/soundtrack-spectrogram.png", pcm, facts.rate, trace) != 0) {
    std::fprintf(stderr, "track-report: cannot write the spectrogram\n");
    return 1;
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}
