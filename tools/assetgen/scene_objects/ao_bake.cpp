// Ambient occlusion baking: a bounding-volume hierarchy over the mesh's
// triangles and occlusion rays from every covered texel.
#include "tools/assetgen/scene_objects/ao_bake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

namespace {

struct V3 {
  float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Returns +z for a zero-length vector instead of dividing by zero, so a normal that interpolates
// to nothing still gives a usable tangent frame.
V3 normalised(V3 a) {
  float length = std::sqrt(dot(a, a));
  return length > 0 ? a * (1.0f / length) : V3{0, 0, 1};
}

// Starts inverted (low above high), so the first add sets both corners to that point; a box that
// is never added to stays empty.
struct Box {
  V3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  void add(V3 p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
};

// A leaf (count > 0) owns the triangles order[first] to order[first + count - 1]; an inner node
// (count 0) has its two children side by side at first and first + 1.
struct Node {
  Box box;
  int first, count;  // a leaf's triangles; count 0: children at first and first + 1
};

// corners holds the triangles, order is a permutation of triangle indices that build partitions in
// place, and nodes is grown by build from the root at index 0.
struct Bvh {
  std::vector<V3> corners;  // three per triangle
  std::vector<int> order;
  std::vector<Node> nodes;

  V3 centre(int t) const { return (corners[3 * t] + corners[3 * t + 1] + corners[3 * t + 2]) * (1.0f / 3.0f); }

  // Splits order[first, first + count) at the median centroid along the axis where the centroids
  // spread widest, recursing until ranges of at most four triangles become leaves; for example 10
  // triangles give children of 5 and 5, each then split into 2 and 3.
  void build(int nodeIndex, int first, int count) {
    Box box, centres;
    for (int i = first; i < first + count; ++i) {
      for (int c = 0; c < 3; ++c) box.add(corners[3 * order[i] + c]);
      centres.add(centre(order[i]));
    }
    nodes[nodeIndex].box = box;
    if (count <= 4) {
      nodes[nodeIndex].first = first;
      nodes[nodeIndex].count = count;
      return;
    }
    V3 extent = centres.high - centres.low;
    // The widest centroid axis; on a tie the later axis wins.
    int axis = extent.x > extent.y ? (extent.x > extent.z ? 0 : 2) : (extent.y > extent.z ? 1 : 2);
    auto key = [&](int t) {
      V3 c = centre(t);
      return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
    };
    int half = count / 2;
    // Only the median needs to be in place with the smaller keys before it and the larger after,
    // so a partial partition replaces a full sort.
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](int a, int b) { return key(a) < key(b); });
    // The children are pushed before recursing and nodes is then only reached by index, since
    // push_back may move the vector and a reference to the current node would not survive it.
    int children = (int)nodes.size();
    nodes.push_back(Node());
    nodes.push_back(Node());
    nodes[nodeIndex].first = children;
    nodes[nodeIndex].count = 0;
    build(children, first, half);
    build(children + 1, first + half, count - half);
  }

  // Slab test: each axis narrows the interval [0, reach] using the precomputed reciprocal of the
  // direction, and the box is missed once the interval becomes empty.
  static bool hitsBox(const Box& b, V3 origin, V3 inverse, float reach) {
    float t0 = 0, t1 = reach;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {inverse.x, inverse.y, inverse.z};
    const float lo[3] = {b.low.x, b.low.y, b.low.z}, hi[3] = {b.high.x, b.high.y, b.high.z};
    for (int i = 0; i < 3; ++i) {
      float a = (lo[i] - o[i]) * d[i], c = (hi[i] - o[i]) * d[i];
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
      if (t0 > t1) return false;
    }
    return true;
  }

  // Möller–Trumbore test: solves for the barycentric u and v and the distance along the ray,
  // rejects rays nearly parallel to the plane, and counts only hits strictly between 0 and reach.
  bool hitsTriangle(int t, V3 origin, V3 direction, float reach) const {
    V3 a = corners[3 * t], e1 = corners[3 * t + 1] - a, e2 = corners[3 * t + 2] - a;
    V3 p = cross(direction, e2);
    float det = dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    V3 s = origin - a;
    float u = dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    V3 q = cross(s, e1);
    float v = dot(direction, q) * inv;
    if (v < 0 || u + v > 1) return false;
    float distance = dot(e2, q) * inv;
    return distance > 0 && distance < reach;
  }

