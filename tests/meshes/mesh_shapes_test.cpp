// The archive's shared meshes keep what their documentation promises (size,
// facing, winding, uv layout), and survive their file format unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "resources/mesh.h"
#include "resources/mesh_file.h"
#include "tools/assetgen/meshes/mesh_shapes.h"


namespace {

struct Vec {
  float x, y, z;
};
// sub, cross and dot are the plain 3-vector operations the checks below need; cross follows the
// right-hand rule.
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Vertex i's position, read from the flat points array at three floats a vertex, so vertex 2 is
// points[6], points[7] and points[8].
Vec point(const Mesh& mesh, int32_t i) { return {mesh.points[3 * i], mesh.points[3 * i + 1], mesh.points[3 * i + 2]}; }
Vec normal(const Mesh& mesh, int32_t i) {
  return {mesh.normals[3 * i], mesh.normals[3 * i + 1], mesh.normals[3 * i + 2]};
}
// The right-hand normal of triangle t (counter-clockwise seen from where it points), times twice its area.
Vec faceNormal(const Mesh& mesh, size_t t) {
  Vec a = point(mesh, mesh.polygons[3 * t]), b = point(mesh, mesh.polygons[3 * t + 1]),
      c = point(mesh, mesh.polygons[3 * t + 2]);
  // For a = (0,0,0), b = (1,0,0) and c = (0,1,0) this gives (0,0,1): z is positive for a triangle
  // counter-clockwise seen from +z, and the length 1 is twice its area of 0.5.
  return cross(sub(b, a), sub(c, a));
}

// The mesh as the show reads it back from its file.
Mesh viaText(const MmfMesh& source) {
  std::string text = writeMmfText(source);
  char line[kMmfLineLength + 1];
  Mesh mesh;
  // The parse result is not checked here: a failed parse shows up as differing arrays, or as a
  // checkMesh failure, in expectSameArrays.
  parseMmfText(text.data(), text.size(), line, mesh);
  return mesh;
}
Mesh viaBinary(const MmfMesh& source) {
  std::vector<unsigned char> bytes = writeMmfBinary(source);
  Mesh mesh;
  std::string why;
  // EXPECT rather than ASSERT, so the test goes on and the array comparisons show what differs.
  EXPECT_EQ(parseBinMmf(bytes.data(), bytes.size(), mesh, &why), 0) << why;
  return mesh;
}

// The arrays must come back exactly, with no float tolerance, and the result must also pass
// checkMesh.
void expectSameArrays(const Mesh& mesh, const MmfMesh& source) {
  EXPECT_EQ(mesh.points, source.points);
  EXPECT_EQ(mesh.normals, source.normals);
  EXPECT_EQ(mesh.uvs, source.uvs);
  EXPECT_EQ(mesh.polygons, source.polygons);
  std::string why;
  EXPECT_EQ(checkMesh(mesh, &why), 0) << why;
}

}  // namespace

TEST(SharedMeshes, ViewportQuadCoversClipSpaceFacingTheViewerWithUvsAcrossIt) {
  Mesh quad = viaText(makeViewportQuad());
  // The source is built again to compare against, so makeViewportQuad must give the same mesh on
  // each call.
  expectSameArrays(quad, makeViewportQuad());
  ASSERT_EQ(quad.textures.size(), 1u) << "the texture list makes the client-memory draw feed the uvs";
  EXPECT_EQ(quad.textures[0].path, "textures\\viewport.png");
  float area = 0;
  for (size_t t = 0; t < quad.polygons.size() / 3; ++t) {
    Vec n = faceNormal(quad, t);
    EXPECT_GT(n.z, 0) << "triangle " << t << " is counter-clockwise seen from +z";
    // The quad is flat in z, so n.z / 2 is the triangle's signed area; the 2 x 2 square of -1..1
    // sums to 4.
    area += n.z / 2;
  }
  EXPECT_FLOAT_EQ(area, 4.0f) << "the triangles tile all of -1..1 x -1..1";
  for (size_t v = 0; v < quad.points.size() / 3; ++v) {
    Vec p = point(quad, (int32_t)v);
    EXPECT_EQ(std::fabs(p.x), 1.0f);
    EXPECT_EQ(std::fabs(p.y), 1.0f);
    EXPECT_EQ(p.z, 0.0f);
    // The corner (-1, 1) gets u = 0 and v = 1.
    EXPECT_EQ(quad.uvs[2 * v], (p.x + 1) / 2) << "u runs 0..1 left to right";
    EXPECT_EQ(quad.uvs[2 * v + 1], (p.y + 1) / 2) << "v runs 0..1 bottom to top";
  }
}

