// A scene that uses every class of the model, for the load and round-trip
// tests: two items in every class vector, an empty geometry array, empty and
// non-ASCII strings, XML's special characters, floats that survive eight
// significant digits exactly (the precision of the old XML writers), keys
// whose nine fields all differ, envelopes with and without keys and with
// pre/post other than the default.
#pragma once
#include <sstream>
#include <string>

#include "resources/scenemodel/scene_model.h"

Tovrane makeRichScene();

// Member-by-member comparison; floats by their bits. Returns the differences,
// one "path: expected vs actual" per line, empty when the scenes are equal.
std::string sceneDifferences(const Tovrane& expected, const Tovrane& actual);

// The scene as the current Boost saves it: the root through a pointer, under
// the element name our files use.
template <class OArchive>
std::string saveWithBoost(const Tovrane& scene) {
  std::ostringstream out;
  {
    OArchive ar(out);
    const Tovrane* root = &scene;
    ar << boost::serialization::make_nvp("tovrane", root);
  }
  return out.str();
}
