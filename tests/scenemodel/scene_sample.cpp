// The rich sample scene and the member-by-member comparison the scene model
// tests share. The comparison is written out class by class, apart from the
// model's serialize functions, so that a member those functions skip or
// misplace shows up as a difference.
#include "tests/scenemodel/scene_sample.h"

#include <cstring>
#include <limits>
#include <sstream>

// Each of the nine fields gets its own value, so a field loaded into another's slot shows up as a
// difference. The fixed values are exact in a float: 1024.0625 is 2^10 + 2^-4 and 16777216 is
// 2^24. A whole or half shift keeps them exact. For example, shift 100 gives value 101.5, time
// 100.25, p2 102.75 and p6 -99.625.
static Key makeKey(uint32_t spanType, float shift) {
  Key k;
  k.spanType = spanType;
  k.value = 1.5f + shift;
  k.time = 0.25f + shift;
  k.p1 = -0.5f;
  k.p2 = 2.75f + shift;
  k.p3 = 1024.0625f;
  k.p4 = -3.0517578125e-05f;  // 2^-15
  k.p5 = 16777216.0f;
  k.p6 = 0.375f - shift;
  return k;
}

// Key i gets spanType 3 + i and shift + i. With keys = 2 and shift 0, the keys have spanType 3 and
// 4, values 1.5 and 2.5, and times 0.25 and 1.25. With keys = 0 the envelope has no keys, but pre
// and post are still set.
static Envelope makeEnvelope(uint32_t pre, uint32_t post, int keys, float shift) {
  Envelope e;
  for (int i = 0; i < keys; ++i) e.key.push_back(makeKey(static_cast<uint32_t>(3 + i), shift + float(i)));
  e.pre = pre;
  e.post = post;
  return e;
}

// Keys are the bulk of a scene's XML: only the first channel has any.
static Motion makeMotion(float shift, int keys) {
  // Every motion has exactly two channels, and only the first can hold keys. So a pair of objects,
  // lights or cameras always counts four channels in the tool's summary.
  Motion m;
  m.channel.push_back(makeEnvelope(3, 4, keys, shift));
  m.channel.push_back(makeEnvelope(0, 2, 0, shift));
  return m;
}

// Fills the type and number members that Parent and Target share. Any type with those two members
// works here.
template <class Link>
static Link makeLink(uint32_t type, uint32_t number) {
  Link l;
  l.type = type;
  l.number = number;
  return l;
}

// Each ID and link number is base plus a different offset (1 to 9), so two members swapped on load
// no longer match. Object 0 (base 0, type -2) gets two motion keys and object 1 (base 100, type 7)
// gets one, three in all. The negative type covers the signed path.
static Object makeObject(int32_t type, uint32_t base) {
  Object o;
  o.type = ObjectType(type);
  o.pointsID = base + 1;
  o.normalsID = base + 2;
  o.tangentsID = base + 3;
  o.polygonsID = base + 4;
  o.uvsID = base + 5;
  o.vboID = base + 6;
  o.phType = base + 7;
  o.phMass = 12.5f;
  o.boundingBox = BoundingBox{-1.0f, -2.0f, -3.0f, 4.0f, 5.5f, 6.25f};
  // The -0.0f equals 0.0f under ==. Only the bit comparison in Diff::number notices if its sign is
  // lost.
  o.pivot = Vector3{0.125f, -0.0f, 99.5f};
  o.parent = makeLink<Parent>(1, base + 8);
  o.target = makeLink<Target>(2, base + 9);
  o.surface.push_back(Surface{base, 12, 0, 1, 40});
  // 0xFFFFFFFFu is the largest uint32_t, so max is checked at the top of its range.
  o.surface.push_back(Surface{base + 1, 7, 36, 2, 0xFFFFFFFFu});
  o.motion = makeMotion(float(base), base == 0 ? 2 : 1);
  // The dissolve has no keys and post 5. It adds nothing to the object's key count.
  o.dissolve = makeEnvelope(0, 5, 0, 0.5f);
  return o;
}

