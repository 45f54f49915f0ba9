// verivurid-render refuses to draw what would not be the show's frames: the
// show plays on without a picture or a layer effect that did not load, and
// without music it cannot decode, but a render of it would record frames the
// show never shows. Each damaged archive is the built data.zip with one item
// taken out or replaced; each refusal is exit code 1 and one line on stderr.
// The show's own refusals (an effect or mesh that does not load) are here too,
// as the renderer reports them: the line of the show's box.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>

#include "tests/release/tool_run.h"
#include "tests/support/temp_dir.h"

namespace {

// A copy of the built data.zip at `path` without `item`, or with `item`'s
// bytes replaced by `replacement` when it is not empty.
bool damagedCopy(const std::string& path, const char* item, const std::string& replacement) {
  std::vector<unsigned char> bytes = readBinaryFile(std::string(VV_BIN_DIR) + "/data.zip");
  if (bytes.empty() || !writeBinaryFile(path, bytes)) return false;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), 0, &error);
  if (!archive) return false;
  zip_int64_t index = zip_name_locate(archive, item, 0);
  bool changed = false;
  if (index >= 0 && replacement.empty()) {
    changed = zip_delete(archive, (zip_uint64_t)index) == 0;
  } else if (index >= 0) {
    zip_source_t* source = zip_source_buffer(archive, replacement.data(), replacement.size(), 0);
    changed = source && zip_file_replace(archive, (zip_uint64_t)index, source, 0) == 0;
    if (source && !changed) zip_source_free(source);
  }
  if (!changed) {
    zip_discard(archive);
    return false;
  }
  return zip_close(archive) == 0;
}

}  // namespace

TEST(RenderRefusals, EachDamageEndsTheRenderWithExitOneAndOneLine) {
  struct Case {
    const char* item;
    std::string replacement;  // empty: the item is taken out
    const char* line;
  } cases[] = {
      {"textures/overlay-present.png", "", "verivurid-render: 1 overlay and 0 headline pictures did not load"},
      {"textures/head_text_05.png", "", "verivurid-render: 0 overlay and 1 headline pictures did not load"},
      {"shaders/post-overlay-mixer.cgfx", "", "verivurid-render: the effects of the overlay or headline layer did not load"},
      {"shaders/headline.cgfx", "", "verivurid-render: the effects of the overlay or headline layer did not load"},
      {"music/kestrum_-_soundtrack.ogg", "OggS, but not a Vorbis stream",
       "verivurid-render: the soundtrack music/kestrum_-_soundtrack.ogg cannot be read or decoded"},
      // What the show itself gives up on: the line of its "Demo::init" box
      // names the item and the step.
      {"shaders/bloom-final.cgfx",
       "fragment_program f { void main() { float refused = vec2(1.0); } }\n"
       "technique t { pass { FragmentProgram = f; } }\n",
       "Demo::init: shaders/bloom-final.cgfx: compile failed."},
      {"shaders/bloom-final.cgfx", "technique { pass", "Demo::init: shaders/bloom-final.cgfx: parse failed."},
      {"shaders/bloom-gaussH.cgfx", "", "Demo::init: shaders/bloom-gaussH.cgfx: read failed."},
      {"objects/cube_env100out.mmf", "not a mesh", "Demo::init: objects/cube_env100out.mmf: parse failed."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_TRUE(damagedCopy(dir.file("data.zip"), c.item, c.replacement)) << c.item;
    // A copy of the tool beside the damaged archive, as the built one would
    // read the data.zip beside it.
    ToolRun run = runInBinDir("cp '" VV_BIN_DIR "/verivurid-render' '" + dir.path + "/' && cd '" + dir.path +
                              "' && ./verivurid-render --size 64x36 --out '" + dir.path + "' --time 100");
    EXPECT_EQ(run.exitCode, 1) << c.item << "\n" << run.err;
    EXPECT_EQ(run.err, std::string(c.line) + "\n") << c.item;
    EXPECT_FALSE(fileExists(dir.file("frame_0100000.png"))) << c.item;
  }
}
