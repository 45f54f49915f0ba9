// The summary tovrane-info prints. Strings from the file are shown with
// control characters escaped, so a hostile header cannot drive the terminal.
#include "tools/tovrane-info/scene_summary.h"

#include <cstdio>
#include <sstream>

// Escapes each byte below 0x20 and DEL (0x7F) as a four-character "\xNN" hex sequence and copies
// every other byte unchanged, so bytes of 0x80 and above, and with them UTF-8 text, pass through;
// for example a tab becomes "\x09", and an empty string gives an empty string.
static std::string printable(const std::string& text) {
  std::string out;
  // Reading the bytes as unsigned char keeps bytes above 0x7F from comparing as negative, which
  // would otherwise escape them.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escape[8];
      // "\x" plus two hex digits and the terminator take five bytes, well inside the eight-byte
      // buffer.
      std::snprintf(escape, sizeof(escape), "\\x%02x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Works for any array type with a `data` member that has size(): it prints the number of arrays
// and the total number of values across them, so arrays of 9 and 3 values print "2 arrays, 12
// floats"; the unit is only a label.
template <class Array>
static void geometryLine(std::ostringstream& out, const char* name, const std::vector<Array>& arrays,
                         const char* unit) {
  std::size_t values = 0;
  for (const Array& a : arrays) values += a.data.size();
  out << "  " << name << ": " << arrays.size() << " arrays, " << values << " " << unit << "\n";
}

// Sums the key counts of every envelope in the motion's channels; a motion with no channels gives
// zero.
static std::size_t keysIn(const Motion& motion) {
  std::size_t keys = 0;
  for (const Envelope& e : motion.channel) keys += e.key.size();
  return keys;
}

std::string sceneSummary(const Tovrane& scene, const SceneArchiveFacts& facts) {
  std::ostringstream out;
  out << "format: " << sceneArchiveKindName(facts.kind) << ", library version " << facts.libraryVersion;
  // The size width is printed only for binary archives.
  if (facts.kind == SceneArchiveBinary) out << ", " << facts.sizeWidth << "-byte sizes";
  out << "\n";
  // Header strings come from the file, so each one goes through printable before it reaches the
  // terminal.
  out << "tool: " << printable(scene.info.tool) << "\n";
  out << "copyright: " << printable(scene.info.copyright) << "\n";
  out << "version: " << printable(scene.info.version) << "\n";
  out << "modified: " << printable(scene.info.modified) << "\n";

  std::size_t surfaces = 0, channels = 0, keys = 0;
  for (const Object& o : scene.object) {
    surfaces += o.surface.size();
    channels += o.motion.channel.size();
    // An object's key count also includes the keys of its dissolve envelope, besides its motion
    // keys.
    keys += keysIn(o.motion) + o.dissolve.key.size();
  }
  out << "objects: " << scene.object.size() << " (surfaces " << surfaces << ", motion channels " << channels
      << ", keys " << keys << ")\n";
  // The counters are reused, so they are reset here; without this the light totals would include
  // the objects' totals.
  channels = keys = 0;
  for (const Light& l : scene.light) {
    channels += l.motion.channel.size();
    keys += keysIn(l.motion);
  }
  out << "lights: " << scene.light.size() << " (motion channels " << channels << ", keys " << keys << ")\n";
  channels = keys = 0;
  for (const Camera& c : scene.libCamera.camera) {
    channels += c.motion.channel.size();
    // Camera key counts also include the zoom-factor envelope's keys.
    keys += keysIn(c.motion) + c.zoomFactor.key.size();
  }
  out << "cameras: " << scene.libCamera.camera.size() << " (motion channels " << channels << ", keys " << keys
      << ")\n";
  out << "materials: " << scene.libMaterial.material.size() << "\n";
  std::size_t samplers = 0;
  for (const Shader& s : scene.libShader.shaders) samplers += s.sampler.size();
  out << "shaders: " << scene.libShader.shaders.size() << " (samplers " << samplers << ")\n";
  out << "textures: " << scene.libTexture.textures.size() << "\n";
  out << "geometry:\n";
  geometryLine(out, "points", scene.libGeometry.points, "floats");
  geometryLine(out, "normals", scene.libGeometry.normals, "floats");
  geometryLine(out, "tangents", scene.libGeometry.tangents, "floats");
  geometryLine(out, "uvs", scene.libGeometry.uvs, "floats");
  geometryLine(out, "polygons", scene.libGeometry.polygons, "ints");
  return out.str();
}
