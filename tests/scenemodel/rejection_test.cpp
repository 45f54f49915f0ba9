// Damaged and hostile scene archives end in a clean error: a result of 1, a
// reason, no scene, and never a crash, an abort, a huge allocation or a leak.
// (The sanitized copy of this suite runs the same cases under AddressSanitizer,
// UndefinedBehaviorSanitizer and LeakSanitizer.)
#include <gtest/gtest.h>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include <cstring>
#include <functional>
#include <sstream>

#include "resources/scenemodel/scene_loading.h"
#include "tests/scenemodel/legacy_archive_writer.h"
#include "tests/scenemodel/scene_sample.h"

namespace {

// Offsets in the header of a 32-bit binary archive.
const std::size_t kVersionAt = 26;
const std::size_t kSizesAt = 27;
const std::size_t kEndianAt = 31;

const Tovrane& richScene() {
  static const Tovrane scene = makeRichScene();
  return scene;
}

const LegacyArchive& binary4() {
  static const LegacyArchive archive = writeLegacyArchive(richScene(), LegacyForm::Binary, 4);
  return archive;
}

// Version 4 as Boost 1.35 built with GCC wrote it: an item_version in every
// vector of classes. Read in the other layout first, it must still be refused
// with the error that names its own damage.
const LegacyArchive& binary4Gcc() {
  static const LegacyArchive archive =
      writeLegacyArchive(richScene(), LegacyForm::Binary, 4, PlainClassVectors::WithItemVersion);
  return archive;
}

template <class OArchive>
std::string nativeArchive() {
  return saveWithBoost<OArchive>(richScene());
}

struct Outcome {
  int result = -1;
  std::string error;
  bool hasScene = false;
};

Outcome load(const std::string& bytes, SceneArchiveKind kind = SceneArchiveUnknown) {
  std::istringstream in(bytes);
  std::unique_ptr<Tovrane> scene;
  Outcome o;
  if (kind == SceneArchiveBinary) o.result = loadBinaryScene(in, scene, o.error);
  else if (kind == SceneArchiveXml) o.result = loadXmlScene(in, scene, o.error);
  else o.result = loadScene(in, scene, o.error);
  o.hasScene = scene != nullptr;
  return o;
}

void put32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(std::string::npos, at) << from;
  text.replace(at, from.size(), to);
}

// -----------------------------------------------------------------------------
// Binary
// -----------------------------------------------------------------------------

struct BinaryCase {
  const char* name;
  std::function<void(std::string&, const std::map<std::string, std::size_t>&)> damage;
  const char* expected;  // a piece of the error text
};

TEST(SceneRejection, DamagedBinaryArchivesAreRefused) {
  typedef const std::map<std::string, std::size_t>& Marks;
  const BinaryCase cases[] = {
      {"empty file", [](std::string& b, Marks) { b.clear(); }, "input stream error"},
      {"signature length 21", [](std::string& b, Marks) { b[0] = 21; }, "invalid signature"},
      {"signature text", [](std::string& b, Marks) { b[10] ^= 0x20; }, "invalid signature"},
      {"library version 0", [](std::string& b, Marks) { b[kVersionAt] = 0; }, "unsupported version"},
      {"library version 2", [](std::string& b, Marks) { b[kVersionAt] = 2; }, "unsupported version"},
      {"library version 19", [](std::string& b, Marks) { b[kVersionAt] = 19; }, "unsupported version"},
      {"int of 8 bytes", [](std::string& b, Marks) { b[kSizesAt] = 8; }, "size of int"},
      {"long of 2 bytes", [](std::string& b, Marks) { b[kSizesAt + 1] = 2; }, "size of long"},
      {"float of 8 bytes", [](std::string& b, Marks) { b[kSizesAt + 2] = 8; }, "size of float"},
      {"double of 4 bytes", [](std::string& b, Marks) { b[kSizesAt + 3] = 4; }, "size of double"},
      {"big-endian probe", [](std::string& b, Marks) { put32(b, kEndianAt, 0x01000000u); }, "endian setting"},
      {"root of class 1", [](std::string& b, Marks m) { b[m.at("root.class_id")] = 1; }, "not of class 0"},
      {"null root", [](std::string& b, Marks m) { put32(b, m.at("root.class_id"), 0xFFFFFFFFu); },
       "not of class 0"},
      {"tracking flag 2", [](std::string& b, Marks m) { b[m.at("info.tracking")] = 2; }, "tracking flag"},
      {"class version 1", [](std::string& b, Marks m) { b[m.at("info.version")] = 1; },
       "class version"},
      {"string length beyond the file",
       [](std::string& b, Marks m) { put32(b, m.at("info.tool.length"), 0xFFFFFFF0u); }, "longer than"},
      {"object count beyond the file",
       [](std::string& b, Marks m) { put32(b, m.at("object.count"), 0x7FFFFFF0u); }, "larger than"},
      {"float count beyond the file",
       [](std::string& b, Marks m) { put32(b, m.at("libGeometry.points.item.data.count"), 0x7FFFFFF0u); },
       "larger than"},
      {"float count just beyond the file",
       [](std::string& b, Marks m) {
         const std::size_t at = m.at("libGeometry.points.item.data.count");
         put32(b, at, static_cast<uint32_t>((b.size() - at - 4) / 4 + 1));
       },
       "larger than"},
      // The reader takes the bytes after the last object for one more and
      // runs into them: a count or a tracking flag that cannot be, whichever
      // the layout puts there.
      {"object count one too many", [](std::string& b, Marks m) { b[m.at("object.count")] += 1; },
       "input stream error"},
      {"a byte after the scene", [](std::string& b, Marks) { b.push_back('\0'); }, "after the end"},
  };
  for (const LegacyArchive* archive : {&binary4(), &binary4Gcc()}) {
    for (const BinaryCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (archive == &binary4() ? "" : ", GCC layout"));
      std::string bytes = archive->bytes;
      c.damage(bytes, archive->offsets);
      const Outcome o = load(bytes, SceneArchiveBinary);
      EXPECT_EQ(1, o.result);
      EXPECT_FALSE(o.hasScene);
      EXPECT_NE(std::string::npos, o.error.find(c.expected)) << o.error;
      EXPECT_EQ(0u, o.error.find("binary scene archive: ")) << o.error;
    }
  }
}

