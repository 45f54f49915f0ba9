// The scene model: a whole 3D scene as an authoring tool exports it, and the
// schema in which Boost.Serialization archives carry it.
//
// Plain values, no base classes, no virtual functions. Each class lists its
// members in the order the archive holds them and names each member with the
// name it has in the archive (the XML element name). Codes and identifiers
// (types, span types, ...ID, crc, number) are carried as loaded, never
// interpreted here.
//
// Every class: object_class_info (a preamble the first time a class occurs),
// track_selectively (only the root, loaded through a pointer, is tracked),
// version 0; an archive that claims a later class version is refused. Vectors go through vectorField (archive_fields.h).
//
// Loading a scene: scene_loading.h.
#pragma once
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "resources/scenemodel/archive_fields.h"

#define VV_MEMBER(name) boost::serialization::make_nvp(#name, name)

struct Info {
  std::string tool;
  std::string copyright;
  std::string version;
  std::string modified;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(tool);
    ar& VV_MEMBER(copyright);
    ar& VV_MEMBER(version);
    ar& VV_MEMBER(modified);
  }
};

// One geometry array of a mesh. The five kinds share a shape but are distinct
// classes: each has its own class number in the archive.
enum class GeometryArrayKind { Points, Normals, Tangents, Uv, Polygons };

template <GeometryArrayKind Kind, class Value>
struct GeometryArray {
  uint32_t crc = 0;
  std::vector<Value> data;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(crc);
    vectorField(ar, "data", data);
  }
};

using Points = GeometryArray<GeometryArrayKind::Points, float>;
using Normals = GeometryArray<GeometryArrayKind::Normals, float>;
using Tangents = GeometryArray<GeometryArrayKind::Tangents, float>;
using Uv = GeometryArray<GeometryArrayKind::Uv, float>;
using Polygons = GeometryArray<GeometryArrayKind::Polygons, int32_t>;

// Parent and Target: one shape ("type", "number"), two classes.
enum class LinkKind { Parent, Target };

template <LinkKind Kind>
struct Link {
  uint32_t type = 0;
  uint32_t number = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(type);
    ar& VV_MEMBER(number);
  }
};

using Parent = Link<LinkKind::Parent>;
using Target = Link<LinkKind::Target>;

// Declared with the span type first, archived with it third.
struct Key {
  uint32_t spanType = 0;
  float value = 0;
  float time = 0;
  float p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(value);
    ar& VV_MEMBER(time);
    ar& VV_MEMBER(spanType);
    ar& VV_MEMBER(p1);
    ar& VV_MEMBER(p2);
    ar& VV_MEMBER(p3);
    ar& VV_MEMBER(p4);
    ar& VV_MEMBER(p5);
    ar& VV_MEMBER(p6);
  }
};

struct Envelope {
  std::vector<Key> key;
  uint32_t pre = 1;
  uint32_t post = 1;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "key", key);
    ar& VV_MEMBER(pre);
    ar& VV_MEMBER(post);
  }
};

struct Motion {
  std::vector<Envelope> channel;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "channel", channel);
  }
};

struct BoundingBox {
  float minX = 0, minY = 0, minZ = 0;
  float maxX = 0, maxY = 0, maxZ = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(minX);
    ar& VV_MEMBER(minY);
    ar& VV_MEMBER(minZ);
    ar& VV_MEMBER(maxX);
    ar& VV_MEMBER(maxY);
    ar& VV_MEMBER(maxZ);
  }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(x);
    ar& VV_MEMBER(y);
    ar& VV_MEMBER(z);
  }
};

struct Surface {
  uint32_t materialID = 0;
  uint32_t polyCount = 0;
  uint32_t polyOffset = 0;
  uint32_t min = 0;
  uint32_t max = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(materialID);
    ar& VV_MEMBER(polyCount);
    ar& VV_MEMBER(polyOffset);
    ar& VV_MEMBER(min);
    ar& VV_MEMBER(max);
  }
};

// The object's kind, archived as a signed int; any value is kept.
enum ObjectType : int32_t {};

struct Object {
  ObjectType type = ObjectType(0);
  uint32_t pointsID = 0;
  uint32_t normalsID = 0;
  uint32_t tangentsID = 0;
  uint32_t polygonsID = 0;
  uint32_t uvsID = 0;
  uint32_t vboID = 0;
  uint32_t phType = 0;
  uint32_t unusedWords[2] = {0, 0};  // never archived, never read
  float phMass = 0;
  uint32_t unusedBlock[4] = {0, 0, 0, 0};  // never archived, never read
  BoundingBox boundingBox;
  Vector3 pivot;
  Parent parent;
  Target target;
  std::vector<Surface> surface;
  Motion motion;
  Envelope dissolve;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(type);
    ar& VV_MEMBER(pointsID);
    ar& VV_MEMBER(normalsID);
    ar& VV_MEMBER(tangentsID);
    ar& VV_MEMBER(polygonsID);
    ar& VV_MEMBER(uvsID);
    ar& VV_MEMBER(vboID);
    ar& VV_MEMBER(phType);
    ar& VV_MEMBER(phMass);
    ar& VV_MEMBER(boundingBox);
    ar& VV_MEMBER(pivot);
    ar& VV_MEMBER(parent);
    ar& VV_MEMBER(target);
    vectorField(ar, "surface", surface);
    ar& VV_MEMBER(motion);
    ar& VV_MEMBER(dissolve);
  }
};

