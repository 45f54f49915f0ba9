// Archives in the forms of the Boost 1.33 to 1.40 era (library versions 3, 4
// and 5; binary from a 32-bit build, and XML) load into the scene model with
// every member intact.
#include <gtest/gtest.h>

#include <sstream>

#include "resources/scenemodel/scene_loading.h"
#include "tests/scenemodel/legacy_archive_writer.h"
#include "tests/scenemodel/scene_sample.h"

namespace {

struct LegacyCase {
  const char* name;
  LegacyForm form;
  unsigned libraryVersion;
};

// Test titles show the case's name, not the bytes of the record.
void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }

const LegacyCase kLegacyCases[] = {
    {"Binary3", LegacyForm::Binary, 3}, {"Binary4", LegacyForm::Binary, 4},
    {"Binary5", LegacyForm::Binary, 5}, {"Xml3", LegacyForm::Xml, 3},
    {"Xml4", LegacyForm::Xml, 4},       {"Xml5", LegacyForm::Xml, 5},
};

class LegacyLoad : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyLoad, EveryMemberArrives) {
  const LegacyCase& c = GetParam();
  const Tovrane expected = makeRichScene();
  std::istringstream in(writeLegacyArchive(expected, c.form, c.libraryVersion).bytes);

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
