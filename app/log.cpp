// The log file. Plain line feeds: the show writes the same bytes on every
// platform. A failed creation leaves the log off for the whole run.
#include "app/log.h"

#include "platform/message_box.h"
#include "platform/text.h"

Log::~Log() {
  if (enabled) stream.close();
}

int Log::createLogFile() {
  if (enabled) return 0;
  stream.open(pathFromUtf8("Core.log"), std::ios::out | std::ios::trunc);
  if (!stream.is_open() || stream.fail()) {
    showMessageBox("Error creating log file", "Log", MessageIconError);
    return 1;
  }
  enabled = true;
  stream << "log created." << std::endl;
  return 0;
}
