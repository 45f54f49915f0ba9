// The old-archive writer for the scene model tests (see legacy_archive_writer.h).
#include "tests/scenemodel/legacy_archive_writer.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <type_traits>
#include <vector>

namespace {

// Writer builds one archive in archive.bytes, as binary or XML by form. Its member calls must come
// in archive order: seen decides which class gets a preamble, names gives the offset keys, and
// depth sets the XML indentation.
class Writer {
 public:
  Writer(LegacyForm form, unsigned libraryVersion, PlainClassVectors plainClassVectors)
      : form(form), lv(libraryVersion), plainClassVectors(plainClassVectors) {}

  // Holds the bytes and the recorded offsets; writeLegacyArchive returns it once the walk is done.
  LegacyArchive archive;

  void header() {
    // The binary header is a 4-byte length, the 22-byte signature, the version byte at offset 4 +
    // 22 = 26, the four type sizes at 27 to 30, and the probe at 31, written least significant
    // byte first.
    if (binary()) {
      u32raw(22);
      raw("serialization::archive", 22);
      byte(static_cast<unsigned char>(lv));
      byte(4), byte(4), byte(4), byte(8);  // int, long, float, double
      u32raw(1);                           // endianness probe
    } else {
      out() += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n";
      out() += "<!DOCTYPE boost_serialization>\n";
      out() += "<boost_serialization signature=\"serialization::archive\" version=\"" +
               std::to_string(lv) + "\">\n";
    }
  }

  void footer() {
    if (!binary()) {
      out() += "</boost_serialization>\n";
      // From version 5 on, the archive ends with one extra empty line.
      if (lv >= 5) out() += "\n";
    }
  }

  // The root, saved through a pointer: class 0, tracked, object 0.
  void beginRoot(const char* name) {
    // The root's class takes number 0, so the first class preamble after it is numbered 1.
    seen.insert("Tovrane");
    nextClassId = 1;
    if (binary()) {
      // In binary, the root writes a 2-byte class 0, tracking level 1, version 0 and a 4-byte
      // object 0, in the same order as the XML attributes.
      mark("root.class_id");
      u16raw(0);
      byte(1);
      byte(0);
      u32raw(0);
    } else {
      line(std::string("<") + name + " class_id=\"0\" tracking_level=\"1\" version=\"0\" object_id=\"_0\">");
      ++depth;
    }
  }
  void endRoot(const char* name) {
    if (!binary()) {
      --depth;
      line(std::string("</") + name + ">");
    }
  }

  // A member of class type; the class's preamble on its first occurrence.
  void begin(const char* name, const std::string& cls) {
    // seen is shared by the whole walk, so a class gets its preamble only the first time anywhere
    // in the archive. A Parent in a light after the objects gets none. In binary the preamble is
    // just the tracking and version bytes, with no class number.
    const bool first = seen.insert(cls).second;
    if (binary()) {
      if (first) {
        // names does not yet hold this member, so the key is the parent path plus the name. For
        // info directly under the root, that gives "info.tracking".
        mark(path(name) + ".tracking");
        byte(0);
        mark(path(name) + ".version");
        byte(0);
      }
    } else if (first) {
      line(std::string("<") + name + " class_id=\"" + std::to_string(nextClassId++) +
           "\" tracking_level=\"0\" version=\"0\">");
    } else {
      line(std::string("<") + name + ">");
    }
    if (!binary()) ++depth;
    // Pushed after the preamble, so the marks of the member's own fields carry its name as a
    // prefix.
    names.push_back(name);
  }
  void end(const char* name) {
    // Popped and unindented before the close tag, so the tag lines up with its open tag.
    names.pop_back();
    if (!binary()) {
      --depth;
      line(std::string("</") + name + ">");
    }
  }

