// Checks of the XML archive frame (see xml_archive_frame.h).
//
// A small hand-written scanner over the bytes the loader holds: every step is
// bounded by the size, nothing is allocated beyond attribute values, and the
// first deviation from the shape Boost writes is reported with what was
// expected. Attribute order is free, as in Boost's own grammar; attribute
// values must be in double quotes, as Boost writes them.
#include "resources/scenemodel/xml_archive_frame.h"

#include <boost/archive/basic_archive.hpp>

#include <cstring>
#include <map>
#include <vector>

namespace {

struct Scanner {
  const char* data;
  std::size_t size;
  std::size_t at = 0;

  bool atEnd() const { return at >= size; }
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  void skipSpace() {
    while (!atEnd() && isSpace(data[at])) ++at;
  }
  bool take(const char* text) {
    const std::size_t n = std::strlen(text);
    if (size - at < n || std::memcmp(data + at, text, n) != 0) return false;
    at += n;
    return true;
  }
  bool takeName(std::string& name) {
    const std::size_t start = at;
    while (!atEnd()) {
      const char c = data[at];
      if (isSpace(c) || c == '=' || c == '>' || c == '/' || c == '<' || c == '"') break;
      ++at;
    }
    name.assign(data + start, at - start);
    return !name.empty();
  }
  // Attributes up to the closing '>' of a start tag; false on anything else.
  bool takeAttributes(std::map<std::string, std::string>& attributes, std::string& error) {
    for (;;) {
      skipSpace();
      if (atEnd()) {
        error = "the archive ends inside a start tag";
        return false;
      }
      if (data[at] == '>') {
        ++at;
        return true;
      }
      std::string name;
      if (!takeName(name)) {
        error = "malformed attribute";
        return false;
      }
      skipSpace();
      if (!take("=")) {
        error = "attribute " + name + " has no value";
        return false;
      }
      skipSpace();
      if (!take("\"")) {
        error = "attribute " + name + " is not quoted";
        return false;
      }
      const std::size_t start = at;
      while (!atEnd() && data[at] != '"' && data[at] != '<') ++at;
      if (atEnd() || data[at] != '"') {
        error = "attribute " + name + " is not closed";
        return false;
      }
      if (attributes.count(name) != 0) {
        error = "attribute " + name + " is repeated";
        return false;
      }
      attributes[name].assign(data + start, at - start);
      ++at;
    }
  }
};

bool parseDecimal(const std::string& text, unsigned long& value) {
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return true;
}

}  // namespace

int readXmlArchiveHead(const char* data, std::size_t size, XmlArchiveHead& head, std::string& error) {
  Scanner s{data, size};
  s.skipSpace();
  if (!s.take("<?xml") || s.atEnd() || !Scanner::isSpace(s.data[s.at])) {
    error = "no XML declaration";
    return 1;
  }
  bool closed = false;
  while (!closed && !s.atEnd()) {
    if (s.take("?>")) closed = true;
    else ++s.at;
  }
  if (!closed) {
    error = "the XML declaration is not closed";
    return 1;
  }
  s.skipSpace();
  if (!s.take("<!DOCTYPE")) {
    error = "no <!DOCTYPE boost_serialization>";
    return 1;
  }
  s.skipSpace();
  if (!s.take("boost_serialization")) {
    error = "no <!DOCTYPE boost_serialization>";
    return 1;
  }
  s.skipSpace();
  if (!s.take(">")) {
    error = "no <!DOCTYPE boost_serialization>";
    return 1;
  }
  s.skipSpace();
  if (!s.take("<boost_serialization") || s.atEnd() || !Scanner::isSpace(s.data[s.at])) {
    error = "no <boost_serialization> element";
    return 1;
  }
  std::map<std::string, std::string> archive;
  if (!s.takeAttributes(archive, error)) return 1;
  if (archive.size() != 2 || archive["signature"] != "serialization::archive") {
    error = "invalid signature";
    return 1;
  }
  unsigned long version = 0;
  const unsigned long newest = static_cast<std::uint_least16_t>(boost::archive::BOOST_ARCHIVE_VERSION());
  if (!parseDecimal(archive["version"], version) || version < 3 || version > newest) {
    error = "unsupported version";
    return 1;
  }

  s.skipSpace();
  head.rootStart = s.at;
  std::string rootName;
  if (!s.take("<") || !s.takeName(rootName)) {
    error = "no root element";
    return 1;
  }
  std::map<std::string, std::string> root;
  if (!s.takeAttributes(root, error)) return 1;
  // Boost's grammar takes every attribute whose name begins with "class_id"
  // (class_id_reference included) as the class number, the last one winning.
  bool otherClassNumber = false;
  for (const auto& attribute : root)
    if (attribute.first != "class_id" && attribute.first.compare(0, 8, "class_id") == 0) otherClassNumber = true;
  if (otherClassNumber || root["class_id"] != "0") {
    error = "the root element is not of class 0";
    return 1;
  }
  head.libraryVersion = static_cast<unsigned>(version);
  return 0;
}

// Skips to just past `close`; false when the archive ends first.
static bool skipPast(Scanner& s, const char* close) {
  const std::size_t n = std::strlen(close);
  while (s.size - s.at >= n) {
    if (std::memcmp(s.data + s.at, close, n) == 0) {
      s.at += n;
      return true;
    }
    ++s.at;
  }
  s.at = s.size;
  return false;
}

int checkXmlTagNesting(const char* data, std::size_t size, std::string& error) {
  Scanner s{data, size};
  std::vector<std::string> open;
  while (skipPast(s, "<")) {
    if (s.take("?")) {
      skipPast(s, "?>");
    } else if (s.take("!")) {
      skipPast(s, ">");
    } else if (s.take("/")) {
      std::string name;
      s.takeName(name);
      if (open.empty() || name == "boost_serialization") return 0;
      if (name != open.back()) {
        error = "XML start/end tag mismatch - " + open.back();
        return 1;
      }
      open.pop_back();
      if (open.empty()) return 0;  // the root is closed
    } else {
      std::string name;
      s.takeName(name);
      // To the tag's end, over quoted attribute values; "/>" closes it at once.
      bool quoted = false, selfClosing = false;
      while (!s.atEnd()) {
        const char c = s.data[s.at++];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '>') {
          selfClosing = s.at >= 2 && s.data[s.at - 2] == '/';
          break;
        }
      }
      if (!selfClosing) open.push_back(name);
    }
  }
  return 0;
}

int checkXmlArchiveTail(const char* data, std::size_t size, std::string& error) {
  Scanner s{data, size};
  s.skipSpace();
  if (!s.take("</boost_serialization")) {
    error = s.atEnd() ? "the archive ends before </boost_serialization>"
                      : "unexpected content after the root element";
    return 1;
  }
  s.skipSpace();
  if (!s.take(">")) {
    error = "the archive ends inside </boost_serialization>";
    return 1;
  }
  s.skipSpace();
  if (!s.atEnd()) {
    error = "unexpected content after </boost_serialization>";
    return 1;
  }
  return 0;
}
