// The show is configured through its settings dialog; its one option,
// --gles, asks for an OpenGL ES 3.0 context instead of desktop OpenGL.
// --help and --version are answered, and anything else is refused with the
// usage, before any shell object is built: the Loader opens data.zip while it
// is constructed and would otherwise report a missing archive first.
//
// glibc calls the functions of .init_array with the program's arguments; the
// priority puts this one before every constructor of the program's own
// globals, so nothing exists yet that _Exit would skip.
#include <cstdlib>
#include <cstring>

#include "app/gl_context.h"
#include "platform/standard_options.h"

static const ProgramDescription show = {
    "verivurid", "[--gles]",
    "Plays Quib#35 Verivurid, the issue intro of Quib number thirty-five: a\n"
    "settings dialog, then a four-minute real-time show of 3D scenes and music.\n"
    "\n"
    "The settings dialog chooses the display, the sound, the statistics box and\n"
    "the log. It reads data.zip from beside the program, else the current\n"
    "folder, else the copy installed with it.\n"
    "\"Create Log\" writes Core.log into the current folder. Esc or closing the\n"
    "window ends the show.\n"
    "\n"
    "Options:\n"
    "  --gles     draw through OpenGL ES 3.0 (as in a web browser) instead of\n"
    "             desktop OpenGL\n"};

__attribute__((constructor(101))) static void answerCommandLine(int argc, char** argv, char**) {
  if (argc <= 1) return;
  if (argc == 2 && std::strcmp(argv[1], "--gles") == 0) {
    glesRequested = true;
    return;
  }
  int exitCode = answerHelpOrVersion(argc, argv, show);
  if (exitCode < 0) exitCode = reportWrongUsage(show, argv[1]);
  std::_Exit(exitCode);
}
