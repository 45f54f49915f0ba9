// The show's fixed schedules: the five timeline rows, the fifteen overlays and
// the nine headline plates, in the order Demo::init adds them.
#pragma once
#include <cstdint>

struct ScheduleRow {
  const char* path;  // picture of an overlay or headline row; null for timeline rows
  float start, end;
  int32_t inKind;
  float inDuration;
  int32_t outKind;
  float outDuration;
};

static const int showSceneCount = 5;
static const int showOverlayCount = 15;
static const int showHeadlineCount = 9;
extern const ScheduleRow showScenes[showSceneCount];
extern const ScheduleRow showOverlays[showOverlayCount];
extern const ScheduleRow showHeadlines[showHeadlineCount];
