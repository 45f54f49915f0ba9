// The two mesh file readers through the Loader, as the show calls them: what
// each kind of file yields, what is refused, and what the log says.
#include <gtest/gtest.h>

#include <cstring>

#include "app/log.h"
#include "resources/mesh.h"
#include "resources/mesh_file.h"
#include "tests/textures/resource_test_support.h"
#include "tools/assetgen/meshes/mmf_writer.h"

namespace {

const std::string kPoints = "<points>\n0 0 0\n1 0 0\n0 1 0\n</points>\n";
const std::string kNormals = "<normals>\n0 0 1\n0 0 1\n0 0 1\n</normals>\n";
const std::string kUvs = "<uvs>\n0 0\n1 0\n0 1\n</uvs>\n";
const std::string kPolygons = "<polygons>\n0 1 2\n</polygons>\n";
const std::string kTextures = "<textures>\n<item>\n<source>textures/a.png</source>\n</item>\n</textures>\n";
// kWhole is the complete valid text: one object holding every section and one texture. It is the
// baseline for the cases below and the good file in the refusal test.
const std::string kWhole = "<MMF>\n<object>\n" + kPoints + kNormals + kUvs + kPolygons + kTextures + "</object>\n</MMF>\n";

// These are what the sections above should parse to: 9 floats, or 3 vertices, with 3 normals, 3
// uvs and one triangle.
const std::vector<float> kTrianglePoints = {0, 0, 0, 1, 0, 0, 0, 1, 0};
const std::vector<float> kTriangleNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
const std::vector<float> kTriangleUvs = {0, 0, 1, 0, 0, 1};
const std::vector<int32_t> kTrianglePolygons = {0, 1, 2};

// Replaces every occurrence of `from`. The search resumes after the inserted text, so a
// replacement that contains `from` is not rewritten again. For example, turning "\n" into "\r\n"
// continues two characters past the match, after the new "\r\n".
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Collects the texture paths in mesh order, so the expected list can be compared in a single
// check.
std::vector<std::string> texturePaths(const Mesh& mesh) {
  std::vector<std::string> paths;
  for (const GLTexture& texture : mesh.textures) paths.push_back(texture.path);
  return paths;
}

// TextCase has no normals field, because every case below expects kTriangleNormals.
struct TextCase {
  const char* name;
  std::string text;
  std::vector<float> points, uvs;
  std::vector<int32_t> polygons;
  std::vector<std::string> textures;
};

}  // namespace