// Library versions 4 and 5 differ only in item_version fields: a body of one
// under the header of the other must fail, not load shifted data. (A version-5
// body has item_version where the GCC layout of version 4 has it, and more.)
TEST(SceneRejection, BodyOfTheWrongLibraryVersionIsRefused) {
  for (const LegacyArchive* archive : {&binary4(), &binary4Gcc()}) {
    std::string bytes = archive->bytes;
    bytes[kVersionAt] = 5;
    EXPECT_EQ(1, load(bytes).result);
  }
  std::string version5 = writeLegacyArchive(richScene(), LegacyForm::Binary, 5).bytes;
  version5[kVersionAt] = 4;
  EXPECT_EQ(1, load(version5).result);

  std::string xml = writeLegacyArchive(richScene(), LegacyForm::Xml, 4).bytes;
  replaceFirst(xml, "version=\"4\"", "version=\"5\"");
  EXPECT_EQ(1, load(xml).result);
#ifndef VV_SANITIZED_RUN
  // Boost's end-tag check reads the expected name as far as the file's tag
  // goes: </item_version> where </item> is due reads past "item", which
  // AddressSanitizer reports inside Boost.
  std::string xml5 = writeLegacyArchive(richScene(), LegacyForm::Xml, 5).bytes;
  replaceFirst(xml5, "version=\"5\"", "version=\"4\"");
  EXPECT_EQ(1, load(xml5).result);
#endif
}

// -----------------------------------------------------------------------------
// XML
// -----------------------------------------------------------------------------

struct XmlCase {
  const char* name;
  const char* from;  // first occurrence replaced
  const char* to;
  const char* expected;
};

