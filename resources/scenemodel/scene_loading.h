// Loading a scene archive.
//
// Two archive kinds carry the scene model (scene_model.h): Boost's binary
// archive and its XML archive, each from the Boost 1.35 era (library versions
// 4 and 5, binary from 32-bit builds) or from a current Boost (library version
// 18, the native binary of this build). Library versions 3 to 18 are accepted.
//
// Each loader reads the whole stream, loads the root through a pointer as
// Boost does, and returns 0 with the scene in `scene` (the caller owns it), or
// 1 with a one-line reason in `error`. No exception leaves these functions:
// Boost's archive exceptions, and every other failure, become the text
// (for Boost's, its own what(): "input stream error", "invalid signature",
// "unsupported version", "XML start/end tag mismatch - copyright", ...).
//
// Damaged or hostile input is always a clean 1: a truncated archive, a count
// or length beyond the bytes left, bytes left over after the root, an XML
// archive cut before its closing tag.
//
// Library version 4 was written in two layouts (PlainClassVectors). An XML
// archive shows which; a binary one is read in the Visual C++ layout first and,
// when that reading fails, in the other. When both fail, the error of the
// reading that got further into the file is reported. A file that reads in
// both layouts (possible, though only with contrived contents) loads as the
// Visual C++ layout: that is how it loaded before the other was known.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

#include "resources/scenemodel/scene_model.h"

enum SceneArchiveKind {
  SceneArchiveUnknown = 0,
  SceneArchiveBinary = 1,
  SceneArchiveXml = 2,
};

const char* sceneArchiveKindName(SceneArchiveKind kind);

// What a loader learnt about the archive, for reports such as tovrane-info.
struct SceneArchiveFacts {
  SceneArchiveKind kind = SceneArchiveUnknown;
  unsigned libraryVersion = 0;
  unsigned sizeWidth = 0;  // binary: bytes per size and string length (4 or 8)
  // Library version 4: the layout of the vectors of Key, Surface and Material
  // (archive_fields.h); Boost 1.35's builds for different compilers differ.
  PlainClassVectors plainClassVectors = PlainClassVectors::WithoutItemVersion;
};

// Larger streams are refused before they are read to the end.
const std::size_t kMaxSceneArchiveBytes = std::size_t(512) << 20;

// The kind from the first bytes: a binary archive starts with the signature's
// length (22) as a little-endian size, an XML archive with "<?xml" (after
// optional whitespace).
SceneArchiveKind detectSceneArchiveKind(const char* bytes, std::size_t size);

int loadBinaryScene(std::istream& in, std::unique_ptr<Tovrane>& scene, std::string& error,
                    SceneArchiveFacts* facts = nullptr);
int loadXmlScene(std::istream& in, std::unique_ptr<Tovrane>& scene, std::string& error,
                 SceneArchiveFacts* facts = nullptr);

// Either kind, told apart by detectSceneArchiveKind.
int loadScene(std::istream& in, std::unique_ptr<Tovrane>& scene, std::string& error,
              SceneArchiveFacts* facts = nullptr);