TEST(MeshFileText, EachKindOfFileYieldsItsArrays) {
  // Were the rest of a cut line read as a line of its own, it would add a fourth point.
  const std::string longNumbers = "0.5 0.5 0.5" + std::string(290, ' ') + "9 9 9\n";
  // The expected texture paths show that sources have forward slashes turned into backslashes and
  // keep their blanks. They also show that text after the end tag is ignored. A surfaces section
  // is skipped even when it holds number lines and a "</points>" line, and a section left open
  // still yields its lines.
  const TextCase cases[] = {
      {"sections in file order", kWhole, kTrianglePoints, kTriangleUvs, kTrianglePolygons, {"textures\\a.png"}},
      {"sections in another order", "<MMF>\n" + kPolygons + kTextures + kUvs + kNormals + kPoints + "</MMF>\n",
       kTrianglePoints, kTriangleUvs, kTrianglePolygons, {"textures\\a.png"}},
      {"no textures section", kPoints + kNormals + kUvs + kPolygons, kTrianglePoints, kTriangleUvs, kTrianglePolygons, {}},
      {"forward slashes and blanks in sources",
       kPoints + kNormals + kPolygons +
           "<textures>\n<item>\n<source> maps/sub dir/b.png </source>\n</item>\n<item>\n<source>c.jpg</source>\n"
           "</item>\n</textures>\n",
       kTrianglePoints, {}, kTrianglePolygons, {" maps\\sub dir\\b.png ", "c.jpg"}},
      {"text after the end tag", kWhole + "<points>\n9 9 9\n</points>\n<polygons>\n0 0 0\n</polygons>\n",
       kTrianglePoints, kTriangleUvs, kTrianglePolygons, {"textures\\a.png"}},
      {"no end tag", "<MMF>\n" + kPoints + kNormals + kPolygons, kTrianglePoints, {}, kTrianglePolygons, {}},
      {"surfaces section holding numbers",
       kPoints + "<surfaces>\n5 5 5\n</points>\n7 7 7\n</surfaces>\n" + kNormals + kPolygons, kTrianglePoints, {},
       kTrianglePolygons, {}},
      {"surfaces opened and closed on one line", "<surfaces></surfaces>\n" + kPoints + kNormals + kPolygons,
       kTrianglePoints, {}, kTrianglePolygons, {}},
      {"carriage returns before line feeds", replaced(kPoints + kNormals + kUvs + kPolygons, "\n", "\r\n"),
       kTrianglePoints, kTriangleUvs, kTrianglePolygons, {}},
      {"lines that do not scan are skipped",
       "<points>\n0 0 0\nabc\n1 0 0\n1 2\n0 1 0\n</points>\n" + kNormals + "<polygons>\n0 1\nx y z\n0 1 2\n</polygons>\n",
       kTrianglePoints, {}, kTrianglePolygons, {}},
      {"over-long lines are cut", "<points>\n" + longNumbers + std::string(400, 'x') + "\n1 0 0\n0 1 0\n</points>\n" +
                                      kNormals + kPolygons,
       {0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 1, 0}, {}, kTrianglePolygons, {}},
      {"section without its closer", kPoints + kNormals + "<polygons>\n0 1 2\n", kTrianglePoints, {},
       kTrianglePolygons, {}},
      {"item without a source line",
       kPoints + kNormals + kPolygons + "<textures>\n<item>\n<other>x</other>\n<item>\n<source>b</source>\n</textures>\n",
       kTrianglePoints, {}, kTrianglePolygons, {"b"}},
      {"item at the end of the text", kPoints + kNormals + kPolygons + "<textures>\n<item>", kTrianglePoints, {},
       kTrianglePolygons, {}},
  };
  // Every case is stored as objects/quad.mmf, the name loadMmf opens, since it is given no path.
  for (const TextCase& c : cases) {
    ResourceArchive archive({{"objects/quad.mmf", textFile(c.text)}});
    Mesh mesh;
    ASSERT_EQ(loadMmf(mesh, archive.archiveLoader), 0) << c.name << "\n" << archive.log();
    EXPECT_EQ(mesh.points, c.points) << c.name;
    EXPECT_EQ(mesh.normals, kTriangleNormals) << c.name;
    EXPECT_EQ(mesh.uvs, c.uvs) << c.name;
    EXPECT_EQ(mesh.polygons, c.polygons) << c.name;
    EXPECT_EQ(texturePaths(mesh), c.textures) << c.name;
    // The log holds exactly the two records, and the size is the text's byte count. Any further
    // line, such as an error record, fails the case.
    EXPECT_EQ(archive.log(), "\nload mmf: objects/quad.mmf\n\nfile: objects/quad.mmf size: " +
                                 std::to_string(c.text.size()) + "\n")
        << c.name;
  }
}

