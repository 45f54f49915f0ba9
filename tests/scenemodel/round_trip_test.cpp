// Scenes saved by the current Boost (library version 18, native 64-bit
// binary with 8-byte sizes, and XML) load back unchanged, and the model's
// vector wrappers save exactly the bytes stock std::vector serialization saves.
#include <gtest/gtest.h>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include <cmath>
#include <limits>
#include <sstream>

#include "resources/scenemodel/scene_loading.h"
#include "tests/scenemodel/scene_sample.h"

namespace {

Tovrane sceneWithHardFloats() {
  Tovrane scene = makeRichScene();
  scene.libGeometry.points[1].data = {0.1f,
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::min(),
                                      -std::numeric_limits<float>::epsilon(),
                                      1.0f / 3.0f,
                                      -0.0f};
  scene.object[0].phMass = 0.7f;
  return scene;
}

TEST(SceneRoundTrip, NativeBinaryLoadsUnchanged) {
  const Tovrane scene = sceneWithHardFloats();
  std::istringstream in(saveWithBoost<boost::archive::binary_oarchive>(scene));
  std::unique_ptr<Tovrane> loaded;
  std::string error;
  SceneArchiveFacts facts;
  ASSERT_EQ(0, loadBinaryScene(in, loaded, error, &facts)) << error;
  EXPECT_EQ(18u, facts.libraryVersion);
  EXPECT_EQ(8u, facts.sizeWidth);
  EXPECT_EQ("", sceneDifferences(scene, *loaded));
}

TEST(SceneRoundTrip, NativeXmlLoadsUnchanged) {
  const Tovrane scene = sceneWithHardFloats();
  std::istringstream in(saveWithBoost<boost::archive::xml_oarchive>(scene));
  std::unique_ptr<Tovrane> loaded;
  std::string error;
  SceneArchiveFacts facts;
  ASSERT_EQ(0, loadXmlScene(in, loaded, error, &facts)) << error;
  EXPECT_EQ(18u, facts.libraryVersion);
  EXPECT_EQ("", sceneDifferences(scene, *loaded));
}

// The root is registered with Boost's own binary reader as well: a caller may
// load native archives with it directly.
TEST(SceneRoundTrip, StockBinaryReaderLoadsThroughThePointer) {
  const Tovrane scene = makeRichScene();
  std::istringstream in(saveWithBoost<boost::archive::binary_oarchive>(scene));
  boost::archive::binary_iarchive ar(in);
  Tovrane* root = nullptr;
  ar >> boost::serialization::make_nvp("tovrane", root);
  std::unique_ptr<Tovrane> owned(root);
  ASSERT_NE(nullptr, owned);
  EXPECT_EQ("", sceneDifferences(scene, *owned));
}

// -----------------------------------------------------------------------------
// The wrappers against stock std::vector
// -----------------------------------------------------------------------------

// The same geometry library written with plain std::vector members and stock
// serialization: five array classes, as in the model, so class numbering in
// XML must come out the same.
template <int Kind, class Value>
struct StockArray {
  uint32_t crc = 0;
  std::vector<Value> data;
  template <class Archive>
  void serialize(Archive& ar, const unsigned int) {
    ar& BOOST_SERIALIZATION_NVP(crc);
    ar& BOOST_SERIALIZATION_NVP(data);
  }
};

struct StockLibGeometry {
  std::vector<StockArray<0, float>> points;
  std::vector<StockArray<1, float>> normals;
  std::vector<StockArray<2, float>> tangents;
  std::vector<StockArray<3, float>> uvs;
  std::vector<StockArray<4, int32_t>> polygons;
  template <class Archive>
  void serialize(Archive& ar, const unsigned int) {
    ar& BOOST_SERIALIZATION_NVP(points);
    ar& BOOST_SERIALIZATION_NVP(normals);
    ar& BOOST_SERIALIZATION_NVP(tangents);
    ar& BOOST_SERIALIZATION_NVP(uvs);
    ar& BOOST_SERIALIZATION_NVP(polygons);
  }
};

template <class To, class From>
std::vector<To> copyArrays(const std::vector<From>& from) {
  std::vector<To> to(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) {
    to[i].crc = from[i].crc;
    to[i].data = from[i].data;
  }
  return to;
}

template <class OArchive, class T>
std::string saveObject(const T& value) {
  std::ostringstream out;
  {
    OArchive ar(out);
    ar << boost::serialization::make_nvp("libGeometry", value);
  }
  return out.str();
}

TEST(VectorSaving, BytesEqualStockVectorSavingInBothKinds) {
  const LibGeometry ours = makeRichScene().libGeometry;
  StockLibGeometry stock;
  stock.points = copyArrays<StockArray<0, float>>(ours.points);
  stock.normals = copyArrays<StockArray<1, float>>(ours.normals);
  stock.tangents = copyArrays<StockArray<2, float>>(ours.tangents);
  stock.uvs = copyArrays<StockArray<3, float>>(ours.uvs);
  stock.polygons = copyArrays<StockArray<4, int32_t>>(ours.polygons);

  EXPECT_EQ(saveObject<boost::archive::binary_oarchive>(stock),
            saveObject<boost::archive::binary_oarchive>(ours));
  EXPECT_EQ(saveObject<boost::archive::xml_oarchive>(stock), saveObject<boost::archive::xml_oarchive>(ours));
}

}  // namespace
