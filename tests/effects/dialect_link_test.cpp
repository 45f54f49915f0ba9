// Every pass of every effect of the show links on the contexts the show draws
// with: Mesa's desktop compatibility context (the desktop dialect, reading the
// fixed pipeline's inputs as the draws feed them today and reading the
// layer's attributes and matrices) and its OpenGL ES 3.0 context (the web's
// dialect). And an effect that assigns a state ES 3.0 lacks is refused on ES
// with the file and the state named.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "app/cg_setup.h"
#include "app/log.h"
#include "app/screen.h"
#include "gpu/shader_dialect.h"
#include "resources/load_failure.h"
#include "resources/loader.h"
#include "resources/shader_effect.h"
#include "tests/effects/fx_test_util.h"
#include "tests/effects/zip_fixture.h"
#include "tests/support/gl_test_context.h"

namespace {

const std::string dataZip = std::string(VV_BIN_DIR) + "/data.zip";

std::vector<std::pair<std::string, std::string>> showEffects() {
  std::vector<std::pair<std::string, std::string>> files;
  int error = 0;
  zip_t* archive = zip_open(dataZip.c_str(), ZIP_RDONLY, &error);
  if (!archive) return files;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, (zip_uint64_t)i, 0, &stat) != 0) continue;
    std::string name = stat.name;
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".cgfx") != 0) continue;
    std::string text(stat.size, '\0');
    if (zip_file_t* file = zip_fopen_index(archive, (zip_uint64_t)i, 0)) {
      if (zip_fread(file, &text[0], stat.size) == (zip_int64_t)stat.size) files.push_back({name, text});
      zip_fclose(file);
    }
  }
  zip_close(archive);
  return files;
}

// Validates every technique of every effect: each must link here, its
// fallbacks too, since another GPU may need them.
void expectEveryTechniqueLinks(const char* where) {
  auto files = showEffects();
  ASSERT_EQ(files.size(), 18u) << dataZip;
  for (const auto& file : files) {
    FxContext* context = fxCreateContext();
    FxEffect* effect = fxCreateEffect(context, file.second.c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << where << ": " << file.first << ": " << fxGetLastListing(context);
    for (FxTechnique* t = fxGetFirstTechnique(effect); t; t = fxGetNextTechnique(t))
      EXPECT_TRUE(fxValidateTechnique(t)) << where << ": " << file.first << ", technique '" << fxGetTechniqueName(t)
                                          << "':\n"
                                          << fxGetLastListing(context);
    fxDestroyContext(context);
  }
  EXPECT_EQ(GL_NO_ERROR, glGetError()) << where;
}

TEST(DialectLink, EveryPassLinksOnTheDesktopContext) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(32, 32));
  const bool before = gpuDesktopFixedInputs;
  for (bool fixedInputs : {true, false}) {
    gpuDesktopFixedInputs = fixedInputs;
    expectEveryTechniqueLinks(fixedInputs ? "desktop, fixed-pipeline inputs" : "desktop, the layer's inputs");
  }
  gpuDesktopFixedInputs = before;
}

TEST(DialectLink, EveryPassLinksOnTheEsContext) {
  GlTestContext gl;
  ASSERT_TRUE(gl.createEs(32, 32)) << "Mesa offers OpenGL ES 3.0 under Xvfb";
  ASSERT_EQ(GPU_GLSL_ES_300, gpuShaderDialect());
  expectEveryTechniqueLinks("OpenGL ES 3.0");
}

struct EsRefusalTest : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    std::string archive = dir.file("effects.zip");
    ASSERT_TRUE(writeZipFixture(archive, {{"shaders/es_lacks.cgfx", fixtureText("es_lacks.cgfx")}}));
    ASSERT_EQ(loader.open(archive.c_str()), 0);
    ASSERT_EQ(createCgContext(&screen.cgContext), 0);
    lastLoadFailure = LoadFailure();
  }
  void TearDown() override {
    destroyCgContext(&screen.cgContext);
    gpuForceShaderDialect(-1);
  }
};

// The refusal needs no GL: it happens when the file is read.
TEST_F(EsRefusalTest, AStateEsLacksIsRefusedWithTheFileAndTheStateNamed) {
  gpuForceShaderDialect(GPU_GLSL_ES_300);
  ShaderEffect shader;
  shader.path = "shaders/es_lacks.cgfx";
  EXPECT_EQ(1, loadShader(loader, shader));
  EXPECT_EQ(nullptr, shader.effect);
  EXPECT_STREQ("shaders/es_lacks.cgfx", lastLoadFailure.item);
  ASSERT_NE(nullptr, lastLoadFailure.step);
  EXPECT_STREQ("load on OpenGL ES 3.0, which has no alpha test (AlphaTestEnable) on line 8,", lastLoadFailure.step);
}

TEST_F(EsRefusalTest, TheSameFileLoadsOnDesktop) {
  GlTestContext gl;
  ASSERT_TRUE(gl.create(32, 32));
  ShaderEffect shader;
  shader.path = "shaders/es_lacks.cgfx";
  EXPECT_EQ(0, loadShader(loader, shader));
  unloadShader(shader);
}

}  // namespace