// A file that would make a draw read outside the arrays is refused when it
// is loaded, and the mesh keeps what it held.
TEST(MeshFileText, MeshesThatBreakTheInvariantsAreRefused) {
  // `why` is the start of the refusal message that the log must contain after " file error, ".
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"index at the vertex count", kPoints + kNormals + "<polygons>\n0 1 3\n</polygons>\n",
       "index 3 at position 2 is outside the 3 vertices"},
      {"negative index", kPoints + kNormals + "<polygons>\n-1 1 2\n</polygons>\n", "index -1 at position 0"},
      {"short normals", kPoints + "<normals>\n0 0 1\n</normals>\n" + kPolygons, "normals hold 3 floats for 3 vertices"},
      {"short uvs", kPoints + kNormals + "<uvs>\n0 0\n</uvs>\n" + kPolygons, "uvs hold 2 floats for 3 vertices"},
      {"no triangles", kPoints + kNormals, "no triangles"},
      {"nothing at all", "<MMF>\n</MMF>\n", "no triangles"},
  };
  // The archive also holds a valid file, yet the load still reads objects/quad.mmf and must fail.
  for (const Case& c : cases) {
    ResourceArchive archive({{"objects/quad.mmf", textFile(c.text)}, {"objects/good.mmf", textFile(kWhole)}});
    Mesh mesh;
    // These values are markers: if a refused load wrote any array, the checks after the load would
    // see different values.
    mesh.points = {7, 7, 7};
    mesh.polygons = {0, 0, 0};
    EXPECT_EQ(loadMmf(mesh, archive.archiveLoader), 1) << c.name;
    EXPECT_EQ(mesh.points, (std::vector<float>{7, 7, 7})) << c.name << " left the mesh untouched";
    EXPECT_EQ(mesh.polygons, (std::vector<int32_t>{0, 0, 0})) << c.name;
    // The search uses find rather than an exact match, so the message may continue after `why`, as
    // in "index -1 at position 0".
    EXPECT_NE(archive.log().find(std::string(" file error, ") + c.why), std::string::npos) << c.name << "\n"
                                                                                            << archive.log();
  }
}

