// The one record of what ended the loading, and its one report.
#include "resources/load_failure.h"

#include <cstdio>
#include <string>

#include "platform/message_box.h"

LoadFailure lastLoadFailure;

void noteLoadFailure(const char* item, const char* step) {
  // snprintf cuts an over-long item to fit, still null-terminated; a null item is stored as empty.
  std::snprintf(lastLoadFailure.item, sizeof lastLoadFailure.item, "%s", item ? item : "");
  lastLoadFailure.step = step;
  lastLoadFailure.reported = false;
}

void noteReportedLoadFailure(const char* item, const char* step) {
  noteLoadFailure(item, step);
  // Set after the call, which clears the flag.
  lastLoadFailure.reported = true;
}

void reportLoadFailure(const char* caption) {
  if (lastLoadFailure.reported) return;
  std::string text = "Loading failed.";
  // Item "mesh.bin" with step "read" gives "mesh.bin: read failed."
  if (lastLoadFailure.step) text = std::string(lastLoadFailure.item) + ": " + lastLoadFailure.step + " failed.";
  showMessageBox(text.c_str(), caption, MessageIconError);
}