  void u32(const char* name, uint32_t v) {
    if (binary()) u32raw(v);
    else element(name, std::to_string(v));
  }
  void i32(const char* name, int32_t v) {
    // A negative value is written as its two's-complement bit pattern.
    if (binary()) u32raw(static_cast<uint32_t>(v));
    else element(name, std::to_string(v));
  }
  void f32(const char* name, float v) {
    if (binary()) {
      uint32_t bits;
      // The float's bit pattern, copied so its bits are not reinterpreted through a pointer cast.
      std::memcpy(&bits, &v, 4);
      u32raw(bits);
    } else {
      element(name, eightDigits(v));
    }
  }
  void str(const char* name, const std::string& s) {
    if (binary()) {
      // Inside info, this gives keys such as "info.tool.length". In binary, the length is followed
      // by the raw bytes with no terminator.
      mark(path(name) + ".length");
      u32raw(static_cast<uint32_t>(s.size()));
      raw(s.data(), s.size());
    } else {
      element(name, escaped(s));
    }
  }

  // A vector of a class: preamble, count, item_version by the era's rule.
  // The items follow through item().
  void beginClassVector(const char* name, const std::string& cls, std::size_t count, bool plainClass) {
    begin(name, "vector<" + cls + ">");
    // names now ends with the vector's own name, so the key becomes, for example, "object.count".
    mark(path("") + "count");
    u32("count", static_cast<uint32_t>(count));
    // Version 5 always writes item_version and version 3 never does. At version 4, a Key vector
    // without WithItemVersion has none, while a vector of Envelope, which is not a plain class,
    // always has one.
    const bool itemVersion =
        lv >= 5 || (lv == 4 && (!plainClass || plainClassVectors == PlainClassVectors::WithItemVersion));
    if (itemVersion) u32("item_version", 0);
  }

  // A vector of numbers: no preamble, though in XML it uses up a class number.
  template <class T>
  void numberVector(const char* name, const std::string& cls, const std::vector<T>& values) {
    // A new number class uses up a class number but writes nothing; in binary, nextClassId has no
    // effect.
    if (seen.insert(cls).second) ++nextClassId;
    if (!binary()) {
      line(std::string("<") + name + ">");
      ++depth;
    }
    names.push_back(name);
    mark(path("") + "count");
    u32("count", static_cast<uint32_t>(values.size()));
    // Vectors of numbers get item_version only at version 5, never at 4.
    if (lv == 5) u32("item_version", 0);
    for (const T& v : values) {
      // Both branches compile for either T because of the casts; is_same only picks which one
      // runs.
      if (std::is_same<T, float>::value) f32("item", static_cast<float>(v));
      else i32("item", static_cast<int32_t>(v));
    }
    end(name);
  }

 private:
  LegacyForm form;
  unsigned lv;
  PlainClassVectors plainClassVectors;
  // Class names whose first occurrence has already been written.
  std::set<std::string> seen;
  int nextClassId = 0;
  int depth = 0;
  // The stack of open member names, used only to build offset keys.
  std::vector<std::string> names;

  bool binary() const { return form == LegacyForm::Binary; }
  std::string& out() { return archive.bytes; }

  std::string path(const std::string& leaf) const {
    std::string p;
    for (const std::string& n : names) p += n + ".";
    return p + leaf;
  }
  void mark(const std::string& key) {
    // Only the first position of a key is kept. "libGeometry.points.item.data.count" therefore
    // points at the first points array's count.
    if (archive.offsets.count(key) == 0) archive.offsets[key] = out().size();
  }

  void byte(unsigned char b) { out().push_back(static_cast<char>(b)); }
  void raw(const char* p, std::size_t n) { out().append(p, n); }
  // Little-endian, like u32raw.
  void u16raw(uint16_t v) { byte(v & 0xFF), byte(v >> 8); }
  void u32raw(uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<unsigned char>(v >> (8 * i)));
  }

  void line(const std::string& text) {
    out().append(static_cast<std::size_t>(depth), '\t');
    out() += text;
    out() += "\n";
  }
  void element(const char* name, const std::string& text) {
    line(std::string("<") + name + ">" + text + "</" + name + ">");
  }

