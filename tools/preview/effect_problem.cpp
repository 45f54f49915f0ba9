// See effect_problem.h. The first line of the listing that names a line wins;
// the text is squeezed onto one line and kept short enough for the readout.
#include "tools/preview/effect_problem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
const size_t maxLength = 200;

// The line number a listing line names, and where its message starts; false
// when it names none.
bool namedLine(const std::string& text, long* line, size_t* message) {
  int used = 0;
  long n = 0;
  if (std::sscanf(text.c_str(), "line %ld: %n", &n, &used) == 1 && used > 0) {
    *line = n, *message = (size_t)used;
    return true;
  }
  long column = 0;
  int source = 0;
  if (std::sscanf(text.c_str(), "%d:%ld(%ld): %n", &source, &n, &column, &used) == 3 && used > 0) {
    *line = n, *message = (size_t)used;
    return true;
  }
  return false;
}

std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > maxLength) text = text.substr(0, maxLength - 3) + "...";
  return text;
}
}  // namespace

std::string effectProblem(const std::string& path, const std::string& listing) {
  std::istringstream lines(listing);
  std::string text, first;
  while (std::getline(lines, text)) {
    long line = 0;
    size_t message = 0;
    if (namedLine(text, &line, &message)) return oneLine(path + ":" + std::to_string(line) + ": " + text.substr(message));
    if (first.empty() && text.find_first_not_of(" \t\r") != std::string::npos) first = text;
  }
  return oneLine(path + ": " + (first.empty() ? std::string("did not load (no technique validated)") : first));
}
