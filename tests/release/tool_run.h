// Running the built tools as a person runs them, from the folder that holds
// data.zip, with stdout and stderr kept apart.
#pragma once
#include <string>

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs `command` (a shell command line) in VV_BIN_DIR.
ToolRun runInBinDir(const std::string& command);
// Counts the lines of a text.
int lineCount(const std::string& text);
bool fileExists(const std::string& path);
