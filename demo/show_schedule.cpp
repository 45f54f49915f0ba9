// The show's schedules, in show seconds (single-precision: 77.52 is stored as
// 77.519997). The intro fades in from black and flashes out to white, the
// tunnel flashes in, the tunnel and the greetings cross-fade, the greetings
// wipe into the end logo, which fades to black; the closing picture then shows
// over the black screen until 244 s.
#include "demo/show_schedule.h"

#include <algorithm>

#include "demo/timeline.h"

const ScheduleRow showScenes[showSceneCount] = {
    {nullptr, 0.0f, 77.52f, FadeFromBlack, 3.0f, FadeToWhite, 0.3f},       // intro
    {nullptr, 77.52f, 110.7f, FadeFromWhite, 0.3f, MixOut, 4.0f},          // tunnel
    {nullptr, 106.7f, 156.0f, MixIn, 4.0f, WipeOut, 2.0f},                 // greetings
    {nullptr, 154.0f, 232.0f, WipeIn, 2.0f, FadeToBlack, 1.0f},            // end logo
    {nullptr, 232.0f, 244.0f, TransitionNone, 0.0f, TransitionNone, 0.0f}, // black screen
};

const char* const showSceneNames[showSceneCount] = {"intro", "tunnel", "greetings", "end logo", "closing picture"};

const ScheduleRow showOverlays[showOverlayCount] = {
    {"textures/overlay-vop_and_quib.png", 15.6f, 26.3f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-present.png", 26.3f, 31.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-quib35_verivurid.png", 31.0f, 46.5f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-credits_orvinde.png", 46.0f, 55.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-credits_kestrum.png", 47.0f, 56.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-credits_drusko.png", 48.0f, 57.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-credits_tinwe.png", 49.0f, 58.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-verivurid.png", 77.52f, 108.7f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-interviews.png", 108.7f, 124.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-behind_the_scene_1.png", 124.0f, 139.4f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-behind_the_scene_2.png", 139.4f, 155.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-party_coverages.png", 155.0f, 170.8f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-reviews.png", 170.8f, 186.0f, 1, 1.0f, 2, 1.0f},
    {"textures/overlay-section-behind_the_scene_1.png", 186.0f, 201.8f, 1, 1.0f, 2, 1.0f},
    {"textures/quib35verivurid.jpg", 232.0f, 244.0f, 1, 1.0f, 2, 2.0f},
};

const ScheduleRow showHeadlines[showHeadlineCount] = {
    {"textures/head_text_01.png", 77.52f, 93.4f, 1, 0.8f, 4, 0.8f},
    {"textures/head_text_02.png", 92.6f, 107.7f, 3, 0.8f, 2, 0.8f},
    {"textures/head_text_03.png", 110.7f, 124.1f, 1, 0.4f, 4, 0.8f},
    {"textures/head_text_04.png", 123.3f, 139.4f, 3, 0.8f, 2, 0.8f},
    {"textures/head_text_05.png", 139.4f, 155.0f, 1, 0.8f, 2, 0.8f},
    {"textures/head_text_06.png", 155.0f, 170.9f, 1, 0.8f, 2, 0.8f},
    {"textures/head_text_07.png", 170.9f, 185.9f, 1, 0.8f, 2, 0.8f},
    {"textures/head_text_08.png", 185.9f, 201.0f, 1, 0.8f, 2, 0.8f},
    {"textures/head_text_09.png", 201.0f, 216.8f, 1, 0.8f, 2, 0.8f},
};

namespace {
void addRowBoundaries(const ScheduleRow* rows, int count, std::vector<double>* times) {
  for (int i = 0; i < count; ++i) {
    const ScheduleRow& r = rows[i];
    times->push_back(r.start);
    times->push_back(r.end);
    if (r.inKind != TransitionNone && r.inDuration > 0) times->push_back(r.start + r.inDuration);
    if (r.outKind != TransitionNone && r.outDuration > 0) times->push_back(r.end - r.outDuration);
  }
}
}  // namespace

std::vector<double> showBoundaries() {
  std::vector<double> times;
  addRowBoundaries(showScenes, showSceneCount, &times);
  addRowBoundaries(showOverlays, showOverlayCount, &times);
  addRowBoundaries(showHeadlines, showHeadlineCount, &times);
  std::sort(times.begin(), times.end());
  // Sums of single-precision times can miss a time of the tables by a
  // float's width (123.3 as a plate's start and as another's fade end): those
  // are one boundary, or Page Down would stop twice at the same moment.
  const double sameTime = 1e-3;
  times.erase(std::unique(times.begin(), times.end(), [&](double a, double b) { return b - a < sameTime; }),
              times.end());
  return times;
}

std::vector<ShowSection> showSections(float showEnd) {
  std::vector<ShowSection> sections;
  for (int i = 0; i < showSceneCount; ++i) {
    const ScheduleRow& row = showScenes[i];
    const bool composedIn = row.inKind == MixIn || row.inKind == WipeIn;
    const bool composedOut = row.outKind == MixOut || row.outKind == WipeOut;
    const float alone = composedOut ? row.end - row.outDuration : row.end;
    sections.push_back({showSceneNames[i], composedIn ? row.start + row.inDuration : row.start, alone});
    if (composedOut) sections.push_back({row.outKind == MixOut ? "cross-fade" : "wipe", alone, row.end});
  }
  const float last = showScenes[showSceneCount - 1].end;
  if (last < showEnd) sections.push_back({"black, flash only", last, showEnd});
  return sections;
}
