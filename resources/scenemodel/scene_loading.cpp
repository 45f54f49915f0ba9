// Scene archive loading: the two loaders, the kind detection and the
// registration of the root with the archive classes.
//
// Ownership: a loader keeps the archive bytes for the duration of the call;
// the root Boost creates is recorded through the RootSlot helper the moment it
// is constructed, so a load that throws half-way frees it here (Boost would
// not), and a load that succeeds hands it to the caller.
//
// Failure: everything thrown inside is caught at this file's boundary and
// becomes a result of 1 with a line of text; the text of Boost's own archive
// exceptions is kept as it is.
#include "resources/scenemodel/scene_loading.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/serialization/singleton.hpp>

#include <cstring>
#include <exception>
#include <istream>

#include "resources/scenemodel/memory_stream.h"
#include "resources/scenemodel/scene_binary_iarchive.h"
#include "resources/scenemodel/xml_archive_frame.h"

namespace bs = boost::serialization;

// The traits every archive depends on: a change here renumbers classes in XML
// or adds bytes to every file.
static_assert(bs::implementation_level<Tovrane>::value == bs::object_class_info, "");
static_assert(bs::tracking_level<Tovrane>::value == bs::track_selectively, "");
static_assert(bs::version<Tovrane>::value == 0, "");
static_assert(bs::implementation_level<Key>::value == bs::object_class_info, "");
static_assert(bs::implementation_level<ClassVectorField<Object>>::value == bs::object_class_info, "");
static_assert(bs::tracking_level<ClassVectorField<Object>>::value == bs::track_selectively, "");
static_assert(bs::implementation_level<NumberVectorField<float>>::value ==
                  bs::implementation_level<std::vector<float>>::value, "");
static_assert(bs::tracking_level<NumberVectorField<int32_t>>::value ==
                  bs::tracking_level<std::vector<int32_t>>::value, "");

// The root is loadable through a pointer with each archive class from the
// start of the program: Boost finds pointer loaders by registration.
namespace {
struct RootRegistration {
  RootRegistration() {
    using boost::archive::detail::pointer_iserializer;
    bs::singleton<pointer_iserializer<SceneBinaryIArchive, Tovrane>>::get_const_instance();
    bs::singleton<pointer_iserializer<boost::archive::binary_iarchive, Tovrane>>::get_const_instance();
    bs::singleton<pointer_iserializer<boost::archive::xml_iarchive, Tovrane>>::get_const_instance();
  }
};
const RootRegistration rootRegistration;
}  // namespace

const char* sceneArchiveKindName(SceneArchiveKind kind) {
  switch (kind) {
    case SceneArchiveBinary: return "binary";
    case SceneArchiveXml: return "XML";
    default: return "unknown";
  }
}

SceneArchiveKind detectSceneArchiveKind(const char* bytes, std::size_t size) {
  static const unsigned char kBinaryStart[4] = {22, 0, 0, 0};
  if (size >= 4 && std::memcmp(bytes, kBinaryStart, 4) == 0) return SceneArchiveBinary;
  std::size_t at = 0;
  while (at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
  if (size - at >= 5 && std::memcmp(bytes + at, "<?xml", 5) == 0) return SceneArchiveXml;
  return SceneArchiveUnknown;
}

static int readWholeStream(std::istream& in, std::string& bytes, std::string& error) {
  bytes.clear();
  // A stream that can tell its size gets the whole buffer at once; growing it
  // chunk by chunk costs more than the load itself for large scenes.
  const std::streampos start = in.tellg();
  if (start != std::streampos(-1) && in.seekg(0, std::ios_base::end)) {
    const std::streampos end = in.tellg();
    in.seekg(start);
    if (end != std::streampos(-1) && end >= start &&
        static_cast<std::size_t>(end - start) <= kMaxSceneArchiveBytes) {
      bytes.reserve(static_cast<std::size_t>(end - start));
    }
  }
  in.clear(in.rdstate() & std::ios_base::badbit);
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof(chunk));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxSceneArchiveBytes) {
      error = "the archive is larger than the scene loader accepts";
      return 1;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  if (in.bad()) {
    error = "the archive could not be read";
    return 1;
  }
  return 0;
}

