// The show's fixed schedules: the five timeline rows, the fifteen overlays and
// the nine headline plates, in the order Demo::init adds them.
#pragma once
#include <cstdint>
#include <vector>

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
// What each timeline row is called wherever the tools name it (the preview's
// readout, the sections below).
extern const char* const showSceneNames[showSceneCount];

// A stretch of the show with one thing for the compositing to do: a timeline
// row alone, or the cross-fade or wipe from one row into the next, in show
// order; after the last row, the black frames with the beat flash only, up to
// `showEnd`. The render tool's benchmark and contact sheet and the preview's
// benchmark report by them.
struct ShowSection {
  const char* name;
  float start, end;  // show seconds
};
std::vector<ShowSection> showSections(float showEnd);

// Every show time at which the schedules change what a frame shows: the start
// and end of each timeline row, overlay and headline plate, and where each
// one's in- and out-transition (fade, cross-fade, wipe) ends and begins.
// Sorted, without repeats. The preview's Page Up and Page Down jump between
// them; the frame tests look for pops around them.
std::vector<double> showBoundaries();
