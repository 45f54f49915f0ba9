// Effect loading from an archive with the show's runtime context: the
// technique choice and the exact log records for each outcome.
#include "resources/shader_effect.h"

#include <gtest/gtest.h>

#include <string>

#include "app/cg_setup.h"
#include "app/log.h"
#include "app/screen.h"
#include "resources/loader.h"
#include "tests/effects/fx_test_util.h"
#include "tests/effects/zip_fixture.h"
#include "tests/support/gl_test_context.h"

namespace {

// Both techniques share one program that assigns a name it never declares, so neither technique
// can validate. The text is inline, not a fixture file, and the test further down expects both
// techniques to be logged as skipped before the final "no valid technique" record.
const char* const allInvalid =
    "fragment_program broken { void main() { gl_FragColor = nothing; } }\n"
    "technique One { pass { FragmentProgram = broken; } }\n"
    "technique Two { pass { FragmentProgram = broken; } }\n";

// loader, screen and coreLog are shared objects, not members of the fixture, so TearDown has to
// undo everything SetUp switches on. Otherwise the CgSetup test, which asserts the log is off,
// would see this fixture's state.
struct LoadShaderTest : ::testing::Test {
  GlTestContext gl;
  TempDir dir;
  void SetUp() override {
    ASSERT_TRUE(gl.create(32, 32));
    std::string archive = dir.file("effects.zip");
    // Each item covers one outcome: a fallback technique, two valid techniques, a compile error,
    // no valid technique, a text with no final newline, and a zero-length item.
    ASSERT_TRUE(writeZipFixture(archive, {
                                             {"shaders/rich_and_plain.cgfx", fixtureText("rich_and_plain.cgfx")},
                                             {"shaders/two_valid.cgfx", fixtureText("two_valid.cgfx")},
                                             {"shaders/syntax_error.cgfx", fixtureText("syntax_error.cgfx")},
                                             {"shaders/all_invalid.cgfx", allInvalid},
                                             {"shaders/no_line_end.cgfx", "technique Bare { pass { } }"},
                                             {"shaders/empty.cgfx", ""},
                                         }));
    // The archive is opened first and the context is created into screen.cgContext, which
    // loadShader reads; with that pointer null the load fails, as a later test shows. The log is
    // opened last, so only the loads are recorded.
    ASSERT_EQ(loader.open(archive.c_str()), 0);
    ASSERT_EQ(createCgContext(&screen.cgContext), 0);
    coreLog.stream.open(dir.file("Core.log"));
    coreLog.enabled = true;
  }
  void TearDown() override {
    destroyCgContext(&screen.cgContext);
    // destroyCgContext also sets the pointer to null.
    EXPECT_EQ(screen.cgContext, nullptr);
    // The log is disabled before its stream is closed, which leaves coreLog.enabled false for
    // tests run later.
    coreLog.enabled = false;
    coreLog.stream.close();
  }
  // Flushing first makes the file hold every record written so far. Tests note its size before a
  // load and take the substring after it, so they see only that load's records.
  std::string log() {
    coreLog.stream.flush();
    return readTextFile(dir.file("Core.log"));
  }
};

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST_F(LoadShaderTest, FirstTechniqueThatValidatesIsChosen) {
  struct Case {
    const char* path;
    const char* chosen;
    std::vector<std::string> skipped;
  } cases[] = {
      {"shaders/rich_and_plain.cgfx", "Plain", {"Rich"}},
      {"shaders/two_valid.cgfx", "First", {}},
      {"shaders/no_line_end.cgfx", "Bare", {}},  // the loader supplies the terminating zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ShaderEffect shader;
    shader.path = c.path;
    // Records from earlier cases stay in the file; everything before this offset is ignored.
    size_t before = log().size();
    EXPECT_EQ(loadShader(loader, shader), 0);
    ASSERT_NE(shader.effect, nullptr);
    ASSERT_NE(shader.technique, nullptr);
    EXPECT_STREQ(fxGetTechniqueName(shader.technique), c.chosen);
    std::string written = log().substr(before);
    // rfind at position 0 returns 0 only when the text starts with the prefix, so this is a
    // starts-with check.
    EXPECT_EQ(written.rfind(std::string("load shader: ") + c.path + " .. ", 0), 0u) << written;
    EXPECT_TRUE(contains(written, "ok\n")) << written;
    std::string expectedEnd;
    for (const std::string& name : c.skipped) expectedEnd += "technique " + name + " did not validate, skipping.\n";
    expectedEnd += std::string("using technique ") + c.chosen + "\n";
    // With nothing skipped, the records must end exactly with the "using technique" line. When a
    // technique is skipped, the handler's "cg error" record comes between the lines, so only
    // containment is checked.
    if (c.skipped.empty()) {
      EXPECT_EQ(written.substr(written.size() - expectedEnd.size()), expectedEnd) << written;
    } else {
      // The runtime's handler adds why the first did not validate.
      EXPECT_TRUE(contains(written, "cg error: The compile returned an error.\n")) << written;
      EXPECT_TRUE(contains(written, expectedEnd)) << written;
    }
    // "situation" records appear only when the effect itself cannot be created, as in the tests
    // below.
    EXPECT_FALSE(contains(written, "situation")) << written;
  }
}

TEST_F(LoadShaderTest, SyntaxErrorLogsTheCompilerRecordAndFails) {
  ShaderEffect shader;
  shader.path = "shaders/syntax_error.cgfx";
  EXPECT_EQ(loadShader(loader, shader), 1);
  EXPECT_EQ(shader.effect, nullptr);
  EXPECT_EQ(shader.technique, nullptr);
  std::string written = log();
  const std::string listing = "line 8: error: 'Sideways' is not a value of BlendFunc";
  // The handler's record follows straight after the loader's "ok", and the compiler's listing
  // comes next.
  EXPECT_TRUE(contains(written, "ok\ncg error: The compile returned an error.\n" + listing + "\n")) << written;
  EXPECT_TRUE(contains(
      written, "\nsituation: creating effect error: The compile returned an error. cg compiler output: " + listing +
                   "\n\nno valid technique \n"))
      << written;
}

// The effect stays created even though no technique is chosen, and the load still returns 1.
TEST_F(LoadShaderTest, NoValidTechniqueKeepsTheEffect) {
  ShaderEffect shader;
  shader.path = "shaders/all_invalid.cgfx";
  EXPECT_EQ(loadShader(loader, shader), 1);
  EXPECT_NE(shader.effect, nullptr);
  EXPECT_EQ(shader.technique, nullptr);
  std::string written = log();
  EXPECT_TRUE(contains(written, "technique One did not validate, skipping.\n"));
  EXPECT_TRUE(contains(written, "technique Two did not validate, skipping.\nno valid technique \n")) << written;
}

TEST_F(LoadShaderTest, MissingOrEmptyItemFailsWithoutTouchingTheRuntime) {
  for (const char* path : {"shaders/missing.cgfx", "shaders/empty.cgfx"}) {
    SCOPED_TRACE(path);
    // These sentinels are never dereferenced; they only show that loadShader leaves both fields
    // untouched when there is nothing to compile.
    FxEffect* effectBefore = reinterpret_cast<FxEffect*>(0x1);
    FxTechnique* techniqueBefore = reinterpret_cast<FxTechnique*>(0x2);
    ShaderEffect shader;
    shader.path = path;
    shader.effect = effectBefore;
    shader.technique = techniqueBefore;
    size_t before = log().size();
    EXPECT_EQ(loadShader(loader, shader), 1);
    EXPECT_EQ(shader.effect, effectBefore);
    EXPECT_EQ(shader.technique, techniqueBefore);
    std::string written = log().substr(before);
    EXPECT_EQ(written.rfind(std::string("load shader: ") + path + " .. ", 0), 0u) << written;
    // A missing item and an empty item produce the same " error, file size 0" ending, and the
    // effect runtime is never reached.
    const std::string end = " error, file size 0\n";
    // Without this check, a shorter log would make the subtraction below wrap around, and substr
    // would throw.
    ASSERT_GE(written.size(), end.size());
    EXPECT_EQ(written.substr(written.size() - end.size()), end) << written;
    EXPECT_FALSE(contains(written, "cg error")) << written;
  }
}

// The other form of the record: an error that is not the compiler's.
TEST_F(LoadShaderTest, WithoutAContextTheRecordHasItsShortForm) {
  // The pointer is put back right after the load, so TearDown destroys the real context. The
  // expected short record has no compiler-output part.
  FxContext* saved = screen.cgContext;
  screen.cgContext = nullptr;
  ShaderEffect shader;
  shader.path = "shaders/two_valid.cgfx";
  EXPECT_EQ(loadShader(loader, shader), 1);
  screen.cgContext = saved;
  EXPECT_TRUE(contains(log(), "ok\n\nsituation: creating effecterror: Invalid context handle.\nno valid technique \n"))
      << log();
}

TEST_F(LoadShaderTest, RuntimeErrorsAtDrawTimeReachTheLog) {
  ShaderEffect shader;
  shader.path = "shaders/two_valid.cgfx";
  ASSERT_EQ(loadShader(loader, shader), 0);
  EXPECT_EQ(fxGetNamedEffectParameter(shader.effect, "samMissing"), nullptr);
  // An error raised after a successful load still goes through the context's handler and lands
  // right after the technique record.
  EXPECT_TRUE(contains(log(), "using technique First\ncg error: The effect has no parameter of that name.\n")) << log();
}

TEST(CgSetup, LogStaysQuietWhenOff) {
  // This test uses no fixture, so the log must already be off after the fixture tests' TearDown.
  ASSERT_FALSE(coreLog.enabled);
  FxContext* context = nullptr;
  ASSERT_EQ(createCgContext(&context), 0);
  ASSERT_NE(context, nullptr);
  // The stream open but the log off (as when --log is not given): nothing
  // reaches the file. Switched on, the same error does.
  TempDir dir;
  coreLog.stream.open(dir.file("Core.log"));
  // onCgError is called directly with null data. Only coreLog.enabled decides whether anything is
  // written.
  onCgError(context, FX_COMPILER_ERROR, nullptr);
  coreLog.stream.flush();
  EXPECT_EQ(readTextFile(dir.file("Core.log")), "");
  coreLog.enabled = true;
  onCgError(context, FX_COMPILER_ERROR, nullptr);
  coreLog.enabled = false;
  coreLog.stream.close();
  EXPECT_TRUE(contains(readTextFile(dir.file("Core.log")), "cg error: ")) << "the file would have shown a record";
  destroyCgContext(&context);
  EXPECT_EQ(context, nullptr);
  // After the first call the pointer is null, and the second call must accept it.
  destroyCgContext(&context);  // twice is harmless, as shutdown after a partial init needs
}

}  // namespace