// The loading both kinds share: helpers on the archive, the pointer load, the
// clean-up of a half-loaded root.
template <class Archive, class Finish>
static int loadRoot(Archive& ar, MemoryStreamBuffer& buffer, Tovrane*& created,
                    std::unique_ptr<Tovrane>& scene, std::string& error, Finish finish) {
  ar.template get_helper<InputBudget>(inputBudgetKey()).source = &buffer;
  ar.template get_helper<RootSlot>(rootSlotKey()).created = &created;
  Tovrane* root = nullptr;
  ar >> bs::make_nvp("tovrane", root);
  if (root == nullptr) {
    error = "the archive holds no scene";
    return 1;
  }
  if (finish(error) != 0) return 1;
  created = nullptr;
  scene.reset(root);
  return 0;
}

// One reading of a binary archive with one layout for library version 4.
struct BinaryReading {
  int result = 1;
  std::string error;
  std::size_t stoppedAt = 0;  // bytes read when the reading ended
  unsigned libraryVersion = 0;
  unsigned plainClassVectorsRead = 0;  // vectors whose layout depends on the writer's compiler
};

static BinaryReading readBinary(const std::string& bytes, PlainClassVectors layout,
                                std::unique_ptr<Tovrane>& scene, SceneArchiveFacts* facts) {
  BinaryReading reading;
  MemoryStreamBuffer buffer(bytes.data(), bytes.size());
  Tovrane* created = nullptr;
  try {
    SceneBinaryIArchive ar(buffer);
    reading.libraryVersion = ar.headerLibraryVersion();
    if (facts != nullptr) {
      facts->kind = SceneArchiveBinary;
      facts->libraryVersion = ar.headerLibraryVersion();
      facts->sizeWidth = ar.sizeWidth();
      facts->plainClassVectors = layout;
    }
    Version4Layout& usedLayout = ar.get_helper<Version4Layout>(version4LayoutKey());
    usedLayout.rule = layout;
    // Boost uses the root's class number as an index before checking it.
    int16_t rootClass = -1;
    if (buffer.remaining() >= 2) std::memcpy(&rootClass, bytes.data() + buffer.position(), 2);
    if (rootClass != 0) {
      reading.error = "binary scene archive: the root is not of class 0";
      return reading;
    }
    try {
      reading.result = loadRoot(ar, buffer, created, scene, reading.error, [&](std::string& why) {
        if (buffer.remaining() == 0) return 0;
        // A reader that misjudged the format leaves bytes behind: never a success.
        why = "binary scene archive: " + std::to_string(buffer.remaining()) +
              " bytes after the end of the scene";
        return 1;
      });
    } catch (...) {
      // The count lives in the archive, which is gone once the exception is caught.
      reading.plainClassVectorsRead = usedLayout.vectorsRead;
      throw;
    }
    reading.plainClassVectorsRead = usedLayout.vectorsRead;
  } catch (const std::exception& e) {
    reading.error = std::string("binary scene archive: ") + e.what();
    reading.result = 1;
  } catch (...) {
    reading.error = "binary scene archive: unknown failure";
    reading.result = 1;
  }
  reading.stoppedAt = buffer.position();
  if (reading.result != 0) delete created;
  return reading;
}

