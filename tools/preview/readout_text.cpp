// The readout's lines. The timeline rows are named as the schedule names them.
#include "tools/preview/readout_text.h"

#include <cmath>
#include <cstdio>

#include "demo/show_schedule.h"
#include "demo/timeline.h"
#include "tools/preview/transport.h"

namespace {
// Indexed by transition kind; kind 0, no transition, names nothing.
const char* const transitionNames[] = {"",         "fade from black", "fade to black", "fade from white", "fade to white",
                                       "cross-fade", "cross-fade",      "wipe",          "wipe"};

const char* transitionName(int32_t kind) {
  // Kinds outside the table get an empty name instead of reading past it.
  return kind > 0 && kind < (int32_t)(sizeof transitionNames / sizeof transitionNames[0]) ? transitionNames[kind] : "";
}
}  // namespace

std::string formatShowTime(double seconds) {
  if (seconds < 0) seconds = 0;
  // The 1e-6 ms nudge keeps a product like 1000.9999999 from flooring a millisecond short. For
  // example, 65.25 gives 65250, "1:05.250".
  long ms = (long)std::floor(seconds * 1000.0 + 1e-6);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%03ld", ms / 60000, (ms / 1000) % 60, ms % 1000);
  return text;
}

std::string sectionText(double seconds) {
  // Compared in single precision, as the Demo compares show time with its rows.
  const float t = (float)seconds;
  std::string names, transition;
  // Every row covering t adds its name, in table order, joined by " + ".
  for (int i = 0; i < showSceneCount; ++i) {
    const ScheduleRow& row = showScenes[i];
    if (!(row.start <= t && t < row.end)) continue;
    if (!names.empty()) names += " + ";
    names += showSceneNames[i];
    // A cross-fade or wipe is named once, by its outgoing row.
    float into = -1, length = 0;
    int32_t kind = 0;
    if (row.inKind != TransitionNone && row.inKind != MixIn && row.inKind != WipeIn && t < row.start + row.inDuration)
      into = t - row.start, length = row.inDuration, kind = row.inKind;
    // Checked after the incoming side, so a row both fading in and out at t reports its fade out.
    if (row.outKind != TransitionNone && row.end - row.outDuration <= t)
      into = t - (row.end - row.outDuration), length = row.outDuration, kind = row.outKind;
    // Only the first transition found is shown.
    if (kind == 0 || !transition.empty()) continue;
    char text[96];
    std::snprintf(text, sizeof text, ", %s %.2f of %.2f s", transitionName(kind), into, length);
    transition = text;
  }
  // No row covers t.
  if (names.empty()) return "after the show";
  return names + transition;
}

std::string transportText(const Transport& transport) {
  std::string text = transport.paused ? "paused" : "playing";
  // A range once both ends are marked; only A after the first L.
  if (transport.loopSet())
    text += ", loop " + formatShowTime(transport.loopA) + " - " + formatShowTime(transport.loopB);
  else if (transport.loopA >= 0)
    text += ", loop from " + formatShowTime(transport.loopA);
  return text;
}