TEST(SceneRejection, DamagedXmlArchivesAreRefused) {
  const XmlCase cases[] = {
      {"no declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>", "",
       "no XML declaration"},
      {"no doctype", "<!DOCTYPE boost_serialization>", "", "DOCTYPE"},
      {"wrong signature", "serialization::archive", "serialization::archiv", "invalid signature"},
      {"library version 99", "version=\"4\"", "version=\"99\"", "unsupported version"},
      {"library version 2", "version=\"4\"", "version=\"2\"", "unsupported version"},
      {"library version not a number", "version=\"4\"", "version=\"4a\"", "unsupported version"},
      {"root of class 1", "class_id=\"0\"", "class_id=\"1\"", "not of class 0"},
      {"root of class -1", "class_id=\"0\"", "class_id=\"-1\"", "not of class 0"},
      {"root without class", "class_id=\"0\" ", "", "not of class 0"},
      // Boost takes any attribute whose name starts with class_id as the class
      // number; this one made it index an unknown class (a fuzz finding).
      {"root of class 1 by a longer name", "class_id=\"0\" ", "class_id=\"0\" class_idx=\"1\" ", "not of class 0"},
      {"wrong inner end tag", "</copyright>", "</copyrite>", "tag mismatch"},
      // Boost compared a longer end tag with the expected name past that
      // name's end (a fuzz finding; the sanitized run shows it).
      {"longer inner end tag", "</copyright>", "</copyright_of_the_scene_and_its_parts>", "tag mismatch"},
      {"longer end tag of a count", "</count>", "</count_of_items_in_the_vector>", "tag mismatch"},
      {"unquoted attribute", "tracking_level=\"1\"", "tracking_level=1", "not quoted"},
      {"class version 1", "<info class_id=\"1\" tracking_level=\"0\" version=\"0\">",
       "<info class_id=\"1\" tracking_level=\"0\" version=\"1\">", "class version"},
      {"count beyond the file", "<count>2</count>", "<count>4000000000</count>", "larger than"},
      {"missing root end tag", "</tovrane>\n", "", "ends before </boost_serialization>"},
      {"missing archive end tag", "</boost_serialization>", "", "ends before </boost_serialization>"},
      {"text after the archive", "</boost_serialization>", "</boost_serialization><x/>", "after </boost_serialization>"},
      {"element after the root", "</tovrane>", "</tovrane><extra/>", "after the root"},
  };
  for (PlainClassVectors layout : {PlainClassVectors::WithoutItemVersion, PlainClassVectors::WithItemVersion}) {
    const std::string original = writeLegacyArchive(richScene(), LegacyForm::Xml, 4, layout).bytes;
    for (const XmlCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) +
                   (layout == PlainClassVectors::WithItemVersion ? ", GCC layout" : ""));
      std::string text = original;
      replaceFirst(text, c.from, c.to);
      const Outcome o = load(text, SceneArchiveXml);
      EXPECT_EQ(1, o.result);
      EXPECT_FALSE(o.hasScene);
      EXPECT_NE(std::string::npos, o.error.find(c.expected)) << o.error;
      EXPECT_EQ(0u, o.error.find("XML scene archive: ")) << o.error;
    }
  }
}

// An XML archive shows its version-4 layout; one that shows both was written
// by neither kind of build.
TEST(SceneRejection, XmlMixingTheVersion4LayoutsIsRefused) {
  // The material vector, the last whose layout differs, against the others.
  const char* materialStart = "<material class_id=\"";
  const std::string itemVersion = "<item_version>0</item_version>\n\t\t\t";
  std::string visualCpp = writeLegacyArchive(richScene(), LegacyForm::Xml, 4).bytes;
  std::size_t at = visualCpp.find("<item ", visualCpp.find(materialStart));
  ASSERT_NE(std::string::npos, at);
  visualCpp.insert(at, itemVersion);
  std::string gcc =
      writeLegacyArchive(richScene(), LegacyForm::Xml, 4, PlainClassVectors::WithItemVersion).bytes;
  at = gcc.find(itemVersion, gcc.find(materialStart));
  ASSERT_NE(std::string::npos, at);
  gcc.erase(at, itemVersion.size());
  for (const std::string& text : {visualCpp, gcc}) {
    const Outcome o = load(text, SceneArchiveXml);
    EXPECT_EQ(1, o.result);
    EXPECT_FALSE(o.hasScene);
    EXPECT_NE(std::string::npos, o.error.find("differ in item_version")) << o.error;
  }
}

// -----------------------------------------------------------------------------
// Every prefix, every byte
// -----------------------------------------------------------------------------

struct Fixture {
  const char* name;
  bool xml;
  std::string (*make)();
};

// Test titles show the fixture's name, not the bytes of the record.
void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

template <LegacyForm Form, unsigned Version,
          PlainClassVectors Layout = PlainClassVectors::WithoutItemVersion>
std::string legacyFixture() {
  return writeLegacyArchive(richScene(), Form, Version, Layout).bytes;
}