static int loadBinaryBytes(const std::string& bytes, std::unique_ptr<Tovrane>& scene,
                           std::string& error, SceneArchiveFacts* facts) {
  const BinaryReading first = readBinary(bytes, PlainClassVectors::WithoutItemVersion, scene, facts);
  if (first.result == 0) return 0;
  // Only version 4 has two layouts, and they part at the first vector of a
  // plain class: a reading that failed before it would fail the same way again.
  if (first.libraryVersion != 4 || first.plainClassVectorsRead == 0) {
    error = first.error;
    return 1;
  }
  const BinaryReading second = readBinary(bytes, PlainClassVectors::WithItemVersion, scene, facts);
  if (second.result == 0) return 0;
  // A reading in the wrong layout goes astray soon after the first vector the
  // layouts differ in; the one that got further describes the damage.
  error = second.stoppedAt > first.stoppedAt ? second.error : first.error;
  return 1;
}

static int loadXmlBytes(const std::string& bytes, std::unique_ptr<Tovrane>& scene,
                        std::string& error, SceneArchiveFacts* facts) {
  XmlArchiveHead head;
  std::string why;
  if (readXmlArchiveHead(bytes.data(), bytes.size(), head, why) != 0) {
    error = "XML scene archive: " + why;
    return 1;
  }
  if (facts != nullptr) {
    facts->kind = SceneArchiveXml;
    facts->libraryVersion = head.libraryVersion;
    facts->sizeWidth = 0;
  }
  if (checkXmlTagNesting(bytes.data() + head.rootStart, bytes.size() - head.rootStart, why) != 0) {
    error = "XML scene archive: " + why;
    return 1;
  }
  MemoryStreamBuffer buffer(bytes.data(), bytes.size());
  buffer.pubseekpos(static_cast<std::streamoff>(head.rootStart), std::ios_base::in);
  std::istream stream(&buffer);
  Tovrane* created = nullptr;
  int result = 1;
  try {
    // Without a header Boost neither reads nor (in its destructor) closes the
    // frame: readXmlArchiveHead and checkXmlArchiveTail do.
    // Boost's end tag check reads out of bounds: checkXmlTagNesting did it.
    boost::archive::xml_iarchive ar(stream, boost::archive::no_header | boost::archive::no_xml_tag_checking);
    ar.set_library_version(bs::library_version_type(head.libraryVersion));
    Version4Layout& layout = ar.get_helper<Version4Layout>(version4LayoutKey());
    layout.followText = true;
    result = loadRoot(ar, buffer, created, scene, error, [&](std::string& tailError) {
      if (checkXmlArchiveTail(bytes.data() + buffer.position(), buffer.remaining(), tailError) == 0) {
        return 0;
      }
      tailError = "XML scene archive: " + tailError;
      return 1;
    });
    if (facts != nullptr) facts->plainClassVectors = layout.rule;
  } catch (const std::exception& e) {
    error = std::string("XML scene archive: ") + e.what();
    result = 1;
  } catch (...) {
    error = "XML scene archive: unknown failure";
    result = 1;
  }
  if (result != 0) delete created;
  return result;
}

int loadBinaryScene(std::istream& in, std::unique_ptr<Tovrane>& scene, std::string& error,
                    SceneArchiveFacts* facts) {
  std::string bytes;
  if (readWholeStream(in, bytes, error) != 0) return 1;
  return loadBinaryBytes(bytes, scene, error, facts);
}

int loadXmlScene(std::istream& in, std::unique_ptr<Tovrane>& scene, std::string& error,
                 SceneArchiveFacts* facts) {
  std::string bytes;
  if (readWholeStream(in, bytes, error) != 0) return 1;
  return loadXmlBytes(bytes, scene, error, facts);
}

int loadScene(std::istream& in, std::unique_ptr<Tovrane>& scene, std::string& error,
              SceneArchiveFacts* facts) {
  std::string bytes;
  if (readWholeStream(in, bytes, error) != 0) return 1;
  switch (detectSceneArchiveKind(bytes.data(), bytes.size())) {
    case SceneArchiveBinary: return loadBinaryBytes(bytes, scene, error, facts);
    case SceneArchiveXml: return loadXmlBytes(bytes, scene, error, facts);
    default:
      error = "not a scene archive (neither a binary nor an XML archive)";
      return 1;
  }
}
