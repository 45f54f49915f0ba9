// Live reload under Xvfb, in a temporary assets folder holding a loose copy
// of the bloom's last pass, the effect every frame ends with: an edit of its
// colour shows in the next frame without a restart; a broken save keeps the
// old frame and names the file and line; the next good save replaces it; the
// file's removal falls back to data.zip's copy. Pictures and meshes are
// filled again in place, without loading the show again; a rewritten
// data.zip loads the whole show and its music again at the same show time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/screen.h"
#include "fxruntime/fx.h"
#include "audio/output_methods.h"
#include "audio/sound.h"
#include "resources/loader.h"
#include "resources/mesh.h"
#include "resources/mesh_file.h"
#include "tests/sound/sound_fixtures.h"
#include "tests/preview/data_zip_copy.h"
#include "tests/support/temp_dir.h"
#include "tools/assetgen/meshes/mmf_writer.h"
#include "tools/preview/preview_session.h"

namespace {

const char* const effectItem = "shaders/bloom-final.cgfx";
const char* const originalLine = "fragColor = vec4(frame + glow * 0.7, 1.0);";
const int editedLineNumber = 21;  // of originalLine in the file

std::string sourceEffect() { return readTextFile(std::string(VV_SOURCE_DIR "/assets/data/") + effectItem); }

// The effect with its last line of colour replaced.
std::string withColourLine(const std::string& line) {
  std::string text = sourceEffect();
  size_t at = text.find(originalLine);
  if (at == std::string::npos) return "";
  return text.replace(at, std::string(originalLine).size(), line);
}

// Writes by a new file renamed over the old, as many editors save.
void save(const std::string& path, const std::string& text) {
  std::string scratch = path + ".new";
  ASSERT_TRUE(writeBinaryFile(scratch, std::vector<unsigned char>(text.begin(), text.end())));
  ASSERT_EQ(std::rename(scratch.c_str(), path.c_str()), 0);
}

struct PreviewReload : ::testing::Test {
  static constexpr int width = 320, height = 180;
  // The closing picture: its frames hold no state of frames before, so each
  // drawing of it is the same while nothing is reloaded.
  static constexpr double showTime = 238.0;
  inline static TempDir* assets = nullptr;
  inline static PreviewSession* session = nullptr;
  inline static bool opened = false;
  std::vector<unsigned char> rgba;

  static std::string effectPath() { return assets->file(std::string("data/") + effectItem); }

  static void SetUpTestSuite() {
    assets = new TempDir;
    std::string shaders = assets->file("data/shaders");
    std::string command = "mkdir -p '" + shaders + "' && cp '" VV_BIN_DIR "/data.zip' '" + assets->path + "/data.zip'";
    if (std::system(command.c_str()) != 0) return;
    save(effectPath(), sourceEffect());
    // The music as the show plays it without a device: decoded on the clock.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    screen.outputType = OutputNoSound;
    session = new PreviewSession;
    session->archivePath = assets->file("data.zip");
    opened = loader.open(session->archivePath.c_str()) == 0 && session->open(width, height, assets->path) == 0;
    if (!opened) return;
    opened = sound.init() == 0;
    if (!opened) return;
    session->start();
    session->transport.paused = true;
    session->seek(showTime);
  }
  static void TearDownTestSuite() {
    if (session) session->close();
    delete session;
    delete assets;
    session = nullptr;
    assets = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(opened) << "the preview did not open on " VV_BIN_DIR "/data.zip"; }

