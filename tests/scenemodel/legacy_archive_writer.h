// A writer of scene archives in the forms Boost 1.33 to 1.40 wrote them
// (library versions 3, 4 and 5): binary archives of a 32-bit build (4-byte
// sizes and lengths, 4-byte long) and XML archives, byte for byte as those
// releases laid them out. It is the tests' source of old archives; no old
// Boost is needed.
//
// It walks the scene by hand, class by class, in archive order, and knows the
// era's rules itself: a class preamble (XML: class_id, tracking_level and
// version attributes) on a class's first occurrence only, a class number used
// silently by vectors of numbers, no item_version at version 3, numbers in
// XML with eight significant digits. At version 4 vectors of Key, Surface and
// Material follow the layout asked for: without item_version as Boost 1.35
// built with Visual C++ wrote them, or with it as its GCC builds did.
//
// offsets records where a few fields of the binary form begin, so that tests
// can damage exactly those bytes.
#pragma once
#include <map>
#include <string>

#include "resources/scenemodel/scene_model.h"

enum class LegacyForm { Binary, Xml };

struct LegacyArchive {
  std::string bytes;
  std::map<std::string, std::size_t> offsets;  // "root.class_id", "info.tool.length", ...
};

LegacyArchive writeLegacyArchive(const Tovrane& scene, LegacyForm form, unsigned libraryVersion,
                                 PlainClassVectors plainClassVectors = PlainClassVectors::WithoutItemVersion);
