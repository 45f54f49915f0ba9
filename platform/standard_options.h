// --help and --version, answered the same way by the show and every tool.
//
// A program describes itself once (name, usage lines, what it does); these
// calls print the usual texts. --help and --version go to stdout with exit
// code 0; wrong usage prints the usage on stderr with exit code 2. Only stdio
// is used, so the show can answer before its shell objects are built.
#pragma once

struct ProgramDescription {
  const char* name;   // "verivurid-render"
  const char* usage;  // what follows the program's name on a usage line; more lines may follow
  // The body of --help: what the program does, ending with its options (one
  // per line, indented two spaces); --help and --version follow.
  const char* about;
};

// The release's version, the same for the show and its tools.
extern const char* const programVersion;

// When an argument is --help or --version, prints the answer and returns 0,
// the exit code; otherwise returns -1 and prints nothing.
int answerHelpOrVersion(int argc, char** argv, const ProgramDescription& program);

// "NAME: unknown option 'ARG'" (when argument is not null) and the usage on
// stderr. Returns 2, the exit code.
int reportWrongUsage(const ProgramDescription& program, const char* argument);
