// PreviewSession: one preview, its window, transport, readout and music, as
// the program runs it and the tests drive it (without key events or a
// sound device).
//
// Each turn of `step` reads the wall clock, plays the transport on, and draws
// the frame at its show time: while playing, every turn; while paused, only
// when something changed. A jump of the show time (a seek, a step, the loop's
// return) first rebuilds the scenes' state by the render tool's replay, from
// its snapshot at most a second before the new time, and moves the music.
#pragma once
#include <cstdint>
#include <string>

#include "platform/counter.h"

#include "tools/preview/asset_watch.h"
#include "tools/preview/readout.h"
#include "tools/preview/transport.h"
#include "tools/render/offline_renderer.h"

class PreviewSession {
 public:
  OfflineRenderer renderer;
  Transport transport;
  Readout readout;
  bool jumped = true;    // the show time jumped since the last frame: replay before drawing it
  bool redraw = true;    // the frame must be drawn again though the time stands (paused)
  bool showReadout = true;
  double frameMilliseconds = 0;  // drawing, readout and swap of the last frame (a replay before it not counted)
  std::string problem;   // the last reload failure, shown until the next good load
  int64_t lastTicks = 0;
  double ticksPerSecond = 0;
  // The wall clock the transport plays on: null for the platform counter the
  // music follows; tests hand in a scripted one.
  const CounterSource* clock = nullptr;
  AssetWatch watch;          // with --assets: the loose files and data.zip
  std::string archivePath;   // the data.zip the Loader opened (set before open, or found as the show finds it)
  int effectReloads = 0, itemReloads = 0, showReloads = 0;  // for the tests: loads done since open

  // The show loaded into a shown window of the size. 0 on success; 1 with
  // the reason on stderr.
  int open(int width, int height, const std::string& assetsFolder);
  // At 0, playing, the music from there.
  void start();
  // A key of the transport; the music follows.
  void press(TransportKey key, bool shift);
  // Moves to show time t (clamped), as a seek key does.
  void seek(double t);
  // One turn: wall time, transport, the frame when one is due, the music fed.
  void step();
  // After a jump: the scenes' state rebuilt for the transport's time, and the
  // music moved there when playing. Nothing otherwise.
  void catchUp();
  // The frame at the transport's time into the back buffer (caught up first
  // after a jump), without the readout or a swap.
  void drawShowFrame();
  // Loads again what the watch reports changed, keeping the show time: an
  // effect, a picture or a mesh into everything made from it, while the show
  // plays on; anything else, and a rewritten data.zip, as the whole show. A
  // broken version keeps the previous one and sets `problem`.
  void reloadChanged();
  // The texture objects of the picture item filled again, and what the Demo
  // derives from them derived again; 0 on success, 1 with `problem` set.
  int reloadPicture(const std::string& item);
  // Every mesh loaded from the item loaded again; 0, or 1 with `problem` set.
  int reloadMeshItem(const std::string& item);
  // `problem` set to the item and what failed, and its line on stderr.
  void reportItemProblem(const std::string& item, const char* what);
  // The records of the effect file `path` loaded again; 0 on success (or when
  // no record uses it), 1 with `problem` set and its line on stderr.
  int reloadEffect(const std::string& path);
  // The whole show loaded again (the archive opened again first when asked,
  // and then the music read from it again), at the same show time. 0 on
  // success.
  int reloadShow(bool reopenArchive);
  // One run of the fixed clock through the whole show, right after loading,
  // so that every later jump replays from a snapshot at most a second back.
  void keepSnapshots();
  // The clock's reading.
  int64_t counterNow() const;
  // The readout's lines for now.
  void updateReadout();
  void close();
};
