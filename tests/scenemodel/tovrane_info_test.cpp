// tovrane-info, run as a person runs it: a summary for a good file of either
// kind, a reason and exit code 1 for a bad one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/scenemodel/legacy_archive_writer.h"
#include "tests/scenemodel/scene_sample.h"
#include "tests/support/temp_dir.h"

namespace {

// exitCode stays -1 when popen fails or the tool does not exit normally.
struct ToolRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the tool through the shell. Appending 2>&1 sends stderr into the same pipe, so messages
// from either stream show up in output. Reading runs until end of file, then pclose waits for the
// process and gives its status.
ToolRun runInfo(const std::string& arguments) {
  ToolRun run;
  const std::string command = std::string(VV_BIN_DIR) + "/tovrane-info " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // A process ended by a signal has no exit status, so -1 is kept for it.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// An ASSERT failure here returns only from this helper. The calling test then goes on and fails on
// the tool's output.
void write(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(writeBinaryFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end())));
}

// Binary is written as version 4 and XML as version 5. The format line is the only expected line
// that differs between the two.
TEST(TovraneInfo, SummarisesBothKinds) {
  TempDir dir;
  const Tovrane scene = makeRichScene();
  const struct {
    LegacyForm form;
    const char* file;
    const char* format;
  } cases[] = {
      {LegacyForm::Binary, "scene.bin", "format: binary, library version 4, 4-byte sizes\n"},
      {LegacyForm::Xml, "scene.xml", "format: XML, library version 5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    write(dir.file(c.file), writeLegacyArchive(scene, c.form, c.form == LegacyForm::Binary ? 4 : 5).bytes);
    const ToolRun run = runInfo(dir.file(c.file));
    EXPECT_EQ(0, run.exitCode) << run.output;
    // The counts come from makeRichScene. Objects have 2 surfaces each, 2 + 1 keys and 2 channels
    // per motion. Cameras have one motion key and one zoomFactor key. The floats total 6 + 0, 3 +
    // 1, 2 + 1 and 4 + 1, and the ints 6 + 3.
    for (const char* line : {c.format, "tool: Glimmerwerk Exporter 2.1\n", "version: \n",
                             "objects: 2 (surfaces 4, motion channels 4, keys 3)\n",
                             "lights: 2 (motion channels 4, keys 0)\n",
                             "cameras: 2 (motion channels 4, keys 2)\n", "materials: 2\n",
                             "shaders: 2 (samplers 4)\n", "textures: 2\n",
                             "  points: 2 arrays, 6 floats\n", "  normals: 2 arrays, 4 floats\n",
                             "  tangents: 2 arrays, 3 floats\n", "  uvs: 2 arrays, 5 floats\n",
                             "  polygons: 2 arrays, 9 ints\n"}) {
      // Uses find, so line order and extra lines in the output do not matter.
      EXPECT_NE(std::string::npos, run.output.find(line)) << line << "\n---\n" << run.output;
    }
  }
}

// Boost 1.35 built with Visual C++ and with GCC wrote version 4 in two layouts;
// a person sees the same scene either way.
TEST(TovraneInfo, BothVersion4LayoutsGiveTheSameSummary) {
  // Writes each form in both version 4 layouts and requires the two summaries to be identical
  // after the first line, which names the differing file.
  TempDir dir;
  const Tovrane scene = makeRichScene();
  for (LegacyForm form : {LegacyForm::Binary, LegacyForm::Xml}) {
    std::string summaries[2];
    const PlainClassVectors layouts[2] = {PlainClassVectors::WithoutItemVersion,
                                          PlainClassVectors::WithItemVersion};
    for (int i = 0; i < 2; ++i) {
      const std::string file = dir.file("scene" + std::to_string(i));
      write(file, writeLegacyArchive(scene, form, 4, layouts[i]).bytes);
      const ToolRun run = runInfo(file);
      EXPECT_EQ(0, run.exitCode) << run.output;
      // Everything after the "file:" line.
      summaries[i] = run.output.substr(run.output.find('\n') + 1);
    }
    // These two checks confirm the summary is real, and the equality below carries them over to
    // the second layout.
    EXPECT_NE(std::string::npos, summaries[0].find("library version 4")) << summaries[0];
    EXPECT_NE(std::string::npos, summaries[0].find("keys 3")) << summaries[0];
    EXPECT_EQ(summaries[0], summaries[1]);
  }
}

TEST(TovraneInfo, ReportsBadFilesAndUsage) {
  TempDir dir;
  std::string cut = writeLegacyArchive(makeRichScene(), LegacyForm::Xml, 4).bytes;
  // Halving the XML leaves the document unfinished, so the reader fails partway.
  cut.resize(cut.size() / 2);
  write(dir.file("cut.xml"), cut);
  write(dir.file("notes.txt"), "hello");

  // Only the start of each message is checked, because the parser's reason follows the prefix for
  // cut.xml. Usage errors exit with 2, apart from the 1 for bad files.
  const struct {
    std::string arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {dir.file("cut.xml"), 1, "cut.xml: XML scene archive: "},
      {dir.file("notes.txt"), 1, "notes.txt: not a scene archive"},
      {dir.file("missing.bin"), 1, "missing.bin: cannot open the file"},
      {"", 2, "Usage: tovrane-info FILE"},
  };
  for (const auto& c : cases) {
    const ToolRun run = runInfo(c.arguments);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments;
    EXPECT_NE(std::string::npos, run.output.find(c.message)) << run.output;
  }
}

}  // namespace
