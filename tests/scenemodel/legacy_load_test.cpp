// Archives in the forms of the Boost 1.33 to 1.40 era (library versions 3, 4
// and 5; binary from a 32-bit build, and XML) load into the scene model with
// every member intact.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "resources/scenemodel/scene_loading.h"
#include "tests/scenemodel/legacy_archive_writer.h"
#include "tests/scenemodel/scene_sample.h"

namespace {

struct LegacyCase {
  const char* name;
  LegacyForm form;
  unsigned libraryVersion;
  PlainClassVectors plainClassVectors;
};

// Test titles show the case's name, not the bytes of the record.
void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }

// Version 4 in both layouts of vectors of Key, Surface and Material: Boost 1.35
// built with Visual C++ (without item_version) and with GCC (with it).
const PlainClassVectors kWithout = PlainClassVectors::WithoutItemVersion;
const PlainClassVectors kWith = PlainClassVectors::WithItemVersion;
const LegacyCase kLegacyCases[] = {
    {"Binary3", LegacyForm::Binary, 3, kWithout},    {"Binary4", LegacyForm::Binary, 4, kWithout},
    {"Binary4Gcc", LegacyForm::Binary, 4, kWith},    {"Binary5", LegacyForm::Binary, 5, kWithout},
    {"Xml3", LegacyForm::Xml, 3, kWithout},          {"Xml4", LegacyForm::Xml, 4, kWithout},
    {"Xml4Gcc", LegacyForm::Xml, 4, kWith},          {"Xml5", LegacyForm::Xml, 5, kWithout},
};

class LegacyLoad : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyLoad, EveryMemberArrives) {
  const LegacyCase& c = GetParam();
  const Tovrane expected = makeRichScene();
  std::istringstream in(writeLegacyArchive(expected, c.form, c.libraryVersion, c.plainClassVectors).bytes);

  std::unique_ptr<Tovrane> scene;
  std::string error;
  SceneArchiveFacts facts;
  ASSERT_EQ(0, loadScene(in, scene, error, &facts)) << error;
  ASSERT_NE(nullptr, scene);
  EXPECT_EQ(c.libraryVersion, facts.libraryVersion);
  EXPECT_EQ(c.form == LegacyForm::Binary ? SceneArchiveBinary : SceneArchiveXml, facts.kind);
  if (c.form == LegacyForm::Binary) {
    EXPECT_EQ(4u, facts.sizeWidth);
  }
  if (c.libraryVersion == 4) {
    EXPECT_EQ(c.plainClassVectors, facts.plainClassVectors);
  }
  EXPECT_EQ("", sceneDifferences(expected, *scene));
}

INSTANTIATE_TEST_SUITE_P(Eras, LegacyLoad, ::testing::ValuesIn(kLegacyCases),
                         [](const ::testing::TestParamInfo<LegacyCase>& info) { return info.param.name; });

// The loaders for one kind refuse the other kind instead of misreading it.
TEST(LegacyLoad, EachKindLoaderRefusesTheOtherKind) {
  const Tovrane scene = makeRichScene();
  std::unique_ptr<Tovrane> loaded;
  std::string error;
  std::istringstream xml(writeLegacyArchive(scene, LegacyForm::Xml, 4).bytes);
  EXPECT_EQ(1, loadBinaryScene(xml, loaded, error));
  EXPECT_EQ(nullptr, loaded);
  std::istringstream binary(writeLegacyArchive(scene, LegacyForm::Binary, 4).bytes);
  EXPECT_EQ(1, loadXmlScene(binary, loaded, error));
  EXPECT_EQ(nullptr, loaded);
}

