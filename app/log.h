// Log: the show's one diagnostic text log, "Core.log" in the current directory.
//
// Off until the user ticks "Create Log" and presses Start. Writers test
// `enabled` immediately before every statement and write straight to `stream`
// with its default formatting; most statements end with std::endl, so the file
// is complete up to the last finished statement even if the process dies.
#pragma once
#include <fstream>

class Log {
 public:
  bool enabled = false;  // the file is open and writers may write
  std::ofstream stream;  // the stream on "Core.log"

  ~Log();
  // 0 when the log is open (already or now), 1 when the file cannot be created.
  int createLogFile();
};

extern Log coreLog;
