// See data_zip_copy.h.
#include "tests/preview/data_zip_copy.h"

#include <zip.h>

#include <cstdlib>
#include <cstring>

bool copyDataZipWithItem(const std::string& archive, const char* item, const void* bytes, size_t size) {
  // The paths go into a shell command inside single quotes; a nonzero exit status of the cp counts
  // as failure.
  if (std::system(("cp '" VV_BIN_DIR "/data.zip' '" + archive + "'").c_str()) != 0) return false;
  int error = 0;
  zip_t* zip = zip_open(archive.c_str(), 0, &error);
  if (!zip) return false;
  // The source owns its copy and frees it once the archive is written.
  void* copy = std::malloc(size ? size : 1);
  if (!copy) {
    zip_discard(zip);
    return false;
  }
  std::memcpy(copy, bytes, size);
  zip_source_t* source = zip_source_buffer(zip, copy, size, 1);
  if (!source) {
    std::free(copy);
    zip_discard(zip);
    return false;
  }
  // ZIP_FL_OVERWRITE replaces an item of the same name. When the add fails, the archive has not
  // taken the source, so it is freed here.
  if (zip_file_add(zip, item, source, ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    zip_discard(zip);
    return false;
  }
  // libzip writes the changes only at zip_close; each earlier failure discards them.
  return zip_close(zip) == 0;
}
