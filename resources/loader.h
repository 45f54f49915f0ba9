// Loader: the global owner of the open "data.zip".
//
// Every asset loader asks fileSize, allocates that many bytes (text formats
// one more for a terminating zero) and calls extractFile into them. Both calls
// look the item up again; they use the archive's current item and must not be
// interleaved.
#pragma once
#include <cstdint>
#include <string>

#include "resources/zip_reader.h"

class Loader {
 public:
  char lineBuffer[256] = {};  // scratch line for the text mesh reader
  bool opened = false;        // "data.zip" was opened at construction
  ArchiveHandle* archive = nullptr;
  // When set (the preview's --assets DIR/data), an item found there as a
  // loose regular file is read from it instead of the archive; the show
  // leaves it empty.
  std::string looseFolder;
  std::string looseName;   // the loose item fileSize last reported on, and its size
  uint32_t looseSize = 0;

  // Opens the show's data.zip: the one beside the program, else the current
  // folder's, else the installed copy (resources/data_location.h).
  Loader();
  // Opens the named archive (tools use other names); null opens nothing.
  explicit Loader(const char* archiveName);
  ~Loader();
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // The item's uncompressed size, or 0 when there is no such item.
  uint32_t fileSize(const char* name);
  // 0 when the whole item was written into *buffer (which holds at least
  // fileSize(name) bytes), 1 otherwise.
  int extractFile(const char* name, char** buffer);

  // The loose file standing for the item, or "" when there is none (no
  // folder, no such regular file, or a name that would leave the folder).
  // Found as the archive finds items: a file spelt in other letter case, or
  // a name with '\\' for '/', is the same item.
  std::string loosePath(const char* name) const;

  // Opens the named archive and then closes the one open before, if any;
  // reports a failure like the constructor, and then keeps the old one open
  // (and `opened` as it was). Returns 0 when it opened.
  int open(const char* archiveName);
};

// Item names compare as the archive compares them: letter case ignored, and
// '\\' the same as '/'.
bool sameItemName(const std::string& a, const std::string& b);

extern Loader loader;