  // Any-hit query: it returns at the first triangle found rather than the nearest one, which is
  // all occlusion needs. Nodes are visited depth-first from a fixed-size stack.
  bool occluded(V3 origin, V3 direction, float reach) const {
    V3 inverse = {1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z};
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& node = nodes[stack[--top]];
      if (!hitsBox(node.box, origin, inverse, reach)) continue;
      if (node.count > 0) {
        for (int i = node.first; i < node.first + node.count; ++i)
          if (hitsTriangle(order[i], origin, direction, reach)) return true;
      } else if (top < 62) {
        stack[top++] = node.first;
        stack[top++] = node.first + 1;
      }
    }
    return false;
  }
};

// Cosine-weighted directions about +z from a Hammersley set: the same rays
// for every texel, turned into its frame, so the bake is deterministic.
std::vector<V3> hemisphereDirections(int count) {
  std::vector<V3> directions;
  for (int i = 0; i < count; ++i) {
    uint32_t bits = (uint32_t)i;
    // Lines up to 856 reverse the 32 bits of i, the base-2 radical inverse; the multiply below
    // scales the result into [0, 1), so i = 1 gives v = 0.5.
    bits = (bits << 16) | (bits >> 16);
    bits = ((bits & 0x55555555u) << 1) | ((bits & 0xAAAAAAAAu) >> 1);
    bits = ((bits & 0x33333333u) << 2) | ((bits & 0xCCCCCCCCu) >> 2);
    bits = ((bits & 0x0F0F0F0Fu) << 4) | ((bits & 0xF0F0F0F0u) >> 4);
    bits = ((bits & 0x00FF00FFu) << 8) | ((bits & 0xFF00FF00u) >> 8);
    float u = (i + 0.5f) / count, v = bits * 2.3283064e-10f;
    // With u stratified, r = sqrt(u) and z = sqrt(1 - u) place directions with a density
    // proportional to their cosine to +z, so each ray counts equally in the open fraction.
    float r = std::sqrt(u), angle = 6.2831853f * v;
    directions.push_back({r * std::cos(angle), r * std::sin(angle), std::sqrt(std::max(0.0f, 1 - u))});
  }
  return directions;
}

// index is y * size + x in the map; position and normal are interpolated at the texel centre.
struct Texel {
  int index;
  V3 position, normal;
};

}  // namespace

