// See standard_options.h. The texts follow the GNU conventions people know
// from their other tools: "Usage: NAME ...", "NAME (PACKAGE) VERSION".
#include "platform/standard_options.h"

#include <cstdio>
#include <cstring>

#include "platform/version.h"

const char* const programVersion = VV_VERSION_TEXT;

static const char* const packageName = VV_PRODUCT_NAME;

// Prints one line per newline-separated part of the usage, the first after "Usage: NAME", the rest
// after "   or: NAME"; a trailing newline adds no empty line, and an empty part gets no space
// after the name. Example: "FILE\n--list\n" gives "Usage: NAME FILE" and "   or: NAME --list".
static void printUsage(FILE* out, const ProgramDescription& program) {
  const char* line = program.usage;
  for (bool first = true;; first = false) {
    const char* end = std::strchr(line, '\n');
    int length = end ? (int)(end - line) : (int)std::strlen(line);
    std::fprintf(out, "%s%s%s%.*s\n", first ? "Usage: " : "   or: ", program.name, length ? " " : "", length, line);
    if (!end || !end[1]) break;
    line = end + 1;
  }
}

// Arguments are scanned in order and the first --help or --version decides; anything else, even an
// unknown option, is left to the caller, which gets -1.
int answerHelpOrVersion(int argc, char** argv, const ProgramDescription& program) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      printUsage(stdout, program);
      std::fputs(program.about, stdout);
      std::printf("  --help     display this help and exit\n"
                  "  --version  output version information and exit\n");
      std::fflush(stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version")) {
      std::printf("%s (%s) %s\n", program.name, packageName, programVersion);
      std::fflush(stdout);
      return 0;
    }
  }
  return -1;
}

int reportWrongUsage(const ProgramDescription& program, const char* argument) {
  if (argument) std::fprintf(stderr, "%s: unknown option '%s'\n", program.name, argument);
  printUsage(stderr, program);
  std::fflush(stderr);
  return 2;
}
