// verivurid-assets: builds data.zip from the generators and the files under
// assets/.
//
//   verivurid-assets --assets DIR --out FILE [--only NAME]...
//
// The archive is written with libzip, entries sorted by path, every time stamp
// fixed, so the same sources make the same bytes. It is written beside the
// destination first and renamed into place, so a failed build never leaves a
// half-written data.zip.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "platform/standard_options.h"
#include "tools/assetgen/asset_registry.h"

static const ProgramDescription assetTool = {
    "verivurid-assets", "--assets DIR --out FILE [--only GENERATOR]...",
    "Builds the show's data.zip from the asset sources in DIR and the generators\n"
    "compiled into this tool. The same sources always give the same bytes.\n"
    "\n"
    "Options:\n"
    "  --assets DIR        the asset sources (default: assets)\n"
    "  --out FILE          the archive to write (default: data.zip)\n"
    "  --only GENERATOR    run only this generator (may be repeated)\n"};

// 2008-10-19 00:05:19, the show's release stamp, as a fixed DOS time.
static time_t fixedTimestamp() {
  // Zero-initialising leaves the hour and the other unset fields at zero. tm_year counts from 1900
  // and tm_mon from zero.
  struct tm stamp = {};
  stamp.tm_year = 2008 - 1900;
  stamp.tm_mon = 9;
  stamp.tm_mday = 19;
  stamp.tm_min = 5;
  stamp.tm_sec = 19;
  stamp.tm_isdst = 0;
  // timegm reads the fields as UTC, so the stamp does not depend on the build machine's time zone.
  return timegm(&stamp);
}

static int writeArchive(const std::string& outPath, const std::vector<AssetFile>& files) {
  std::string tempPath = outPath + ".tmp";
  // A leftover temporary file from an earlier failed run is removed before the archive is created
  // at that path.
  std::remove(tempPath.c_str());
  int error = 0;
  zip_t* archive = zip_open(tempPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) {
    std::fprintf(stderr, "verivurid-assets: cannot create %s (libzip error %d)\n", tempPath.c_str(), error);
    return 1;
  }
  time_t stamp = fixedTimestamp();
  for (const AssetFile& file : files) {
    // With freep 0, libzip does not take ownership of the bytes and reads them only at zip_close,
    // so files must stay alive until then.
    zip_source_t* source = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
    if (!source) {
      std::fprintf(stderr, "verivurid-assets: %s: %s\n", file.path.c_str(), zip_strerror(archive));
      zip_discard(archive);
      return 1;
    }
    zip_int64_t index = zip_file_add(archive, file.path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      std::fprintf(stderr, "verivurid-assets: %s: %s\n", file.path.c_str(), zip_strerror(archive));
      // When the add fails, the source still belongs to the caller, so it is freed before the
      // archive is discarded.
      zip_source_free(source);
      zip_discard(archive);
      return 1;
    }
    // Compressible entries are deflated at level 9; the others are stored as they are.
    zip_set_file_compression(archive, (zip_uint64_t)index, file.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                             file.compress ? 9 : 0);
    zip_file_set_mtime(archive, (zip_uint64_t)index, stamp, 0);
  }
  if (zip_close(archive) != 0) {
    std::fprintf(stderr, "verivurid-assets: writing %s: %s\n", tempPath.c_str(), zip_strerror(archive));
    zip_discard(archive);
    return 1;
  }
  // Only a complete archive is renamed onto outPath. If the rename fails, the .tmp file stays
  // behind and the destination is not replaced.
  if (std::rename(tempPath.c_str(), outPath.c_str()) != 0) {
    std::perror("verivurid-assets: rename");
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  int answered = answerHelpOrVersion(argc, argv, assetTool);
  // A negative result means neither help nor version was asked for; otherwise it is the exit
  // status to return.
  if (answered >= 0) return answered;
  std::string assetsDir = "assets";
  std::string outPath = "data.zip";
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    // An option missing its value, or any other argument, falls through to reportWrongUsage.
    if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) assetsDir = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outPath = argv[++i];
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only.insert(argv[++i]);
    else return reportWrongUsage(assetTool, argv[i]);
  }

  std::vector<RegisteredGenerator> generators = registeredGenerators();
  // Generators run in name order, not registration order, so their files arrive in the same order
  // on every build.
  std::sort(generators.begin(), generators.end(),
            [](const RegisteredGenerator& a, const RegisteredGenerator& b) { return a.name < b.name; });
  AssetContext context;
  context.assetsDir = assetsDir;
  for (const RegisteredGenerator& entry : generators) {
    // --only names that match no generator are skipped silently. If none match, nothing is added,
    // and the empty check below fails.
    if (!only.empty() && !only.count(entry.name)) continue;
    if (entry.generator(context) != 0) {
      std::fprintf(stderr, "verivurid-assets: generator \"%s\" failed\n", entry.name.c_str());
      return 1;
    }
  }

  // The sort is stable, so equal paths keep generator order. Duplicates end up next to each other,
  // which the following loop relies on.
  std::stable_sort(context.files.begin(), context.files.end(),
                   [](const AssetFile& a, const AssetFile& b) { return a.path < b.path; });
  for (size_t i = 1; i < context.files.size(); ++i) {
    if (context.files[i].path == context.files[i - 1].path) {
      std::fprintf(stderr, "verivurid-assets: two generators wrote %s\n", context.files[i].path.c_str());
      return 1;
    }
  }
  if (context.files.empty()) {
    std::fprintf(stderr, "verivurid-assets: nothing to write\n");
    return 1;
  }
  return writeArchive(outPath, context.files);
}