// Only objects/other.mmf exists, so the file loadMmf opens is missing. The log then records a size
// of 0 and the marker points survive.
TEST(MeshFileText, MissingFileIsLoggedAndLeavesTheMesh) {
  ResourceArchive archive({{"objects/other.mmf", textFile(kWhole)}});
  Mesh mesh;
  mesh.points = {1, 2, 3};
  EXPECT_EQ(loadMmf(mesh, archive.archiveLoader), 1);
  EXPECT_EQ(mesh.points, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(archive.log(), "\nload mmf: objects/quad.mmf\n file not found: objects/quad.mmf\n file error, size 0\n");
}

namespace {

// A binary file from a hand-made header: word 0, then (length, offset) pairs
// for points, normals, uvs, polygons; `body` follows the 36 header bytes.
Bytes binaryFile(const std::vector<uint32_t>& pairs, const Bytes& body) {
  // The header is prefilled with 0xAB, so word 0 and any pair not given hold non-zero bytes. Each
  // given word is written little-endian from byte 4, and at most 8 are written. For example, 36 is
  // written as 24 00 00 00 in hex.
  Bytes bytes(36, 0xAB);
  for (size_t i = 0; i < pairs.size() && i < 8; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 + 4 * i + b] = (unsigned char)(pairs[i] >> (8 * b));
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// Copies the floats' bytes as they lie in memory, which is the same layout the reader's blocks
// hold.
Bytes floatBytes(const std::vector<float>& values) {
  Bytes bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// The layout is points in 36 bytes, then normals in 36, then three 4-byte indices, with no uvs.
// After the 36-byte header, these blocks start at 36, 72 and 108.
Bytes triangleBody() {
  Bytes body = floatBytes(kTrianglePoints);
  Bytes normals = floatBytes(kTriangleNormals);
  body.insert(body.end(), normals.begin(), normals.end());
  for (int32_t index : kTrianglePolygons) {
    Bytes word(4);
    std::memcpy(word.data(), &index, 4);
    body.insert(body.end(), word.begin(), word.end());
  }
  return body;
}

// Builds the same triangle for the asset tool's writer, optionally with its uvs.
MmfMesh writerTriangle(bool withUvs) {
  MmfMesh mesh;
  mesh.points = kTrianglePoints;
  mesh.normals = kTriangleNormals;
  if (withUvs) mesh.uvs = kTriangleUvs;
  mesh.polygons = kTrianglePolygons;
  return mesh;
}

}  // namespace

// In the wrapping case, the offset 0xFFFFFFFC plus the length 36 overflows 32 bits to 32, a
// position inside the file, so it must still be refused. In the last case, lengths of 24 mean 6
// floats, or 2 vertices, so index 2 is out of range.
TEST(MeshFileBinary, EachKindOfFileLoadsOrIsRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    int result;
    std::vector<float> uvs;
    const char* record;  // what the log ends with
  };
  // Points at 36, normals at 72, polygons at 108: the triangle's body.
  const Case cases[] = {
      {"written by the asset tool", writeMmfBinary(writerTriangle(true)), 0, kTriangleUvs, ""},
      {"empty uvs block", writeMmfBinary(writerTriangle(false)), 0, {}, ""},
      {"blocks out of order and unaligned",
       [] {
         Bytes body = Bytes(1, 0xEE);  // one byte of padding: every block starts unaligned
         Bytes tri = triangleBody();
         // Offsets inside the body are file offsets minus 36, so the polygons start at body byte
         // 72.
         Bytes polygons(tri.begin() + 72, tri.end());
         body.insert(body.end(), polygons.begin(), polygons.end());             // polygons at 37
         body.insert(body.end(), tri.begin() + 36, tri.begin() + 72);           // normals at 49
         body.insert(body.end(), tri.begin(), tri.begin() + 36);                // points at 85
         // The pairs are in the order points, normals, uvs and polygons: points 36 bytes at 85,
         // normals 36 at 49, an empty uvs block, and polygons 12 at 37.
         return binaryFile({36, 85, 36, 49, 0, 0, 12, 37}, body);
       }(),
       0, {}, ""},
      {"empty block pointing past the end", binaryFile({36, 36, 36, 72, 0, 0xFFFFFFF0u, 12, 108}, triangleBody()), 0,
       {}, ""},
      {"header cut short", Bytes(20, 0), 1, {}, " file error, header is shorter than 36 bytes\n"},
      {"block past the end", binaryFile({36, 36, 36, 72, 0, 0, 16, 108}, triangleBody()), 1, {},
       " file error, polygons block lies past the end of the file\n"},
      {"offset that wraps around", binaryFile({36, 0xFFFFFFFCu, 36, 72, 0, 0, 12, 108}, triangleBody()), 1, {},
       " file error, points block lies past the end of the file\n"},
      {"length not a multiple of 4", binaryFile({36, 36, 34, 72, 0, 0, 12, 108}, triangleBody()), 1, {},
       " file error, normals block length is not a multiple of 4\n"},
      {"index beyond the vertices", binaryFile({24, 36, 24, 72, 0, 0, 12, 108}, triangleBody()), 1, {},
       " file error, index 2 at position 2 is outside the 2 vertices\n"},
  };
  for (const Case& c : cases) {
    ResourceArchive archive({{"objects/thing.mmf", c.bytes}});
    Mesh mesh;
    // One texture is a marker. A refused load must leave it in place, and a successful binary load
    // must clear it.
    mesh.textures.resize(1);
    int result = loadBinMmf(mesh, "objects/thing.mmf", archive.archiveLoader);
    EXPECT_EQ(result, c.result) << c.name << "\n" << archive.log();
    std::string log = archive.log();
    // Every case logs this head. A success adds nothing after it, and a refusal adds one error
    // line.
    std::string head = "\nload bin mmf: objects/thing.mmf\n\nfile: objects/thing.mmf size: " + std::to_string(c.bytes.size()) + "\n";
    EXPECT_EQ(log, head + c.record) << c.name;
    if (result != 0) {
      EXPECT_EQ(mesh.textures.size(), 1u) << c.name << " left the mesh untouched";
      continue;
    }
    EXPECT_EQ(mesh.points, kTrianglePoints) << c.name;
    EXPECT_EQ(mesh.normals, kTriangleNormals) << c.name;
    EXPECT_EQ(mesh.uvs, c.uvs) << c.name;
    EXPECT_EQ(mesh.polygons, kTrianglePolygons) << c.name;
    EXPECT_TRUE(mesh.textures.empty()) << c.name << ": a binary mesh has no texture list";
  }
}

TEST(MeshFileBinary, ReloadingReplacesEveryArray) {
  MmfMesh square;
  // With x = i & 1 and y = i >> 1, the four vertices are (0,0), (1,0), (0,1) and (1,1). The two
  // triangles cover the unit square, which gives 12 point floats, 6 indices and 8 uv floats.
  for (int i = 0; i < 4; ++i) square.addVertex((float)(i & 1), (float)(i >> 1), 0, 0, 0, 1, 0.5f, 0.5f);
  square.addTriangle(0, 1, 3);
  square.addTriangle(0, 3, 2);
  square.textureSources.push_back("t.png");
  ResourceArchive archive({{"objects/quad.mmf", textFile(writeMmfText(square))},
                           {"objects/tri.mmf", writeMmfBinary(writerTriangle(false))}});
  Mesh mesh;
  ASSERT_EQ(loadMmf(mesh, archive.archiveLoader), 0);
  ASSERT_EQ(mesh.points.size(), 12u);
  ASSERT_EQ(mesh.textures.size(), 1u);
  // Loading the binary triangle over the text square must replace every array, including emptying
  // the uvs and the texture list.
  ASSERT_EQ(loadBinMmf(mesh, "objects/tri.mmf", archive.archiveLoader), 0);
  EXPECT_EQ(mesh.points, kTrianglePoints);
  EXPECT_EQ(mesh.normals, kTriangleNormals);
  EXPECT_TRUE(mesh.uvs.empty());
  EXPECT_EQ(mesh.polygons, kTrianglePolygons);
  EXPECT_TRUE(mesh.textures.empty());
  ASSERT_EQ(loadMmf(mesh, archive.archiveLoader), 0);
  EXPECT_EQ(mesh.points.size(), 12u) << "and back: nothing of the triangle remains";
  EXPECT_EQ(mesh.polygons.size(), 6u);
  EXPECT_EQ(mesh.uvs.size(), 8u);
}

// Damaged bytes anywhere in either format: any verdict, no read outside the
// buffer (this program is built with AddressSanitizer), no endless loop.
TEST(MeshFileParsers, OneByteChangesAndTruncationsStayWithinTheBuffer) {
  std::string text = kWhole;
  // A scratch line buffer of kMmfLineLength + 1 chars, shared by every parse below.
  std::vector<char> line(kMmfLineLength + 1);
  // Each character is replaced by each of the six values. At `at` equal to the size, the text is
  // parsed unchanged.
  for (size_t at = 0; at <= text.size(); ++at) {
    for (char value : {'\0', '\n', '<', '/', '9', 'x'}) {
      std::string changed = text.substr(0, at) + (at < text.size() ? std::string(1, value) + text.substr(at + 1) : "");
      std::vector<char> bytes(changed.begin(), changed.end());
      Mesh parsed;
      // The results are ignored: only staying inside the buffer and returning count here.
      parseMmfText(bytes.data(), bytes.size(), line.data(), parsed);
      std::string why;
      checkMesh(parsed, &why);
    }
  }
  Bytes binary = writeMmfBinary(writerTriangle(true));
  int refused = 0;
  for (size_t at = 0; at < binary.size(); ++at) {
    for (unsigned char value : {0x00, 0x03, 0x80, 0xFF}) {
      Bytes changed = binary;
      changed[at] = value;
      // Each changed binary is parsed whole and also cut to its first `at` bytes.
      for (size_t length : {changed.size(), at}) {
        Bytes cut(changed.begin(), changed.begin() + length);
        Mesh parsed;
        std::string why;
        if (parseBinMmf(cut.data(), cut.size(), parsed, &why) != 0 || checkMesh(parsed, &why) != 0) ++refused;
      }
    }
  }
  // At least one variant must be refused, so the refusal paths really ran. For example, the cut at
  // 0 bytes leaves no header at all.
  EXPECT_GT(refused, 0);
}