// Each covered texel gets the fraction of its rays that escape within reach (0 fully blocked, 1
// open). -1 marks texels not yet covered while baking; any left at the end become 1. With no
// triangles, or when the uv count does not match the vertex count, the whole map is 1.
std::vector<float> bakeAmbientOcclusion(const MmfMesh& mesh, const AoSettings& settings) {
  const int size = settings.size;
  std::vector<float> map((size_t)size * size, -1.0f);
  size_t triangleCount = mesh.polygons.size() / 3;
  if (triangleCount == 0 || mesh.uvs.size() / 2 != mesh.vertexCount()) {
    std::fill(map.begin(), map.end(), 1.0f);
    return map;
  }
  Bvh bvh;
  auto point = [&](int v) { return V3{mesh.points[3 * v], mesh.points[3 * v + 1], mesh.points[3 * v + 2]}; };
  auto normal = [&](int v) { return V3{mesh.normals[3 * v], mesh.normals[3 * v + 1], mesh.normals[3 * v + 2]}; };
  for (size_t t = 0; t < triangleCount; ++t)
    for (int c = 0; c < 3; ++c) bvh.corners.push_back(point(mesh.polygons[3 * t + c]));
  bvh.order.resize(triangleCount);
  for (size_t t = 0; t < triangleCount; ++t) bvh.order[t] = (int)t;
  // A binary tree with at most triangleCount leaves has fewer than 2 * triangleCount nodes, so
  // build never reallocates.
  bvh.nodes.reserve(triangleCount * 2 + 1);
  bvh.nodes.push_back(Node());
  bvh.build(0, 0, (int)triangleCount);

  // The texels each triangle covers (centres inside it), with the surface
  // point and normal there.
  std::vector<Texel> texels;
  for (size_t t = 0; t < triangleCount; ++t) {
    int v[3];
    float u[3], w[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = mesh.polygons[3 * t + c];
      // The -0.5 puts texel centres on whole coordinates: texel x has its centre at uv (x + 0.5) /
      // size.
      u[c] = mesh.uvs[2 * v[c]] * size - 0.5f;
      w[c] = mesh.uvs[2 * v[c] + 1] * size - 0.5f;
    }
    // Twice the signed area in texel space; the sign follows the winding and cancels in the
    // barycentric divisions, so either winding works.
    float area = (u[1] - u[0]) * (w[2] - w[0]) - (u[2] - u[0]) * (w[1] - w[0]);
    if (std::fabs(area) < 1e-12f) continue;
    int x0 = std::max(0, (int)std::floor(std::min({u[0], u[1], u[2]})));
    int x1 = std::min(size - 1, (int)std::ceil(std::max({u[0], u[1], u[2]})));
    int y0 = std::max(0, (int)std::floor(std::min({w[0], w[1], w[2]})));
    int y1 = std::min(size - 1, (int)std::ceil(std::max({w[0], w[1], w[2]})));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float b1 = ((x - u[0]) * (w[2] - w[0]) - (u[2] - u[0]) * (y - w[0])) / area;
        float b2 = ((u[1] - u[0]) * (y - w[0]) - (x - u[0]) * (w[1] - w[0])) / area;
        float b0 = 1 - b1 - b2;
        // The small tolerance admits centres lying on a shared edge to both triangles; their
        // values are averaged below.
        if (b0 < -1e-4f || b1 < -1e-4f || b2 < -1e-4f) continue;
        V3 p = point(v[0]) * b0 + point(v[1]) * b1 + point(v[2]) * b2;
        V3 n = normalised(normal(v[0]) * b0 + normal(v[1]) * b1 + normal(v[2]) * b2);
        texels.push_back({y * size + x, p, n});
      }
    }
  }

  std::vector<V3> directions = hemisphereDirections(settings.rays);
  std::vector<float> values(texels.size());
  auto work = [&](int part) {
    // Workers interleave the texels, part, part + threads and so on, and each writes only its own
    // values[i], so no locking is needed.
    for (size_t i = part; i < texels.size(); i += settings.threads) {
      const Texel& texel = texels[i];
      V3 n = texel.normal;
      // Crosses with x unless the normal is nearly along x, then with y, so the cross product
      // never comes near zero length.
      V3 tangent = normalised(std::fabs(n.x) < 0.9f ? cross(n, V3{1, 0, 0}) : cross(n, V3{0, 1, 0}));
      V3 bitangent = cross(n, tangent);
      // Lifted slightly off the surface so rays do not hit the triangle they start on.
      V3 origin = texel.position + n * 2e-3f;
      // Each texel turns the ray set by its own angle, so neighbours sample
      // differently and the banding of a fixed set averages out.
      float turn = (float)((texel.index * 2654435761u) % 1024u) * (6.2831853f / 1024);
      float c = std::cos(turn), s = std::sin(turn);
      int open = 0;
      for (const V3& d : directions) {
        float dx = d.x * c - d.y * s, dy = d.x * s + d.y * c;
        V3 direction = tangent * dx + bitangent * dy + n * d.z;
        if (!bvh.occluded(origin, direction, settings.reach)) ++open;
      }
      values[i] = (float)open / directions.size();
    }
  };
  std::vector<std::thread> workers;
  // threads - 1 extra workers are started and the calling thread runs part 0 itself.
  for (int part = 1; part < settings.threads; ++part) workers.emplace_back(work, part);
  work(0);
  for (std::thread& worker : workers) worker.join();

  // A texel covered by several triangles (along shared edges) keeps the mean.
  std::vector<float> sum(map.size(), 0.0f);
  std::vector<int> hits(map.size(), 0);
  for (size_t i = 0; i < texels.size(); ++i) {
    sum[texels[i].index] += values[i];
    ++hits[texels[i].index];
  }
  for (size_t i = 0; i < map.size(); ++i)
    if (hits[i]) map[i] = sum[i] / hits[i];
  // Grow the covered texels outward a few steps.
  for (int pass = 0; pass < 4; ++pass) {
    // Reads from map and writes to grown, so one pass spreads the border by exactly one texel;
    // over four passes an uncovered texel takes the mean of its covered 8-neighbours, giving a
    // margin of up to four texels.
    std::vector<float> grown = map;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (map[y * size + x] >= 0) continue;
        float total = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
            float value = map[ny * size + nx];
            if (value >= 0) {
              total += value;
              ++n;
            }
          }
        if (n) grown[y * size + x] = total / n;
      }
    }
    map.swap(grown);
  }
  // Texels beyond that margin count as unoccluded.
  for (float& value : map)
    if (value < 0) value = 1.0f;
  return map;
}
