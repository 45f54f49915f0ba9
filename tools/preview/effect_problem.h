// The one line the preview shows for an effect file that did not load again:
// "FILE:LINE: message" from the effect runtime's listing, whose parser says
// "line N: error: ..." and whose GLSL compiler (Mesa) says "0:N(C): error: ..."
// under a header naming the program; "FILE: message" when no line is named.
#pragma once
#include <string>

std::string effectProblem(const std::string& path, const std::string& listing);
