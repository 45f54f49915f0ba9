/*
 * Runs a tool through the shell from VV_BIN_DIR, with stdout and stderr sent to separate files in
 * a temporary folder and read back, plus the line-count and file-existence checks the tests apply.
 */
#include "tests/release/tool_run.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/temp_dir.h"

ToolRun runInBinDir(const std::string& command) {
  TempDir streams;
  std::string line = "cd '" VV_BIN_DIR "' && " + command + " >'" + streams.file("out") + "' 2>'" +
                     streams.file("err") + "'";
  int status = std::system(line.c_str());
  ToolRun run;
  // A tool killed by a signal gives -1, so no expected exit code can match.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readTextFile(streams.file("out"));
  run.err = readTextFile(streams.file("err"));
  return run;
}

int lineCount(const std::string& text) { return (int)std::count(text.begin(), text.end(), '\n'); }

bool fileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}
