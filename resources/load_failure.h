// What failed when loading fails: the item and the step.
//
// The loaders stay silent (their log lines are off by default) and return 1;
// the show gives up in one place, after Demo::init, and that place names the
// failure once in a box. So each loader notes here the item and the step it
// stopped at; a later failure replaces an earlier one, since the last one is
// what ended the loading. Noting costs a copy into a fixed buffer.
#pragma once

struct LoadFailure {
  char item[260] = {};         // the archive path, cut to fit
  const char* step = nullptr;  // "read", "parse", "compile", ...; null while nothing failed
  bool reported = false;       // a box of its own already named it ("decompressing file error")
};

extern LoadFailure lastLoadFailure;

void noteLoadFailure(const char* item, const char* step);
// For a failure whose own box has already been shown.
void noteReportedLoadFailure(const char* item, const char* step);

// The box of the place that gives up, with the error icon, under its caption
// (for example "Demo::init"): "ITEM: STEP failed." or, when no loader noted
// anything, "Loading failed."; nothing when the failure's own box was shown.
void reportLoadFailure(const char* caption);