  static std::string eightDigits(float v) {
    char buffer[32];
    // Eight significant digits. For example, 1/3 as a float prints as "0.33333334".
    std::snprintf(buffer, sizeof(buffer), "%.8g", static_cast<double>(v));
    return buffer;
  }
  static std::string escaped(const std::string& s) {
    std::string r;
    for (char c : s) {
      switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&apos;"; break;
        default: r += c;
      }
    }
    return r;
  }
};

// -----------------------------------------------------------------------------
// The walk, in archive order
// -----------------------------------------------------------------------------

template <class T, class Each>
void classVector(Writer& w, const char* name, const char* cls, const std::vector<T>& items,
                 bool plainClass, Each each) {
  // Every element is a member named "item" of class cls. Only the first one gets the item class's
  // preamble, and it comes after the vector's own preamble and count.
  w.beginClassVector(name, cls, items.size(), plainClass);
  for (const T& item : items) {
    w.begin("item", cls);
    each(item);
    w.end("item");
  }
  w.end(name);
}

template <class L>
void link(Writer& w, const char* name, const char* cls, const L& l) {
  // A Parent or Target is written as a class member holding type and number.
  w.begin(name, cls);
  w.u32("type", l.type);
  w.u32("number", l.number);
  w.end(name);
}

// Writes only the members, so the same code serves both a named envelope member and a channel
// item, which classVector has already opened.
void envelopeMembers(Writer& w, const Envelope& e) {
  classVector(w, "key", "Key", e.key, true, [&](const Key& k) {
    w.f32("value", k.value);
    w.f32("time", k.time);
    w.u32("spanType", k.spanType);
    w.f32("p1", k.p1);
    w.f32("p2", k.p2);
    w.f32("p3", k.p3);
    w.f32("p4", k.p4);
    w.f32("p5", k.p5);
    w.f32("p6", k.p6);
  });
  w.u32("pre", e.pre);
  w.u32("post", e.post);
}

void envelope(Writer& w, const char* name, const Envelope& e) {
  w.begin(name, "Envelope");
  envelopeMembers(w, e);
  w.end(name);
}

void motion(Writer& w, const Motion& m) {
  w.begin("motion", "Motion");
  classVector(w, "channel", "Envelope", m.channel, false, [&](const Envelope& e) { envelopeMembers(w, e); });
  w.end("motion");
}

template <class G>
void geometry(Writer& w, const char* name, const char* cls, const char* numbers, const std::vector<G>& arrays) {
  classVector(w, name, cls, arrays, false, [&](const G& g) {
    w.u32("crc", g.crc);
    w.numberVector("data", numbers, g.data);
  });
}

void object(Writer& w, const Object& o) {
  // type is written signed. The field order here is the archive order, so reordering it changes
  // the bytes.
  w.i32("type", int32_t(o.type));
  w.u32("pointsID", o.pointsID);
  w.u32("normalsID", o.normalsID);
  w.u32("tangentsID", o.tangentsID);
  w.u32("polygonsID", o.polygonsID);
  w.u32("uvsID", o.uvsID);
  w.u32("vboID", o.vboID);
  w.u32("phType", o.phType);
  w.f32("phMass", o.phMass);
  w.begin("boundingBox", "BoundingBox");
  w.f32("minX", o.boundingBox.minX);
  w.f32("minY", o.boundingBox.minY);
  w.f32("minZ", o.boundingBox.minZ);
  w.f32("maxX", o.boundingBox.maxX);
  w.f32("maxY", o.boundingBox.maxY);
  w.f32("maxZ", o.boundingBox.maxZ);
  w.end("boundingBox");
  w.begin("pivot", "Vector3");
  w.f32("x", o.pivot.x);
  w.f32("y", o.pivot.y);
  w.f32("z", o.pivot.z);
  w.end("pivot");
  link(w, "parent", "Parent", o.parent);
  link(w, "target", "Target", o.target);
  classVector(w, "surface", "Surface", o.surface, true, [&](const Surface& s) {
    w.u32("materialID", s.materialID);
    w.u32("polyCount", s.polyCount);
    w.u32("polyOffset", s.polyOffset);
    w.u32("min", s.min);
    w.u32("max", s.max);
  });
  motion(w, o.motion);
  envelope(w, "dissolve", o.dissolve);
}

}  // namespace

