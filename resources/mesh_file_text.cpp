// The tagged text mesh format (only "objects/quad.mmf" uses it).
//
// The file is read line by line into the Loader's 256-byte line buffer; tags
// are found by substring anywhere in a line, sections end at the first later
// line holding their closer, and "</MMF>" outside a section ends the file.
// Damaged text never stops the reader and never makes it read outside the
// buffer: a line that does not scan is skipped, a section without its closer
// ends with the text, an over-long line keeps its first 255 characters, and an
// item without a proper source line adds no texture. checkMesh then decides
// whether what was read is a usable mesh.
//
// Numbers are read like "%f" and "%d" would read them, but with the C
// locale's decimal point whatever locale the settings dialog's toolkit set.
#include <charconv>
#include <cstring>

#include "app/log.h"
#include "resources/load_failure.h"
#include "resources/loader.h"
#include "resources/mesh_file.h"

static const char* const kQuadPath = "objects/quad.mmf";
static_assert(sizeof(Loader::lineBuffer) == kMmfLineLength + 1, "the reader fills the Loader's line buffer");

namespace {

struct LineReader {
  const char* text;
  size_t size;
  size_t position = 0;
  char* line;  // kMmfLineLength + 1 bytes

  // The next line without its line feed; false (and an empty line) at the end.
  bool next() {
    line[0] = 0;
    if (position >= size) return false;
    size_t length = 0;
    while (position < size && text[position] != '\n') {
      if (length < kMmfLineLength) line[length++] = text[position];
      ++position;
    }
    line[length] = 0;
    if (position < size) ++position;  // the line feed
    return true;
  }
  bool has(const char* tag) const { return std::strstr(line, tag) != nullptr; }
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Reads one number after optional blanks, as scanf's %f or %d would; null
// when there is none.
template <typename Number>
const char* scanNumber(const char* p, Number* value) {
  while (isBlank(*p)) ++p;
  if (*p == '+' && p[1] != '-') ++p;
  std::from_chars_result result = std::from_chars(p, p + std::strlen(p), *value);
  return result.ec == std::errc() ? result.ptr : nullptr;
}

// Appends `count` numbers of the line to `values`, or nothing when the line
// does not hold that many.
template <typename Number>
void appendLine(const char* line, int count, std::vector<Number>& values) {
  Number scanned[3];
  const char* p = line;
  for (int i = 0; i < count; ++i) {
    p = scanNumber(p, &scanned[i]);
    if (!p) return;
  }
  values.insert(values.end(), scanned, scanned + count);
}

template <typename Number>
void readNumberSection(LineReader& reader, const char* closer, int count, std::vector<Number>& values) {
  while (reader.next() && !reader.has(closer)) appendLine(reader.line, count, values);
}

void readTextureSection(LineReader& reader, std::vector<GLTexture>& textures) {
  while (reader.next() && !reader.has("</textures>")) {
    if (!reader.has("<item>")) continue;
    if (!reader.next()) return;
    const char* open = std::strstr(reader.line, "<source>");
    const char* close = open ? std::strstr(open + 8, "</source>") : nullptr;
    if (!close) continue;
    GLTexture texture;
    texture.path.assign(open + 8, close);
    for (char& c : texture.path)
      if (c == '/') c = '\\';
    textures.push_back(texture);
  }
}

}  // namespace

void parseMmfText(const char* text, size_t size, char* line, Mesh& out) {
  LineReader reader{text, size, 0, line};
  while (reader.next()) {
    if (reader.has("</MMF>")) break;
    // After a section the current line is its closer, and the later tests
    // look at that line too.
    if (reader.has("<points>")) readNumberSection(reader, "</points>", 3, out.points);
    if (reader.has("<normals>")) readNumberSection(reader, "</normals>", 3, out.normals);
    if (reader.has("<uvs>")) readNumberSection(reader, "</uvs>", 2, out.uvs);
    if (reader.has("<polygons>")) readNumberSection(reader, "</polygons>", 3, out.polygons);
    if (reader.has("<surfaces>") && !reader.has("</surfaces>")) {
      while (reader.next() && !reader.has("</surfaces>")) {
      }
    }
    if (reader.has("<textures>")) readTextureSection(reader, out.textures);
  }
}

int loadMmf(Mesh& mesh, Loader& loader) {
  if (coreLog.enabled) coreLog.stream << "\nload mmf: " << kQuadPath << "\n";
  std::vector<char> bytes;
  if (readMeshFile(kQuadPath, loader, bytes) != 0) return 1;
  Mesh parsed;
  parseMmfText(bytes.data(), bytes.size(), loader.lineBuffer, parsed);
  if (acceptMesh(mesh, parsed, kQuadPath) == 0) return 0;
  noteLoadFailure(kQuadPath, "parse");
  return 1;
}
