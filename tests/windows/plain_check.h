// The Windows test programs' reporting: plain programs without a test
// framework, run under Wine. Every difference prints one "FAIL: ..." line;
// the program's exit code says whether there was any.
#pragma once
#include <string>

// Prints "FAIL: what" at once (a later crash keeps the line) and counts it.
// Safe from any thread.
void fail(const std::string& what);

// Prints "NAME: all checks passed" when nothing failed; the exit code: 0 when
// nothing failed, 1 otherwise.
int finishChecks(const char* name);