struct Light {
  uint32_t type = 0;
  float r = 0, g = 0, b = 0;
  float intensity = 0;
  Parent parent;
  Target target;
  Motion motion;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(type);
    ar& VV_MEMBER(r);
    ar& VV_MEMBER(g);
    ar& VV_MEMBER(b);
    ar& VV_MEMBER(intensity);
    ar& VV_MEMBER(parent);
    ar& VV_MEMBER(target);
    ar& VV_MEMBER(motion);
  }
};

struct Camera {
  std::string name;
  Parent parent;
  Target target;
  Motion motion;
  Envelope zoomFactor;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(name);
    ar& VV_MEMBER(parent);
    ar& VV_MEMBER(target);
    ar& VV_MEMBER(motion);
    ar& VV_MEMBER(zoomFactor);
  }
};

struct Material {
  uint32_t crc = 0;
  float r = 0, g = 0, b = 0;
  uint32_t mappingType = 0;
  uint32_t shader = 0;
  uint32_t tTexID = 0;
  uint32_t rTexID = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(crc);
    ar& VV_MEMBER(r);
    ar& VV_MEMBER(g);
    ar& VV_MEMBER(b);
    ar& VV_MEMBER(mappingType);
    ar& VV_MEMBER(shader);
    ar& VV_MEMBER(tTexID);
    ar& VV_MEMBER(rTexID);
  }
};

struct Sampler {
  std::string name;
  uint32_t texID = 0;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(name);
    ar& VV_MEMBER(texID);
  }
};

struct Shader {
  uint32_t crc = 0;
  std::string source;
  uint32_t unusedWords[2] = {0, 0};  // never archived, never read
  std::vector<Sampler> sampler;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(crc);
    ar& VV_MEMBER(source);
    vectorField(ar, "sampler", sampler);
  }
};

struct Texture {
  uint32_t crc = 0;
  std::string source;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(crc);
    ar& VV_MEMBER(source);
  }
};

struct LibGeometry {
  std::vector<Points> points;
  std::vector<Normals> normals;
  std::vector<Tangents> tangents;
  std::vector<Uv> uvs;
  std::vector<Polygons> polygons;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "points", points);
    vectorField(ar, "normals", normals);
    vectorField(ar, "tangents", tangents);
    vectorField(ar, "uvs", uvs);
    vectorField(ar, "polygons", polygons);
  }
};

struct LibCamera {
  std::vector<Camera> camera;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "camera", camera);
  }
};

struct LibMaterial {
  std::vector<Material> material;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "material", material);
  }
};

struct LibShader {
  std::vector<Shader> shaders;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "shaders", shaders);
  }
};

struct LibTexture {
  std::vector<Texture> textures;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    vectorField(ar, "textures", textures);
  }
};

// The root. Archives hold it through a pointer; whoever reads that pointer
// owns the scene.
struct Tovrane {
  Info info;
  std::vector<Object> object;
  std::vector<Light> light;
  LibGeometry libGeometry;
  LibCamera libCamera;
  LibMaterial libMaterial;
  LibShader libShader;
  LibTexture libTexture;

  template <class Archive>
  void serialize(Archive& ar, const unsigned int classVersion) {
    requireClassVersion0(classVersion);
    ar& VV_MEMBER(info);
    vectorField(ar, "object", object);
    vectorField(ar, "light", light);
    ar& VV_MEMBER(libGeometry);
    ar& VV_MEMBER(libCamera);
    ar& VV_MEMBER(libMaterial);
    ar& VV_MEMBER(libShader);
    ar& VV_MEMBER(libTexture);
  }
};

#undef VV_MEMBER

// The element classes whose vectors Boost 1.35 wrote without "item_version"
// when built with Visual C++, and with it when built with GCC (see
// archive_fields.h): in the files' era they had only number members and no
// constructor.
template <> struct PlainClassAt4<Key> : std::true_type {};
template <> struct PlainClassAt4<Surface> : std::true_type {};
template <> struct PlainClassAt4<Material> : std::true_type {};

// A pointer load that fails half-way leaves Boost holding a constructed root
// it never frees. Our loaders hand the archive a slot (RootSlot helper) in
// which the root is recorded the moment it exists, so they can free it.
struct RootSlot {
  Tovrane** created = nullptr;
};

inline void* rootSlotKey() {
  static char key;
  return &key;
}

template <class Archive>
void load_construct_data(Archive& ar, Tovrane* root, const unsigned int) {
  ::new (root) Tovrane();
  RootSlot& slot = ar.template get_helper<RootSlot>(rootSlotKey());
  if (slot.created != nullptr) *slot.created = root;
}