// In the sanitizer build the suite, several times slower, takes one fixture of
// each reading path: the eras' variants differ only in item_version fields.
const Fixture kFixtures[] = {
#ifndef VV_SANITIZED_RUN
    {"Binary3", false, legacyFixture<LegacyForm::Binary, 3>},
    {"Binary5", false, legacyFixture<LegacyForm::Binary, 5>},
    {"Xml3", true, legacyFixture<LegacyForm::Xml, 3>},
    {"Xml4Gcc", true, legacyFixture<LegacyForm::Xml, 4, PlainClassVectors::WithItemVersion>},
    {"Xml5", true, legacyFixture<LegacyForm::Xml, 5>},
#endif
    {"Binary4", false, legacyFixture<LegacyForm::Binary, 4>},
    // Read twice when damaged: once in each version-4 layout.
    {"Binary4Gcc", false, legacyFixture<LegacyForm::Binary, 4, PlainClassVectors::WithItemVersion>},
    {"BinaryNative", false, nativeArchive<boost::archive::binary_oarchive>},
    {"Xml4", true, legacyFixture<LegacyForm::Xml, 4>},
    {"XmlNative", true, nativeArchive<boost::archive::xml_oarchive>},
};

class EveryFixture : public ::testing::TestWithParam<Fixture> {};

// An XML archive is complete once its closing tag is there; only the
// whitespace after it may be missing.
std::size_t completeLength(const Fixture& f, const std::string& bytes) {
  if (!f.xml) return bytes.size();
  std::size_t n = bytes.size();
  while (n > 0 && std::strchr(" \t\r\n", bytes[n - 1]) != nullptr) --n;
  return n;
}

TEST_P(EveryFixture, EveryTruncationIsRefused) {
  const std::string bytes = GetParam().make();
  ASSERT_EQ(0, load(bytes).result);
  int accepted = 0;
  for (std::size_t n = 0; n < completeLength(GetParam(), bytes); ++n) {
    const Outcome o = load(bytes.substr(0, n));
    if (o.result != 1 || o.hasScene || o.error.empty()) {
      ADD_FAILURE() << "prefix of " << n << " bytes: result " << o.result;
      if (++accepted > 5) return;
    }
  }
}

// Damaged bytes, whatever the result, end in a clean one (the sanitized run
// turns any stray access into a failure). Binary: every byte set to a few
// telling values. XML: the bytes that carry structure and numbers.
TEST_P(EveryFixture, EveryDamagedByteEndsCleanly) {
  const std::string original = GetParam().make();
  std::vector<std::pair<std::size_t, char>> edits;
  for (std::size_t at = 0; at < original.size(); ++at) {
    const char c = original[at];
    if (!GetParam().xml) {
      for (char v : {'\x00', '\xff', '\x7f', '\x80', '\x01'}) {
        if (v != c) edits.push_back({at, v});
      }
    } else if (c >= '0' && c <= '9') {
      edits.push_back({at, c == '9' ? '0' : '9'});
      edits.push_back({at, '-'});
    } else if (c == '<' || c == '>' || c == '"' || c == '/' || c == '_') {
      edits.push_back({at, 'x'});
    }
  }
  for (const auto& edit : edits) {
    std::string bytes = original;
    bytes[edit.first] = edit.second;
    const Outcome o = load(bytes);
    ASSERT_TRUE(o.result == 0 || o.result == 1) << "byte " << edit.first;
    ASSERT_EQ(o.result == 0, o.hasScene) << "byte " << edit.first;
    ASSERT_EQ(o.result == 1, !o.error.empty()) << "byte " << edit.first;
  }
}

INSTANTIATE_TEST_SUITE_P(SceneRejection, EveryFixture, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return info.param.name; });

// -----------------------------------------------------------------------------
// Telling the kinds apart
// -----------------------------------------------------------------------------

TEST(SceneArchiveKinds, FirstBytesTellTheKind) {
  const struct {
    std::string bytes;
    SceneArchiveKind kind;
  } cases[] = {
      {std::string("\x16\0\0\0serialization::archive", 26), SceneArchiveBinary},
      {std::string("\x16\0\0\0\0\0\0\0serialization::archive", 30), SceneArchiveBinary},
      {"<?xml version=\"1.0\"", SceneArchiveXml},
      {"\r\n\t <?xml ", SceneArchiveXml},
      {"<?xm", SceneArchiveUnknown},
      {std::string("\x16\0\0", 3), SceneArchiveUnknown},
      {"PK\x03\x04", SceneArchiveUnknown},
      {"", SceneArchiveUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.kind, detectSceneArchiveKind(c.bytes.data(), c.bytes.size())) << c.bytes;
  }
  const Outcome o = load("PK\x03\x04 not a scene");
  EXPECT_EQ(1, o.result);
  EXPECT_NE(std::string::npos, o.error.find("not a scene archive")) << o.error;
}

}  // namespace
