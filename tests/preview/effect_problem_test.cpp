// The one line shown for a broken effect, from listings of the kinds the
// effect runtime writes (its parser's, and Mesa's GLSL compiler's under the
// runtime's header).
#include <gtest/gtest.h>

#include "tools/preview/effect_problem.h"

namespace {

TEST(PreviewEffectProblem, FileLineAndMessageOnOneLine) {
  const struct {
    const char* listing;
    const char* expected;
  } cases[] = {
      {"line 12: error: expected ';' but found '}'\n", "shaders/a.cgfx:12: error: expected ';' but found '}'"},
      {"fragment_program 'bloomFinal' (from line 17):\n0:23(30): error: syntax error, unexpected ','\n",
       "shaders/a.cgfx:23: error: syntax error, unexpected ','"},
      {"technique 't': no OpenGL 2.0 context is current\n", "shaders/a.cgfx: technique 't': no OpenGL 2.0 context is current"},
      {"", "shaders/a.cgfx: did not load (no technique validated)"},
  };
  for (const auto& c : cases) EXPECT_EQ(effectProblem("shaders/a.cgfx", c.listing), c.expected) << c.listing;
  std::string longListing = "line 3: " + std::string(500, 'x') + "\nline 4: more\n";
  std::string line = effectProblem("shaders/a.cgfx", longListing);
  EXPECT_LE(line.size(), 200u);
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
