// The effect parser without GL: what a file turns into, and what broken,
// truncated, hostile and huge files turn into (a compile error naming a line,
// never a crash or a hang).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>

#include "tests/effects/fx_test_util.h"

namespace {

// Parser tests need no GL, only the effect context and the recording handler.
struct ParserTest : ::testing::Test {
  FxContext* context = nullptr;
  HandlerRecord record;
  void SetUp() override {
    context = fxCreateContext();
    ASSERT_NE(context, nullptr);
    fxSetErrorHandler(context, recordingHandler, &record);
  }
  void TearDown() override { fxDestroyContext(context); }
};

// A source that must fail, the line its listing must name, and a piece of text the listing must
// contain.
struct BadSource {
  const char* what;
  std::string source;
  int line;
  const char* message;  // a piece of the listing
};

// A 300-character name, over the parser's name limit.
std::string longName() { return "float " + std::string(300, 'x') + ";"; }

std::string manyTechniques() {
  std::string text;
  for (int i = 0; i < 257; i++) text += "technique t" + std::to_string(i) + " { pass { } }\n";
  return text;
}

TEST_F(ParserTest, BrokenSourcesGiveACompileErrorWithTheirLine) {
  const BadSource cases[] = {
      {"empty", "", 1, "no technique"},
      {"garbage word", "\n\nfoo bar baz", 3, "unknown declaration 'foo'"},
      {"unterminated pass", "float a = 1.0;\n\ntechnique T {\n  pass {\n    DepthMask = true;\n", 4,
       "unterminated pass"},
      {"unterminated technique", "technique T {\n  pass { }\n", 1, "unterminated technique 'T'"},
      {"unterminated program", "float a;\nvertex_program v {\n  void main() {\n", 2, "unterminated vertex_program 'v'"},
      {"brace in a comment does not close a program", "fragment_program f {\n // }\n", 1, "unterminated"},
      {"unterminated comment", "float a;\n/* open\n\n", 2, "unterminated comment"},
      {"unknown state", "technique T {\n  pass {\n    Sparkle = true;\n  }\n}\n", 3, "unknown render state 'Sparkle'"},
      {"unknown state value", fixtureText("syntax_error.cgfx"), 8, "'Sideways' is not a value of BlendFunc"},
      {"too few values", "technique T { pass {\n BlendFunc = int2(One); } }", 2, "BlendFunc takes 2 values"},
      {"malformed number", "float x = 1.0.0;", 1, "malformed number"},
      {"number out of float range", "\nfloat x = 1e99;", 2, "malformed number"},
      {"vector with too few numbers", "float3 c = float3(1, 2);\n", 1, "takes 3 values"},
      {"duplicate parameter", "float a;\nfloat a;\n", 2, "declared twice"},
      {"pass names an undeclared program", "technique T {\n pass {\n  FragmentProgram = nowhere;\n }\n}", 3,
       "no fragment_program named 'nowhere'"},
      {"vertex slot given a fragment program", "fragment_program f { }\ntechnique T { pass {\n VertexProgram = f; } }",
       3, "no vertex_program named 'f'"},
      {"stray bytes", std::string("float a;\n\x01\xff", 11), 2, "unexpected byte"},
      {"overlong name", longName(), 1, "name longer than"},
      {"technique without a pass", "technique T { }", 1, "has no pass"},
      {"unknown sampler state", "sampler2D s = sampler_state {\n Anisotropy = 4;\n};", 2, "unknown sampler state"},
      {"mipmap magnification", "sampler2D s = sampler_state { MagFilter = LinearMipMapLinear; };", 1,
       "MagFilter takes Nearest or Linear"},
      {"sampler given a number", "sampler2D s = 3;", 1, "sampler_state"},
      {"missing semicolon", "float a = 1\nfloat b;", 2, "expected ';'"},
      {"too many techniques", manyTechniques(), 257, "more than 256 techniques"},
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the single-report check sees only this source.
    record.errors.clear();
    EXPECT_EQ(fxCreateEffect(context, c.source.c_str(), nullptr), nullptr);
    std::string listing = fxGetLastListing(context);
    // Each listing entry has the form "line N: error:".
    EXPECT_NE(listing.find("line " + std::to_string(c.line) + ": error:"), std::string::npos) << listing;
    EXPECT_NE(listing.find(c.message), std::string::npos) << listing;
    ASSERT_EQ(record.errors.size(), 1u);
    EXPECT_EQ(record.errors[0], FX_COMPILER_ERROR);
    int error = 0;
    // The last error's text and its code are both checked.
    EXPECT_STREQ(fxGetLastErrorString(&error), "The compile returned an error.");
    EXPECT_EQ(error, FX_COMPILER_ERROR);
  }
}

// Every cut of a good file either parses or names a line inside the text.
TEST_F(ParserTest, EveryTruncationOfAGoodFileIsHandled) {
  std::string text = fixtureText("pass_states.cgfx");
  ASSERT_FALSE(text.empty());
  // The line count is the number of newlines plus one: the highest line a listing may name.
  int lines = 1;
  for (char c : text) lines += c == '\n';
  int parsed = 0;
  // cut runs up to and including text.size(), so the whole file is tried as well. Cut 0 is the
  // empty source.
  for (size_t cut = 0; cut <= text.size(); cut++) {
    std::string prefix = text.substr(0, cut);
    FxEffect* effect = fxCreateEffect(context, prefix.c_str(), nullptr);
    if (effect) {
      parsed++;
      continue;
    }
    std::string listing = fxGetLastListing(context);
    // The listing must start with "line "; atoi then reads the number that follows.
    ASSERT_EQ(listing.compare(0, 5, "line "), 0) << "cut at " << cut << ": " << listing;
    int line = std::atoi(listing.c_str() + 5);
    EXPECT_GE(line, 1);
    EXPECT_LE(line, lines);
  }
  // Only the whole file (and the whole file less its closing line ends) parse.
  EXPECT_GE(parsed, 1);
  EXPECT_LE(parsed, 3);
}

// Random damage to a good file, with a fixed seed so a failure repeats.
TEST_F(ParserTest, DamagedBytesNeverCrash) {
  std::string text = fixtureText("textured_scale.cgfx");
  // The fixed seed yields the same 3000 damaged files on every run.
  std::mt19937 random(20081019);
  for (int round = 0; round < 3000; round++) {
    std::string damaged = text;
    // One to four edits per round.
    int edits = 1 + (int)(random() % 4);
    for (int e = 0; e < edits; e++) {
      // After each edit, an empty result is replaced by "x", which keeps this modulo's divisor
      // above zero.
      size_t at = random() % damaged.size();
      switch (random() % 3) {
        case 0:
          // Any byte from 1 to 255, never 0, so c_str still ends where the string does.
          damaged[at] = (char)(1 + random() % 255);
          break;
        case 1:
          // Removes 1 to 8 bytes; erase stops at the end of the string.
          damaged.erase(at, 1 + random() % 8);
          break;
        default:
          // Inserts one of the 11 characters listed.
          damaged.insert(at, 1, "{}();=,<>\"#"[random() % 11]);
          break;
      }
      if (damaged.empty()) damaged = "x";
    }
    FxEffect* effect = fxCreateEffect(context, damaged.c_str(), nullptr);
    if (!effect) {
      // A refused file must still give a listing that starts with a line number.
      ASSERT_EQ(std::string(fxGetLastListing(context)).compare(0, 5, "line "), 0);
    }
  }
}

TEST_F(ParserTest, OversizedSourceIsRefusedWithoutReadingIt) {
  std::string huge((16u << 20) + 1, ' ');
  EXPECT_EQ(fxCreateEffect(context, huge.c_str(), nullptr), nullptr);
  EXPECT_NE(std::string(fxGetLastListing(context)).find("line 1: error: the effect source is larger"),
            std::string::npos);
}

// A long but legal file: a comment of 15 MiB and a runaway list of
// parameters stop at their limits quickly.
TEST_F(ParserTest, LargeInputsStayBounded) {
  // 15 MiB of comment plus a technique, under the size refused above, so the file parses.
  std::string comment = "/*" + std::string(15u << 20, 'a') + "*/\ntechnique T { pass { } }\n";
  EXPECT_NE(fxCreateEffect(context, comment.c_str(), nullptr), nullptr);
  std::string parameters;
  for (int i = 0; i < 5000; i++) parameters += "float p" + std::to_string(i) + ";\n";
  EXPECT_EQ(fxCreateEffect(context, parameters.c_str(), nullptr), nullptr);
  EXPECT_NE(std::string(fxGetLastListing(context)).find("line 1025: error: more than 1024 parameters"),
            std::string::npos);
}

TEST_F(ParserTest, TechniquesComeInFileOrderWithTheirPasses) {
  // Middle has a stray ';' after its closing brace, and it still parses without error.
  const char* source =
      "technique Rich { pass a { DepthMask = false; } pass b { } }\n"
      "technique Middle { pass { } };\n"
      "technique Plain { pass { } }\n";
  FxEffect* effect = fxCreateEffect(context, source, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(fxGetError(), FX_NO_ERROR);
  std::vector<std::string> names;
  for (FxTechnique* t = fxGetFirstTechnique(effect); t; t = fxGetNextTechnique(t))
    names.push_back(fxGetTechniqueName(t));
  EXPECT_EQ(names, (std::vector<std::string>{"Rich", "Middle", "Plain"}));
  FxPass* first = fxGetFirstPass(fxGetFirstTechnique(effect));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(fxGetNextPass(first), nullptr);
  // Rich has exactly two passes, a and b.
  EXPECT_EQ(fxGetNextPass(fxGetNextPass(first)), nullptr);
}

TEST_F(ParserTest, ParametersKeepTheirInitialValues) {
  const char* source =
      "float a = -2.5;\n"
      "float3 camPos : POSITION = float3(1, 2.5f, -3e1);\n"
      "float4 tint = {0.25, 0.5, 0.75, 1};\n"
      "float4x4 world;\n"
      "technique T { pass { } }\n";
  FxEffect* effect = fxCreateEffect(context, source, nullptr);
  ASSERT_NE(effect, nullptr) << fxGetLastListing(context);
  struct Expected {
    const char* name;
    std::vector<float> values;
  } expected[] = {
      {"a", {-2.5f}},
      {"camPos", {1, 2.5f, -30}},
      {"tint", {0.25f, 0.5f, 0.75f, 1}},
      {"world", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    float values[16];
    FxParameter* parameter = fxGetNamedEffectParameter(effect, e.name);
    ASSERT_NE(parameter, nullptr);
    // The return value is how many floats the type holds, 1, 3, 4 or 16, whatever the buffer size.
    ASSERT_EQ(fxGetParameterValue(parameter, values, 16), (int)e.values.size());
    EXPECT_EQ(std::vector<float>(values, values + e.values.size()), e.values);
  }
}

TEST_F(ParserTest, UnknownParameterNameReachesTheHandlerAndGivesNull) {
  FxEffect* effect = fxCreateEffect(context, fixtureText("textured_scale.cgfx").c_str(), nullptr);
  ASSERT_NE(effect, nullptr);
  record.errors.clear();
  EXPECT_NE(fxGetNamedEffectParameter(effect, "factor"), nullptr);
  EXPECT_EQ(fxGetNamedEffectParameter(effect, "Factor"), nullptr);  // names keep their case
  // Only the miss is reported, together with the context it came from.
  ASSERT_EQ(record.errors, std::vector<int>{FX_UNKNOWN_PARAMETER_NAME_ERROR});
  EXPECT_EQ(record.contexts[0], context);
  EXPECT_EQ(fxGetError(), FX_UNKNOWN_PARAMETER_NAME_ERROR);
  EXPECT_EQ(fxGetError(), FX_NO_ERROR);  // reading clears it
  // The draw goes on with the null handle: recorded, and no second report.
  fxSetParameter1f(nullptr, 1.0f);
  fxSetupSampler(nullptr, 7);
  // Null handles set the error code but do not call the handler, so record still holds one entry.
  EXPECT_EQ(record.errors.size(), 1u);
  EXPECT_EQ(fxGetError(), FX_INVALID_PARAM_HANDLE_ERROR);
}

TEST_F(ParserTest, SettersWriteWhatTheTypeHolds) {
  FxEffect* effect = fxCreateEffect(
      context, "float f; float3 v = float3(7, 8, 9); sampler2D s; float4x4 m;\ntechnique T { pass { } }", nullptr);
  ASSERT_NE(effect, nullptr);
  FxParameter* f = fxGetNamedEffectParameter(effect, "f");
  FxParameter* v = fxGetNamedEffectParameter(effect, "v");
  float values[16];
  // Three floats set on a float write only the first one.
  fxSetParameter3f(f, 4, 5, 6);
  fxGetParameterValue(f, values, 16);
  EXPECT_EQ(values[0], 4);
  // One float set on a float3 changes x and keeps 8 and 9 from the initializer.
  fxSetParameter1f(v, 1);
  fxGetParameterValue(v, values, 16);
  EXPECT_EQ(std::vector<float>(values, values + 3), (std::vector<float>{1, 8, 9}));
  EXPECT_TRUE(record.errors.empty());
  // Wrong kinds are refused through the handler and change nothing.
  fxSetupSampler(f, 3);
  fxSetParameter1f(fxGetNamedEffectParameter(effect, "s"), 1);
  fxSetParameter1f(fxGetNamedEffectParameter(effect, "m"), 5);
  fxSetStateMatrixParameter(v, FX_MODELVIEW_MATRIX, FX_MATRIX_IDENTITY);
  // Four refused calls give four type errors, each reported through the handler.
  EXPECT_EQ(record.errors, std::vector<int>(4, FX_PARAMETER_TYPE_ERROR));
  fxGetParameterValue(fxGetNamedEffectParameter(effect, "m"), values, 16);
  // m is still the identity: m[0] remains 1 after the refused set of 5.
  EXPECT_EQ(values[0], 1);
}

TEST(FxErrors, EveryCodeHasItsOwnText) {
  std::set<std::string> texts;
  // Codes 0 to FX_ERROR_COUNT - 1 must give distinct texts; codes outside that range on either
  // side give the fallback text.
  for (int code = 0; code < FX_ERROR_COUNT; code++) texts.insert(fxGetErrorString(code));
  EXPECT_EQ(texts.size(), (size_t)FX_ERROR_COUNT);
  EXPECT_STREQ(fxGetErrorString(-1), "Unknown error.");
  EXPECT_STREQ(fxGetErrorString(FX_ERROR_COUNT), "Unknown error.");
}

TEST(FxErrors, NullHandlesAreRecordedNotFollowed) {
  // fxGetError is not tied to a context, so it is read first to clear any code an earlier test
  // left.
  fxGetError();
  EXPECT_EQ(fxCreateEffect(nullptr, "technique T { pass { } }", nullptr), nullptr);
  EXPECT_EQ(fxGetError(), FX_INVALID_CONTEXT_HANDLE_ERROR);
  EXPECT_EQ(fxGetFirstTechnique(nullptr), nullptr);
  EXPECT_EQ(fxGetError(), FX_INVALID_EFFECT_HANDLE_ERROR);
  EXPECT_FALSE(fxValidateTechnique(nullptr));
  EXPECT_EQ(fxGetError(), FX_INVALID_TECHNIQUE_HANDLE_ERROR);
  fxSetPassState(nullptr);
  // Two null passes in a row leave one invalid-pass code to read.
  fxResetPassState(nullptr);
  EXPECT_EQ(fxGetError(), FX_INVALID_PASS_HANDLE_ERROR);
  EXPECT_EQ(fxGetNamedEffectParameter(nullptr, "x"), nullptr);
  EXPECT_EQ(fxGetError(), FX_INVALID_EFFECT_HANDLE_ERROR);
}

}  // namespace
