// Hand-written assets: every file below assets/data/ goes into the archive
// under its relative path (effect sources, texts).
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/asset_registry.h"

// Adds every regular file under assets/data/ to the archive, named by its path relative to that
// directory.
static int addStaticFiles(AssetContext& context) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(context.assetsDir) / "data";
  std::error_code error;
  // A missing or unreadable data directory adds nothing and still reports success.
  if (!fs::is_directory(root, error)) return 0;
  std::vector<std::string> paths;
  // Failures come back through `error`, which also ends the loop, so a listing that stops part way
  // is reported below instead of throwing.
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_regular_file()) paths.push_back(fs::relative(it->path(), root).generic_string());
  }
  if (error) {
    std::fprintf(stderr, "static files: cannot list %s\n", root.c_str());
    return 1;
  }
  // Sorting makes the order of additions independent of the filesystem's iteration order.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    std::vector<unsigned char> bytes;
    if (!context.readSource("data/" + path, &bytes)) {
      std::fprintf(stderr, "static files: cannot read %s\n", path.c_str());
      return 1;
    }
    context.add(path, std::move(bytes));
  }
  return 0;
}

static AssetRegistrar registrar("static files", addStaticFiles);
