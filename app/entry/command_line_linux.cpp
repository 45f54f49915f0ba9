// The show takes no options: it is configured through its settings dialog.
// --help and --version are answered, and anything else is refused with the
// usage, before any shell object is built: the Loader opens data.zip while it
// is constructed and would otherwise report a missing archive first.
//
// glibc calls the functions of .init_array with the program's arguments; the
// priority puts this one before every constructor of the program's own
// globals, so nothing exists yet that _Exit would skip.
#include <cstdlib>

#include "platform/standard_options.h"

static const ProgramDescription show = {
    "verivurid", "",
    "Plays Quib#35 Verivurid, the issue intro of Quib number thirty-five: a\n"
    "settings dialog, then a four-minute real-time show of 3D scenes and music.\n"
    "\n"
    "The show has no other options: the settings dialog chooses the display,\n"
    "the sound, the statistics box and the log. It reads data.zip from beside\n"
    "the program, else the current folder, else the copy installed with it.\n"
    "\"Create Log\" writes Core.log into the current folder. Esc or closing the\n"
    "window ends the show.\n"
    "\n"
    "Options:\n"};

__attribute__((constructor(101))) static void answerCommandLine(int argc, char** argv, char**) {
  if (argc <= 1) return;
  int exitCode = answerHelpOrVersion(argc, argv, show);
  if (exitCode < 0) exitCode = reportWrongUsage(show, argv[1]);
  std::_Exit(exitCode);
}
