// Every GLSL program of the show's effects, against the Khronos reference
// compiler. Mesa's compiler lets through what stricter vendor drivers refuse
// (implicit int-to-float conversions, extensions used without #extension), so
// a program that llvmpipe draws proves little. Each pass of every technique,
// fallbacks included, is handed to glslangValidator exactly as the runtime
// hands it to the driver (fxGetPassProgramText: the same #version line, the
// same prelude and uniforms in front, the same #line), its stages linked
// together, in every dialect: GLSL ES 3.00 (what a browser's WebGL 2 gets) and
// desktop GLSL 1.20 (or 1.30 where a pass needs integers), the desktop one
// both reading the fixed pipeline's inputs and reading the layer's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gpu/shader_dialect.h"
#include "tests/effects/fx_test_util.h"

namespace {

const std::string dataZip = std::string(VV_BIN_DIR) + "/data.zip";

struct EffectFile {
  std::string name;
  std::string text;
};

// Every effect file the show loads, as data.zip holds them.
const char* const showEffectFiles[] = {
    "shaders/bloom-bright_pass.cgfx", "shaders/bloom-final.cgfx",        "shaders/bloom-gaussH.cgfx",
    "shaders/bloom-gaussV.cgfx",      "shaders/cube_env.cgfx",           "shaders/glass_render.cgfx",
    "shaders/greets_render.cgfx",     "shaders/headline.cgfx",           "shaders/particle-white.cgfx",
    "shaders/post-mixer.cgfx",        "shaders/post-overlay-fader.cgfx", "shaders/post-overlay-mixer.cgfx",
    "shaders/post-overlay.cgfx",      "shaders/post-wipe-over.cgfx",     "shaders/post-wipe.cgfx",
    "shaders/rings_render.cgfx",      "shaders/text_plane.cgfx",         "shaders/the_red_thing.cgfx",
};

// The .cgfx items of data.zip, in the archive's order; an item that cannot be
// read whole is named in `unread`, so it fails the test instead of going
// unchecked.
std::vector<EffectFile> effectFilesOfTheShow(std::vector<std::string>* unread) {
  std::vector<EffectFile> files;
  int error = 0;
  zip_t* archive = zip_open(dataZip.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    unread->push_back(dataZip + " (zip error " + std::to_string(error) + ")");
    return files;
  }
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, (zip_uint64_t)i, 0, &stat) != 0) {
      unread->push_back("item " + std::to_string(i) + " (no entry)");
      continue;
    }
    std::string name = stat.name;
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".cgfx") != 0) continue;
    std::string text(stat.size, '\0');
    zip_int64_t read = -1;
    if (zip_file_t* file = zip_fopen_index(archive, (zip_uint64_t)i, 0)) {
      read = zip_fread(file, &text[0], stat.size);
      zip_fclose(file);
    }
    if (read == (zip_int64_t)stat.size)
      files.push_back({name, text});
    else
      unread->push_back(name);
  }
  zip_close(archive);
  return files;
}

// glslangValidator's exit code and everything it printed.
int runValidator(const std::vector<std::string>& files, std::string* output) {
  std::string command = "glslangValidator -l";
  for (const std::string& file : files) command += " '" + file + "'";
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) output->append(chunk, got);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GlslReference, EveryProgramOfEveryTechniquePassesTheReferenceCompiler) {
  ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
      << "glslangValidator (Debian package glslang-tools) is not installed";
  std::vector<std::string> unread;
  std::vector<EffectFile> files = effectFilesOfTheShow(&unread);
  EXPECT_TRUE(unread.empty()) << "could not read " << ::testing::PrintToString(unread);
  std::vector<std::string> names, expected(std::begin(showEffectFiles), std::end(showEffectFiles));
  for (const EffectFile& file : files) names.push_back(file.name);
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names, expected) << "the effect files checked are not those of " << dataZip;

  TempDir dir;
  int checkedPasses = 0;
  struct Dialect {
    const char* name;
    GpuShaderDialect dialect;
    bool fixedInputs;
  };
  const Dialect dialects[] = {{"GLSL ES 3.00", GPU_GLSL_ES_300, false},
                              {"desktop GLSL, fixed-pipeline inputs", GPU_GLSL_120, true},
                              {"desktop GLSL, the layer's inputs", GPU_GLSL_120, false}};
  const bool fixedInputsBefore = gpuDesktopFixedInputs;
  for (const Dialect& dialect : dialects)
  for (const EffectFile& file : files) {
    gpuForceShaderDialect(dialect.dialect);
    gpuDesktopFixedInputs = dialect.fixedInputs;
    FxContext* context = fxCreateContext();
    ASSERT_NE(context, nullptr);
    FxEffect* effect = fxCreateEffect(context, file.text.c_str(), nullptr);
    ASSERT_NE(effect, nullptr) << file.name << ": " << fxGetLastListing(context);
    const int passesBefore = checkedPasses;
    int technique = 0;
    for (FxTechnique* t = fxGetFirstTechnique(effect); t; t = fxGetNextTechnique(t), ++technique) {
      int pass = 0;
      for (FxPass* p = fxGetFirstPass(t); p; p = fxGetNextPass(p), ++pass) {
        // glslangValidator tells the stage by the file's extension.
        std::vector<std::string> stages;
        for (GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
          const char* text = fxGetPassProgramText(p, stage);
          if (!text) continue;
          std::string path = dir.file(std::to_string(checkedPasses) + "-" + fxGetPassProgramName(p, stage) +
                                      (stage == GL_VERTEX_SHADER ? ".vert" : ".frag"));
          std::ofstream(path, std::ios::binary) << text;
          stages.push_back(path);
        }
        if (stages.empty()) continue;  // fixed-function pass
        std::string output;
        int status = runValidator(stages, &output);
        EXPECT_EQ(status, 0) << dialect.name << ": " << file.name << ", technique '" << fxGetTechniqueName(t)
                             << "', pass " << pass + 1 << ":\n"
                             << output;
        checkedPasses++;
      }
    }
    fxDestroyContext(context);
    EXPECT_GT(checkedPasses, passesBefore) << dialect.name << ": " << file.name << ": no program was checked";
  }
  gpuForceShaderDialect(-1);
  gpuDesktopFixedInputs = fixedInputsBefore;
}

}  // namespace