Tovrane makeRichScene() {
  Tovrane t;
  t.info.tool = "Glimmerwerk Exporter 2.1";
  t.info.copyright = "\xc2\xa9 2008 Ha\xc5\x82" "as & <S\xc3\xb6hne> \"q\" 'a'";
  // The empty version string is what the tool test sees as "version: \n".
  t.info.version = "";
  t.info.modified = "Caf\xe9";  // a raw code-page byte, as old Windows tools wrote

  t.object.push_back(makeObject(-2, 0));
  t.object.push_back(makeObject(7, 100));

  // Light i has type i + 1, and b is raised by i, so the two lights differ. Their motions have
  // zero keys, which gives "keys 0" in the summary.
  for (uint32_t i = 0; i < 2; ++i) {
    Light l;
    l.type = i + 1;
    l.r = 1.0f;
    l.g = 0.78125f;
    l.b = 0.1484375f + float(i);
    l.intensity = 2.5f;
    l.parent = makeLink<Parent>(3, i);
    l.target = makeLink<Target>(4, i + 10);
    l.motion = makeMotion(2.0f + float(i), 0);
    t.light.push_back(l);
  }

  // Array sizes are 6 and 0 points, 3 and 1 normals, 2 and 1 tangents, 4 and 1 uvs, and 6 and 3
  // polygon indices. These give totals of 6, 4, 3, 5 and 9.
  Points p0;
  p0.crc = 0x11223344u;
  p0.data = {1.0f, 2.0f, -0.5f, 3.25f, 0.0f, -7.75f};
  Points p1;
  // An empty data array with a non-zero crc must still come back as an item with no data.
  p1.crc = 0xFFFFFFFFu;  // and no data: an empty array
  t.libGeometry.points = {p0, p1};
  Normals n0;
  n0.crc = 5;
  n0.data = {0.0f, 1.0f, 0.0f};
  Normals n1;
  n1.crc = 6;
  n1.data = {-1.0f};
  t.libGeometry.normals = {n0, n1};
  Tangents g0;
  g0.crc = 7;
  g0.data = {0.5f, 0.5f};
  Tangents g1;
  g1.crc = 8;
  g1.data = {0.25f};
  t.libGeometry.tangents = {g0, g1};
  Uv u0;
  u0.crc = 9;
  u0.data = {0.0f, 1.0f, 0.5f, 0.75f};
  Uv u1;
  u1.crc = 10;
  u1.data = {0.125f};
  t.libGeometry.uvs = {u0, u1};
  Polygons q0;
  q0.crc = 0x80000000u;
  // The indices include -1 and both int32_t extremes, so signed values are checked across the
  // whole range.
  q0.data = {0, 1, 2, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  Polygons q1;
  q1.crc = 12;
  q1.data = {3, 4, 5};
  t.libGeometry.polygons = {q0, q1};

  // Camera 0 has an empty name, a motion with no keys and a zoomFactor with one key. Camera 1 has
  // a non-ASCII name, one motion key and no zoomFactor keys, so there are two keys in all.
  for (uint32_t i = 0; i < 2; ++i) {
    Camera c;
    c.name = i == 0 ? "" : "kamera \xc3\xa9t\xc3\xa9";
    c.parent = makeLink<Parent>(5, i);
    c.target = makeLink<Target>(6, i);
    c.motion = makeMotion(4.0f + float(i), int(i));
    c.zoomFactor = makeEnvelope(2, 3, 1 - int(i), float(i));
    t.libCamera.camera.push_back(c);
  }
  // crc, g, mappingType, shader and both texture IDs all vary with i, so the two materials differ
  // in every varying member.
  for (uint32_t i = 0; i < 2; ++i) {
    Material m;
    m.crc = 0xCAFE0000u + i;
    m.r = 0.5f;
    m.g = 0.25f + float(i);
    m.b = 1.0f;
    m.mappingType = 2 + i;
    m.shader = i;
    m.tTexID = 10 + i;
    m.rTexID = 20 + i;
    t.libMaterial.material.push_back(m);
  }
  // Shader 1 has an empty source. Each shader's second sampler has an empty name and the largest
  // uint32_t as texID.
  for (uint32_t i = 0; i < 2; ++i) {
    Shader s;
    s.crc = 0xBEEF0000u + i;
    s.source = i == 0 ? "shaders/glass.cgfx" : "";
    s.sampler.push_back(Sampler{"diffuseMap", 3 + i});
    s.sampler.push_back(Sampler{"", 0xFFFFFFFFu});
    t.libShader.shaders.push_back(s);
  }
  t.libTexture.textures.push_back(Texture{1, "textures/amber_plate.png"});
  // The path contains <, > and &, which the XML form must escape.
  t.libTexture.textures.push_back(Texture{2, "textures/nebula<1>&2.dds"});
  return t;
}

// -----------------------------------------------------------------------------
// Comparison
// -----------------------------------------------------------------------------

namespace {

// Collects one line per mismatch in out. Equal values write nothing, so an empty out means no
// compared member differed.
struct Diff {
  std::ostringstream out;

  // Only uint32_t, int32_t and float overloads exist, so callers pass exactly those types.
  // Object::type is cast to int32_t for this reason.
  void number(const std::string& path, uint32_t a, uint32_t b) {
    if (a != b) out << path << ": " << a << " vs " << b << "\n";
  }
  void number(const std::string& path, int32_t a, int32_t b) {
    if (a != b) out << path << ": " << a << " vs " << b << "\n";
  }
  // memcmp compares bits, not values. So 0.0f and -0.0f count as different, and NaNs with the same
  // bits count as equal.
  void number(const std::string& path, float a, float b) {
    if (std::memcmp(&a, &b, sizeof(float)) != 0) out << path << ": " << a << " vs " << b << "\n";
  }
  void text(const std::string& path, const std::string& a, const std::string& b) {
    if (a != b) out << path << ": \"" << a << "\" vs \"" << b << "\"\n";
  }
  // A size mismatch reports one line and skips the items, because an index would pair unrelated
  // items. Otherwise each item gets the path plus "[i]".
  template <class T, class Each>
  void list(const std::string& path, const std::vector<T>& a, const std::vector<T>& b, Each each) {
    if (a.size() != b.size()) {
      out << path << ": " << a.size() << " items vs " << b.size() << "\n";
      return;
    }
    for (std::size_t i = 0; i < a.size(); ++i) each(path + "[" + std::to_string(i) + "]", a[i], b[i]);
  }
  // Compares a vector of plain numbers item by item through the matching number overload.
  template <class T>
  void numbers(const std::string& path, const std::vector<T>& a, const std::vector<T>& b) {
    list(path, a, b, [&](const std::string& p, const T& x, const T& y) { number(p, x, y); });
  }

  // Used for both Parent and Target links. Only type and number are compared.
  template <class L>
  void link(const std::string& p, const L& a, const L& b) {
    number(p + ".type", a.type, b.type);
    number(p + ".number", a.number, b.number);
  }
  void key(const std::string& p, const Key& a, const Key& b) {
    number(p + ".value", a.value, b.value);
    number(p + ".time", a.time, b.time);
    number(p + ".spanType", a.spanType, b.spanType);
    number(p + ".p1", a.p1, b.p1);
    number(p + ".p2", a.p2, b.p2);
    number(p + ".p3", a.p3, b.p3);
    number(p + ".p4", a.p4, b.p4);
    number(p + ".p5", a.p5, b.p5);
    number(p + ".p6", a.p6, b.p6);
  }
  // Compares keys first, then pre and post. An envelope with different key counts still reports
  // pre and post.
  void envelope(const std::string& p, const Envelope& a, const Envelope& b) {
    list(p + ".key", a.key, b.key, [&](const std::string& q, const Key& x, const Key& y) { key(q, x, y); });
    number(p + ".pre", a.pre, b.pre);
    number(p + ".post", a.post, b.post);
  }
  void motion(const std::string& p, const Motion& a, const Motion& b) {
    list(p + ".channel", a.channel, b.channel,
         [&](const std::string& q, const Envelope& x, const Envelope& y) { envelope(q, x, y); });
  }
  // Works for all five geometry array classes, since each has a crc and a data vector.
  template <class G>
  void geometry(const std::string& p, const std::vector<G>& a, const std::vector<G>& b) {
    list(p, a, b, [&](const std::string& q, const G& x, const G& y) {
      number(q + ".crc", x.crc, y.crc);
      numbers(q + ".data", x.data, y.data);
    });
  }
  // Compares every member that makeObject sets, each under its own path, so the report names the
  // exact field.
  void object(const std::string& p, const Object& a, const Object& b) {
    number(p + ".type", int32_t(a.type), int32_t(b.type));
    number(p + ".pointsID", a.pointsID, b.pointsID);
    number(p + ".normalsID", a.normalsID, b.normalsID);
    number(p + ".tangentsID", a.tangentsID, b.tangentsID);
    number(p + ".polygonsID", a.polygonsID, b.polygonsID);
    number(p + ".uvsID", a.uvsID, b.uvsID);
    number(p + ".vboID", a.vboID, b.vboID);
    number(p + ".phType", a.phType, b.phType);
    number(p + ".phMass", a.phMass, b.phMass);
    const BoundingBox& x = a.boundingBox;
    const BoundingBox& y = b.boundingBox;
    number(p + ".boundingBox.minX", x.minX, y.minX);
    number(p + ".boundingBox.minY", x.minY, y.minY);
    number(p + ".boundingBox.minZ", x.minZ, y.minZ);
    number(p + ".boundingBox.maxX", x.maxX, y.maxX);
    number(p + ".boundingBox.maxY", x.maxY, y.maxY);
    number(p + ".boundingBox.maxZ", x.maxZ, y.maxZ);
    number(p + ".pivot.x", a.pivot.x, b.pivot.x);
    number(p + ".pivot.y", a.pivot.y, b.pivot.y);
    number(p + ".pivot.z", a.pivot.z, b.pivot.z);
    link(p + ".parent", a.parent, b.parent);
    link(p + ".target", a.target, b.target);
    list(p + ".surface", a.surface, b.surface, [&](const std::string& q, const Surface& s, const Surface& t) {
      number(q + ".materialID", s.materialID, t.materialID);
      number(q + ".polyCount", s.polyCount, t.polyCount);
      number(q + ".polyOffset", s.polyOffset, t.polyOffset);
      number(q + ".min", s.min, t.min);
      number(q + ".max", s.max, t.max);
    });
    motion(p + ".motion", a.motion, b.motion);
    envelope(p + ".dissolve", a.dissolve, b.dissolve);
  }
};

}  // namespace

// Paths read like "object[1].motion.channel[0].key[0].p4: 1.5 vs 2.5". The report lists members in
// the order of the checks below, not the order of serialization.
std::string sceneDifferences(const Tovrane& a, const Tovrane& b) {
  Diff d;
  d.text("info.tool", a.info.tool, b.info.tool);
  d.text("info.copyright", a.info.copyright, b.info.copyright);
  d.text("info.version", a.info.version, b.info.version);
  d.text("info.modified", a.info.modified, b.info.modified);
  d.list("object", a.object, b.object,
         [&](const std::string& p, const Object& x, const Object& y) { d.object(p, x, y); });
  // Lights have no geometry IDs. Only their colour, intensity, links and motion are compared.
  d.list("light", a.light, b.light, [&](const std::string& p, const Light& x, const Light& y) {
    d.number(p + ".type", x.type, y.type);
    d.number(p + ".r", x.r, y.r);
    d.number(p + ".g", x.g, y.g);
    d.number(p + ".b", x.b, y.b);
    d.number(p + ".intensity", x.intensity, y.intensity);
    d.link(p + ".parent", x.parent, y.parent);
    d.link(p + ".target", x.target, y.target);
    d.motion(p + ".motion", x.motion, y.motion);
  });
  d.geometry("libGeometry.points", a.libGeometry.points, b.libGeometry.points);
  d.geometry("libGeometry.normals", a.libGeometry.normals, b.libGeometry.normals);
  d.geometry("libGeometry.tangents", a.libGeometry.tangents, b.libGeometry.tangents);
  d.geometry("libGeometry.uvs", a.libGeometry.uvs, b.libGeometry.uvs);
  d.geometry("libGeometry.polygons", a.libGeometry.polygons, b.libGeometry.polygons);
  // A camera's zoomFactor is compared as a full envelope, keys included.
  d.list("libCamera.camera", a.libCamera.camera, b.libCamera.camera,
         [&](const std::string& p, const Camera& x, const Camera& y) {
           d.text(p + ".name", x.name, y.name);
           d.link(p + ".parent", x.parent, y.parent);
           d.link(p + ".target", x.target, y.target);
           d.motion(p + ".motion", x.motion, y.motion);
           d.envelope(p + ".zoomFactor", x.zoomFactor, y.zoomFactor);
         });
  d.list("libMaterial.material", a.libMaterial.material, b.libMaterial.material,
         [&](const std::string& p, const Material& x, const Material& y) {
           d.number(p + ".crc", x.crc, y.crc);
           d.number(p + ".r", x.r, y.r);
           d.number(p + ".g", x.g, y.g);
           d.number(p + ".b", x.b, y.b);
           d.number(p + ".mappingType", x.mappingType, y.mappingType);
           d.number(p + ".shader", x.shader, y.shader);
           d.number(p + ".tTexID", x.tTexID, y.tTexID);
           d.number(p + ".rTexID", x.rTexID, y.rTexID);
         });
  d.list("libShader.shaders", a.libShader.shaders, b.libShader.shaders,
         [&](const std::string& p, const Shader& x, const Shader& y) {
           d.number(p + ".crc", x.crc, y.crc);
           d.text(p + ".source", x.source, y.source);
           // Samplers are nested inside each shader, so their paths read
           // "libShader.shaders[i].sampler[j]".
           d.list(p + ".sampler", x.sampler, y.sampler, [&](const std::string& q, const Sampler& s, const Sampler& t) {
             d.text(q + ".name", s.name, t.name);
             d.number(q + ".texID", s.texID, t.texID);
           });
         });
  d.list("libTexture.textures", a.libTexture.textures, b.libTexture.textures,
         [&](const std::string& p, const Texture& x, const Texture& y) {
           d.number(p + ".crc", x.crc, y.crc);
           d.text(p + ".source", x.source, y.source);
         });
  // Returns the empty string when the scenes match, which is what the round-trip tests expect.
  return d.out.str();
}
