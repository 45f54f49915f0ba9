// The schedule's boundaries. A fade or transition of a row runs from its start
// for inDuration and back from its end for outDuration, whatever its kind, so
// the same four times come out of the timeline, overlay and headline rows.
#include "tools/preview/schedule_boundaries.h"

void addRowBoundaries(const ScheduleRow* rows, int count, std::vector<double>* times) {
  for (int i = 0; i < count; ++i) {
    const ScheduleRow& row = rows[i];
    times->push_back(row.start);
    times->push_back(row.end);
    if (row.inKind != 0 && row.inDuration > 0) times->push_back(row.start + row.inDuration);
    if (row.outKind != 0 && row.outDuration > 0) times->push_back(row.end - row.outDuration);
  }
}

std::vector<double> showBoundaries() {
  std::vector<double> times;
  addRowBoundaries(showScenes, showSceneCount, &times);
  addRowBoundaries(showOverlays, showOverlayCount, &times);
  addRowBoundaries(showHeadlines, showHeadlineCount, &times);
  return times;
}