  // Lets the watch see the saves (inotify is quick, not synchronous) until
  // the counter reaches `expected` or a new problem is reported, then draws
  // the frame at the paused show time.
  void reloadAndDraw(int* counter, int expected) {
    const std::string earlierProblem = session->problem;
    for (int i = 0; i < 200 && *counter < expected; ++i) {
      session->reloadChanged();
      if (*counter >= expected || (!session->problem.empty() && session->problem != earlierProblem)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    session->jumped = true;
    session->drawShowFrame();
    session->renderer.read(GL_RGBA, &rgba);
  }
  const unsigned char* centre() const { return &rgba[((size_t)(height / 2) * width + width / 2) * 4]; }
  const unsigned char* pixel(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
  // Seeks, paused, and draws the frame there.
  void drawAt(double t) {
    session->seek(t);
    reloadAndDraw(&session->itemReloads, 0);
  }
};

// Near the colour: the closing picture's overlay and the beat flash are still
// drawn over the bloom's pass.
bool isColour(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40;
}

TEST_F(PreviewReload, AnEditShowsBrokenSavesKeepTheOldFrameAndRemovalFallsBack) {
  reloadAndDraw(&session->effectReloads, 0);
  std::vector<unsigned char> original = rgba;
  ASSERT_FALSE(isColour(centre(), 255, 0, 255));

  // The colour edit: the next frame shows it.
  save(effectPath(), withColourLine("fragColor = vec4(1.0, 0.0, 1.0, 1.0);"));
  reloadAndDraw(&session->effectReloads, 1);
  EXPECT_EQ(session->effectReloads, 1);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_TRUE(isColour(centre(), 255, 0, 255)) << (int)centre()[0] << " " << (int)centre()[1] << " " << (int)centre()[2];
  std::vector<unsigned char> edited = rgba;

  // A broken save: the magenta frame stays, and the message names file and line.
  save(effectPath(), withColourLine("fragColor = vec4(frame + , 1.0);"));
  reloadAndDraw(&session->effectReloads, 2);
  EXPECT_EQ(session->effectReloads, 1);
  EXPECT_EQ(session->problem.rfind(std::string(effectItem) + ":" + std::to_string(editedLineNumber) + ": ", 0), 0u)
      << session->problem;
  EXPECT_EQ(session->problem.find('\n'), std::string::npos);
  EXPECT_EQ(rgba, edited);

  // Fixed: the new colour comes back and the message goes.
  save(effectPath(), withColourLine("fragColor = vec4(0.0, 1.0, 0.0, 1.0);"));
  reloadAndDraw(&session->effectReloads, 2);
  EXPECT_EQ(session->effectReloads, 2);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_TRUE(isColour(centre(), 0, 255, 0)) << (int)centre()[0] << " " << (int)centre()[1] << " " << (int)centre()[2];

  // Removed: data.zip's copy is read again, and the frame is the first one.
  ASSERT_EQ(unlink(effectPath().c_str()), 0);
  reloadAndDraw(&session->effectReloads, 3);
  EXPECT_EQ(session->effectReloads, 3);
  EXPECT_EQ(rgba, original);
}

// data.zip with its soundtrack replaced, written as the build writes it: a
// new file renamed over the old.
bool rewriteWithTrack(const std::string& archive, const Bytes& track) {
  std::string scratch = archive + ".new";
  return copyDataZipWithItem(scratch, soundTrackPath, track.data(), track.size()) &&
         std::rename(scratch.c_str(), archive.c_str()) == 0;
}

// The whole show loads again at the same show time, the music with it: the
// sound plays the new track, and the frames read the new track's spectrum.
TEST_F(PreviewReload, RewrittenArchiveLoadsTheShowAndItsMusicAgainAtTheSameTime) {
  reloadAndDraw(&session->showReloads, 0);
  std::vector<unsigned char> before = rgba;
  const std::vector<unsigned char> originalTrack = sound.musicData;
  const size_t originalFrames = session->renderer.music.size();
  const Bytes kicks = encodeOggVorbis(kickTrack(4.0, 0.5, 44100), 2, 44100);
  ASSERT_FALSE(kicks.empty());
  int shows = session->showReloads;

  ASSERT_TRUE(rewriteWithTrack(assets->file("data.zip"), kicks));
  reloadAndDraw(&session->showReloads, shows + 1);
  EXPECT_EQ(session->showReloads, shows + 1);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_EQ(session->transport.time, showTime);
  EXPECT_TRUE(sound.ready);
  EXPECT_EQ(sound.musicData, std::vector<unsigned char>(kicks.begin(), kicks.end()));
  EXPECT_EQ(session->renderer.music.size(), (size_t)4 * 44100 * 2);

  std::string command = "cp '" VV_BIN_DIR "/data.zip' '" + assets->file("data.zip") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  reloadAndDraw(&session->showReloads, shows + 2);
  EXPECT_EQ(session->showReloads, shows + 2);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_EQ(sound.musicData, originalTrack);
  EXPECT_EQ(session->renderer.music.size(), originalFrames);
  EXPECT_EQ(session->transport.time, showTime);
  EXPECT_EQ(rgba, before);
}

// A solid picture of width x height in the colour, opaque.
std::string solidPng(const std::string& folder, int width, int height, unsigned char r, unsigned char g,
                     unsigned char b) {
  std::vector<unsigned char> rgba((size_t)width * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = 255;
  }
  std::string path = folder + "/solid.png";
  if (writePng(path, width, height, rgba) != 0) return "";
  return readTextFile(path);
}

// A picture that does not pass keeps the running show, pictures included,
// and says which item failed and why; taking it away loads data.zip's copy.
TEST_F(PreviewReload, ABrokenPictureKeepsTheShowAndItsRemovalLoadsTheArchivesCopy) {
  struct Case {
    const char* item;
    double time;        // when the item shows
    std::string bytes;  // the broken save
    const char* says;   // after "ITEM: "
  };
  const std::string flat = solidPng(assets->path, 16, 16, 255, 0, 0);
  ASSERT_FALSE(flat.empty());
  const Case cases[] = {
      {"textures/quib35verivurid.jpg", showTime, std::string(4000, 'x'), "decode failed"},
      // A flat picture where the scenes hold a cube map: it decodes, but it
      // cannot take the cube map's place.
      {"textures/sky.dds", 130.0, flat, "a cube map and a flat picture do not replace each other"},
  };
  ASSERT_EQ(std::system(("mkdir -p '" + assets->file("data/textures") + "'").c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string picture = assets->file(std::string("data/") + c.item);
    drawAt(c.time);
    std::vector<unsigned char> before = rgba;
    int items = session->itemReloads, shows = session->showReloads;
    save(picture, c.bytes);
    session->problem.clear();
    reloadAndDraw(&session->itemReloads, items + 1);
    EXPECT_EQ(session->itemReloads, items);
    EXPECT_EQ(session->problem, std::string(c.item) + ": " + c.says + "; the previous version stays");
    EXPECT_EQ(rgba, before);

    ASSERT_EQ(unlink(picture.c_str()), 0);
    reloadAndDraw(&session->itemReloads, items + 1);
    EXPECT_EQ(session->itemReloads, items + 1);
    EXPECT_EQ(session->showReloads, shows);
    EXPECT_TRUE(session->problem.empty()) << session->problem;
    EXPECT_EQ(rgba, before);
  }
  drawAt(showTime);
}

// A changed picture is filled into the texture objects that show it, while
// the show plays on: no loading of the show, the same show time, the new
// picture in the next frame, over the whole of it where the old one was
// transparent. Taking it away brings back the exact frame of data.zip's copy.
TEST_F(PreviewReload, AChangedPictureShowsInTheNextFrameWithoutLoadingTheShow) {
  struct Case {
    const char* item;
    const char* savedAs;  // under data/: the archive's letter case does not bind a loose file
    double time;
    int x, y;  // a pixel the new picture covers (the title's is transparent there)
  };
  const Case cases[] = {
      // The closing picture, over everything.
      {"textures/quib35verivurid.jpg", "textures/quib35verivurid.jpg", showTime, width / 2, height / 2},
      // The title, a word in the middle.
      {"textures/overlay-quib35_verivurid.png", "textures/Overlay-Quib35_Verivurid.PNG", 40.0, 4, 4},
  };
  const std::string blue = solidPng(assets->path, 64, 64, 0, 0, 255);
  ASSERT_FALSE(blue.empty());
  ASSERT_EQ(std::system(("mkdir -p '" + assets->file("data/textures") + "'").c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string picture = assets->file(std::string("data/") + c.savedAs);
    drawAt(c.time);
    std::vector<unsigned char> before = rgba;
    ASSERT_FALSE(isColour(pixel(c.x, c.y), 0, 0, 255));
    int items = session->itemReloads, shows = session->showReloads;

    save(picture, blue);
    reloadAndDraw(&session->itemReloads, items + 1);
    EXPECT_EQ(session->itemReloads, items + 1);
    EXPECT_EQ(session->showReloads, shows);
    EXPECT_TRUE(session->problem.empty()) << session->problem;
    EXPECT_EQ(session->transport.time, c.time);
    const unsigned char* p = pixel(c.x, c.y);
    EXPECT_TRUE(isColour(p, 0, 0, 255)) << (int)p[0] << " " << (int)p[1] << " " << (int)p[2];

    ASSERT_EQ(unlink(picture.c_str()), 0);
    reloadAndDraw(&session->itemReloads, items + 2);
    EXPECT_EQ(session->itemReloads, items + 2);
    EXPECT_EQ(rgba, before);
  }
  drawAt(showTime);
}

// The vertices a mesh's vertex buffer holds, read back: 8 floats a vertex.
std::vector<float> bufferVertices(const Mesh& mesh) {
  GLint bytes = 0;
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
  std::vector<float> floats((size_t)bytes / sizeof(float));
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)(floats.size() * sizeof(float)), floats.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return floats;
}

std::vector<Mesh*> meshesFrom(const std::string& item) {
  std::vector<Mesh*> found;
  for (Mesh* mesh = Mesh::firstLive(); mesh; mesh = mesh->nextLive)
    if (mesh->path == item) found.push_back(mesh);
  return found;
}

// A changed mesh is loaded again into every mesh made from it, arrays and
// buffers, while the show plays on. The ribbon and plate mesh, made three
// times as wide, changes the tunnel's frame; a broken save keeps that frame
// and says why; taking the file away brings back the exact frame.
TEST_F(PreviewReload, AChangedMeshIsLoadedAgainIntoEveryMeshMadeFromIt) {
  const char* const item = "objects/quib01.mmf";
  const double tunnel = 95.0;  // ribbons and a headline plate
  const std::string file = assets->file(std::string("data/") + item);
  std::vector<Mesh*> meshes = meshesFrom(item);
  ASSERT_GE(meshes.size(), 5u);  // four scenes' ribbons and the headline plate
  MmfMesh wide;
  wide.points = meshes[0]->points;
  wide.normals = meshes[0]->normals;
  wide.uvs = meshes[0]->uvs;
  wide.polygons = meshes[0]->polygons;
  for (size_t i = 0; i < wide.points.size(); i += 3) wide.points[i] *= 3.0f;
  // One more triangle, so the counts change as well as the values.
  int32_t a = wide.addVertex(0, 0, 0, 0, 0, 1, 0, 0), b = wide.addVertex(0.1f, 0, 0, 0, 0, 1, 1, 0),
          c = wide.addVertex(0, 0.1f, 0, 0, 0, 1, 0, 1);
  wide.addTriangle(a, b, c);
  std::vector<unsigned char> wideBytes = writeMmfBinary(wide);

  drawAt(tunnel);
  std::vector<unsigned char> before = rgba;
  int items = session->itemReloads, shows = session->showReloads;
  ASSERT_EQ(std::system(("mkdir -p '" + assets->file("data/objects") + "'").c_str()), 0);
  save(file, std::string(wideBytes.begin(), wideBytes.end()));
  reloadAndDraw(&session->itemReloads, items + 1);
  EXPECT_EQ(session->itemReloads, items + 1);
  EXPECT_EQ(session->showReloads, shows);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_NE(rgba, before);
  std::vector<unsigned char> widened = rgba;
  for (Mesh* mesh : meshesFrom(item)) {
    EXPECT_EQ(mesh->points, wide.points);
    EXPECT_EQ(mesh->polygons, wide.polygons);
    if (!mesh->vertexBuffer) continue;
    std::vector<float> vertices = bufferVertices(*mesh);
    ASSERT_EQ(vertices.size(), wide.vertexCount() * 8);
    EXPECT_EQ(vertices[5], wide.points[0]);  // x of the first vertex
  }

  save(file, "not a mesh");
  reloadAndDraw(&session->itemReloads, items + 2);
  EXPECT_EQ(session->itemReloads, items + 1);
  EXPECT_EQ(session->problem.rfind(std::string(item) + ": ", 0), 0u) << session->problem;
  EXPECT_EQ(rgba, widened);

  ASSERT_EQ(unlink(file.c_str()), 0);
  reloadAndDraw(&session->itemReloads, items + 2);
  EXPECT_EQ(session->itemReloads, items + 2);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  EXPECT_EQ(rgba, before);
  drawAt(showTime);
}

// An effect file that several records load (the environment cube's, in three
// scenes) is loaded again into every one of them, and the effects it replaces
// are freed: the runtime holds as many effects as before.
TEST_F(PreviewReload, AnEffectOfSeveralRecordsIsLoadedAgainIntoEveryOne) {
  const char* const item = "shaders/cube_env.cgfx";
  std::vector<ShaderEffect*> records;
  std::vector<const void*> before;
  for (ShaderEffect* record = firstLiveShaderEffect(); record; record = record->nextLive)
    if (record->path == item) {
      records.push_back(record);
      before.push_back(record->effect);
    }
  ASSERT_GE(records.size(), 3u);
  const std::string file = assets->file(std::string("data/") + item);
  int reloads = session->effectReloads;
  const int effects = fxGetEffectCount(screen.cgContext);
  save(file, readTextFile(std::string(VV_SOURCE_DIR "/assets/data/") + item));
  reloadAndDraw(&session->effectReloads, reloads + 1);
  ASSERT_EQ(session->effectReloads, reloads + 1);
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_NE(records[i]->effect, before[i]) << "record " << i;
    EXPECT_NE(records[i]->technique, nullptr) << "record " << i;
  }
  EXPECT_EQ(fxGetEffectCount(screen.cgContext), effects);
  ASSERT_EQ(unlink(file.c_str()), 0);
  reloadAndDraw(&session->effectReloads, reloads + 2);
  EXPECT_EQ(session->effectReloads, reloads + 2);
}

// The wipe's mask is made from the gradient picture's pixels: after an edit
// of the picture, a wipe frame is the frame of a show loaded afresh with it.
TEST_F(PreviewReload, AnEditedGradientWipesAsAShowLoadedWithIt) {
  const double wipe = 155.0;
  const std::string picture = assets->file("data/textures/gradient.png");
  // A ramp from left to right, where the show's gradient runs otherwise.
  const int side = 128;
  std::vector<unsigned char> ramp((size_t)side * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      unsigned char* p = &ramp[((size_t)y * side + x) * 4];
      p[0] = p[1] = p[2] = (unsigned char)(x * 255 / (side - 1));
      p[3] = 255;
    }
  const std::string scratch = assets->file("ramp.png");
  ASSERT_EQ(writePng(scratch, side, side, ramp), 0);
  ASSERT_EQ(std::system(("mkdir -p '" + assets->file("data/textures") + "'").c_str()), 0);
  drawAt(wipe);
  const std::vector<unsigned char> original = rgba;

  int items = session->itemReloads;
  save(picture, readTextFile(scratch));
  reloadAndDraw(&session->itemReloads, items + 1);
  ASSERT_EQ(session->itemReloads, items + 1);
  EXPECT_TRUE(session->problem.empty()) << session->problem;
  const std::vector<unsigned char> refilled = rgba;
  EXPECT_NE(refilled, original);

  ASSERT_EQ(session->reloadShow(false), 0) << session->problem;
  drawAt(wipe);
  EXPECT_TRUE(rgba == refilled) << "the refilled gradient's wipe differs from a fresh show's";

  ASSERT_EQ(unlink(picture.c_str()), 0);
  reloadAndDraw(&session->itemReloads, items + 2);
  EXPECT_TRUE(rgba == original);
  drawAt(showTime);
}

}  // namespace
