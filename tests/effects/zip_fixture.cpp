// ZIP fixtures through libzip: the loading tests need real archives, not a
// model of one, since the Loader's own reader reads them.
#include "tests/effects/zip_fixture.h"

#include <zip.h>

bool writeZipFixture(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const auto& file : files) {
    zip_source_t* source = zip_source_buffer(archive, file.second.data(), file.second.size(), 0);
    if (!source || zip_file_add(archive, file.first.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}