// Class numbers and binary preambles follow the order of the calls here. Moving a member changes
// the XML class_id values and where the preamble bytes sit.
LegacyArchive writeLegacyArchive(const Tovrane& t, LegacyForm form, unsigned libraryVersion,
                                 PlainClassVectors plainClassVectors) {
  Writer w(form, libraryVersion, plainClassVectors);
  w.header();
  w.beginRoot("tovrane");
  w.begin("info", "Info");
  // The first string in the walk, so it is the one whose length offset becomes "info.tool.length".
  w.str("tool", t.info.tool);
  w.str("copyright", t.info.copyright);
  w.str("version", t.info.version);
  w.str("modified", t.info.modified);
  w.end("info");
  // Object and Light vectors are non-plain, so at version 4 they carry item_version in both
  // layouts.
  classVector(w, "object", "Object", t.object, false, [&](const Object& o) { object(w, o); });
  classVector(w, "light", "Light", t.light, false, [&](const Light& l) {
    w.u32("type", l.type);
    w.f32("r", l.r);
    w.f32("g", l.g);
    w.f32("b", l.b);
    w.f32("intensity", l.intensity);
    link(w, "parent", "Parent", l.parent);
    link(w, "target", "Target", l.target);
    motion(w, l.motion);
  });
  w.begin("libGeometry", "LibGeometry");
  geometry(w, "points", "Points", "vector<float>", t.libGeometry.points);
  geometry(w, "normals", "Normals", "vector<float>", t.libGeometry.normals);
  geometry(w, "tangents", "Tangents", "vector<float>", t.libGeometry.tangents);
  geometry(w, "uvs", "Uv", "vector<float>", t.libGeometry.uvs);
  geometry(w, "polygons", "Polygons", "vector<int>", t.libGeometry.polygons);
  w.end("libGeometry");
  w.begin("libCamera", "LibCamera");
  classVector(w, "camera", "Camera", t.libCamera.camera, false, [&](const Camera& c) {
    w.str("name", c.name);
    link(w, "parent", "Parent", c.parent);
    link(w, "target", "Target", c.target);
    motion(w, c.motion);
    envelope(w, "zoomFactor", c.zoomFactor);
  });
  w.end("libCamera");
  w.begin("libMaterial", "LibMaterial");
  // Material is a plain class, so its item_version at version 4 depends on plainClassVectors.
  classVector(w, "material", "Material", t.libMaterial.material, true, [&](const Material& m) {
    w.u32("crc", m.crc);
    w.f32("r", m.r);
    w.f32("g", m.g);
    w.f32("b", m.b);
    w.u32("mappingType", m.mappingType);
    w.u32("shader", m.shader);
    w.u32("tTexID", m.tTexID);
    w.u32("rTexID", m.rTexID);
  });
  w.end("libMaterial");
  w.begin("libShader", "LibShader");
  classVector(w, "shaders", "Shader", t.libShader.shaders, false, [&](const Shader& s) {
    w.u32("crc", s.crc);
    w.str("source", s.source);
    // The sampler vector sits inside each shader item. Its preamble appears only within the first
    // shader that has samplers, because the class is marked seen then.
    classVector(w, "sampler", "Sampler", s.sampler, false, [&](const Sampler& x) {
      w.str("name", x.name);
      w.u32("texID", x.texID);
    });
  });
  w.end("libShader");
  w.begin("libTexture", "LibTexture");
  classVector(w, "textures", "Texture", t.libTexture.textures, false, [&](const Texture& x) {
    w.u32("crc", x.crc);
    w.str("source", x.source);
  });
  w.end("libTexture");
  w.endRoot("tovrane");
  // A binary archive has no footer, so its last byte is the last field written.
  w.footer();
  return w.archive;
}