TEST(SharedMeshes, EnvironmentCubeSurroundsTheCameraFacingInward) {
  Mesh cube = viaBinary(makeEnvironmentCube());
  expectSameArrays(cube, makeEnvironmentCube());
  // 36 indices make 12 triangles, two for each face.
  ASSERT_EQ(cube.polygons.size(), 36u);
  float area = 0;
  for (size_t t = 0; t < cube.polygons.size() / 3; ++t) {
    Vec n = faceNormal(cube, t);
    Vec centre = point(cube, cube.polygons[3 * t]);
    // The cube is centred on the origin, so any corner of a triangle dotted with an
    // inward-pointing n is negative: on the z = -50 face n points along +z, and the dot is -50
    // times its length.
    EXPECT_LT(dot(n, centre), 0) << "triangle " << t << " is counter-clockwise seen from inside";
    // The length of n is twice the area whatever way n points, so this sums unsigned areas: 6 x
    // 100 x 100 = 60000.
    area += std::sqrt(dot(n, n)) / 2;
  }
  EXPECT_FLOAT_EQ(area, 6 * 100.0f * 100.0f) << "six faces of 100 x 100, no gaps or overlaps";
  for (size_t v = 0; v < cube.points.size() / 3; ++v) {
    Vec p = point(cube, (int32_t)v), n = normal(cube, (int32_t)v);
    // Each vertex lies on the surface: its largest coordinate magnitude is the half-size, 50.
    EXPECT_EQ(std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))), 50.0f);
    EXPECT_FLOAT_EQ(dot(n, n), 1.0f);
    // Normals face outward while the winding faces inward; each is checked on its own. For
    // example, (0,0,-1) at z = -50 gives 50.
    EXPECT_FLOAT_EQ(dot(n, p), 50.0f) << "normals point outward along the face's axis";
    EXPECT_GE(cube.uvs[2 * v], 0.0f);
    EXPECT_LE(cube.uvs[2 * v], 1.0f);
  }
  // Seen from inside, u grows to the right and v upward: on the -z face (straight
  // ahead of the first camera) right is +x and up is +y.
  for (size_t v = 0; v < cube.points.size() / 3; ++v) {
    Vec p = point(cube, (int32_t)v);
    // A vertex at z = -50 can belong to a side face; the normal test keeps only the -z face's
    // vertices.
    if (p.z != -50.0f || normal(cube, (int32_t)v).z != -1.0f) continue;
    // x = -50 gives u = 0, and x = 50 gives u = 1.
    EXPECT_EQ(cube.uvs[2 * v], (p.x + 50) / 100);
    EXPECT_EQ(cube.uvs[2 * v + 1], (p.y + 50) / 100);
  }
}

TEST(SharedMeshes, TextPlateIsAFourToOnePlateFacingPlusZ) {
  Mesh plate = viaBinary(makeTextPlate());
  expectSameArrays(plate, makeTextPlate());
  float area = 0;
  for (size_t t = 0; t < plate.polygons.size() / 3; ++t) {
    Vec n = faceNormal(plate, t);
    EXPECT_GT(n.z, 0) << "triangle " << t << " is counter-clockwise seen from +z";
    area += n.z / 2;
  }
  // 1.2 x 0.3 = 0.36, which float cannot hold exactly, hence the tolerance.
  EXPECT_NEAR(area, 1.2f * 0.3f, 1e-6f) << "the triangles tile the plate once";
  for (size_t v = 0; v < plate.points.size() / 3; ++v) {
    Vec p = point(plate, (int32_t)v);
    EXPECT_EQ(p.z, 0.0f);
    // A half-width of 0.6 and a half-height of 0.15 give the 4:1 plate.
    EXPECT_LE(std::fabs(p.x), 0.6f);
    EXPECT_LE(std::fabs(p.y), 0.15f);
    EXPECT_EQ(normal(plate, (int32_t)v).z, 1.0f);
    // x = -0.6 gives u = 0, and x = 0.6 gives u = 1.
    EXPECT_NEAR(plate.uvs[2 * v], (p.x + 0.6f) / 1.2f, 1e-6f);
    EXPECT_NEAR(plate.uvs[2 * v + 1], (p.y + 0.15f) / 0.3f, 1e-6f);
  }
}