// A binary version-4 archive can be a genuine archive of both layouts at once,
// of two different scenes: the bytes alone cannot tell which compiler's build
// wrote it. Two cameras make one: the GCC layout reads the Visual C++ file's
// first zoomFactor.pre as an item_version and slips four bytes ahead; the
// second camera's name, starting with the length 3, brings it back eight
// bytes behind; its Target and the zeros after it let the material vector's
// item_version close the gap, so both readings end on the last byte. The
// loader keeps the Visual C++ reading, which it gave before it knew the
// other layout.
TEST(LegacyLoad, ArchiveOfBothVersion4LayoutsLoadsInTheVisualCppOne) {
  const std::string realName("\x03\0\0\0CamLeftView", 15);
  auto word = [](const char* text) {
    uint32_t value;
    std::memcpy(&value, text, 4);
    return value;
  };

  Tovrane visualCpp;
  visualCpp.info.tool = "Glimmerwerk Exporter 2.1";
  visualCpp.libCamera.camera.resize(2);
  Camera& first = visualCpp.libCamera.camera[0];
  first.parent = Parent{1, 2};
  first.target = Target{3, 4};
  first.zoomFactor.pre = 0;
  first.zoomFactor.post = 1;
  Camera& second = visualCpp.libCamera.camera[1];
  second.name = realName;
  second.parent = Parent{5, 6};
  second.target = Target{0, 0};
  second.zoomFactor.pre = 1;
  second.zoomFactor.post = 0;

  // The same bytes as the GCC layout reads them.
  Tovrane gcc = visualCpp;
  gcc.libCamera.camera[0].zoomFactor.pre = 1;
  gcc.libCamera.camera[0].zoomFactor.post = static_cast<uint32_t>(realName.size());
  Camera& gccSecond = gcc.libCamera.camera[1];
  gccSecond.name = "Cam";
  gccSecond.parent = Parent{word("Left"), word("View")};
  gccSecond.target = Target{5, 6};
  gccSecond.zoomFactor.pre = 0;
  gccSecond.zoomFactor.post = 1;

  const std::string bytes = writeLegacyArchive(visualCpp, LegacyForm::Binary, 4, kWithout).bytes;
  ASSERT_EQ(bytes, writeLegacyArchive(gcc, LegacyForm::Binary, 4, kWith).bytes);

  std::istringstream in(bytes);
  std::unique_ptr<Tovrane> scene;
  std::string error;
  SceneArchiveFacts facts;
  ASSERT_EQ(0, loadScene(in, scene, error, &facts)) << error;
  EXPECT_EQ(kWithout, facts.plainClassVectors);
  EXPECT_EQ("", sceneDifferences(visualCpp, *scene));
}

// A fresh envelope repeats its keys' edges once before and after; one loaded
// keeps what its archive says, also when it has no keys.
TEST(SceneDefaults, EnvelopesStartWithPreAndPostOfOne) {
  EXPECT_EQ(1u, Envelope().pre);
  EXPECT_EQ(1u, Envelope().post);
  EXPECT_EQ(1u, Object().dissolve.pre);
  EXPECT_EQ(1u, Camera().zoomFactor.post);

  const Tovrane scene = makeRichScene();
  ASSERT_TRUE(scene.object[1].dissolve.key.empty());
  std::istringstream in(writeLegacyArchive(scene, LegacyForm::Binary, 4).bytes);
  std::unique_ptr<Tovrane> loaded;
  std::string error;
  ASSERT_EQ(0, loadScene(in, loaded, error)) << error;
  EXPECT_TRUE(loaded->object[1].dissolve.key.empty());
  EXPECT_EQ(0u, loaded->object[1].dissolve.pre);
  EXPECT_EQ(5u, loaded->object[1].dissolve.post);
}

}  // namespace

namespace {

// A pipe-like source: bytes in small pieces, no seeking.
class TrickleBuffer : public std::streambuf {
 public:
  explicit TrickleBuffer(const std::string& bytes) : bytes(bytes) {}

 protected:
  int_type underflow() override {
    if (at >= bytes.size()) return traits_type::eof();
    const std::size_t n = std::min<std::size_t>(7, bytes.size() - at);
    char* begin = &bytes[at];
    setg(begin, begin, begin + n);
    at += n;
    return traits_type::to_int_type(*begin);
  }

 private:
  std::string bytes;
  std::size_t at = 0;
};

TEST(LegacyLoad, StreamsThatCannotSeekLoadToo) {
  const Tovrane expected = makeRichScene();
  for (LegacyForm form : {LegacyForm::Binary, LegacyForm::Xml}) {
    TrickleBuffer buffer(writeLegacyArchive(expected, form, 4).bytes);
    std::istream in(&buffer);
    std::unique_ptr<Tovrane> scene;
    std::string error;
    ASSERT_EQ(0, loadScene(in, scene, error)) << error;
    EXPECT_EQ("", sceneDifferences(expected, *scene));
  }
}

}  // namespace
