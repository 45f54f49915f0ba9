// The asset builder's registry of generators.
//
// Every component adds the generators of the assets it needs as source files
// of the asset tool; each file registers its generator with a static
// AssetRegistrar, so no central list has to change. The tool runs them in the
// order of their names and writes the archive sorted by path, so the same
// sources give the same bytes on every build.
#pragma once
#include <string>
#include <vector>

struct AssetFile {
  std::string path;                  // archive path, lower case, "/" separated
  std::vector<unsigned char> bytes;  // the file's content
  bool compress = true;              // false for data that is compressed already (Ogg, JPEG, PNG)
};

struct AssetContext {
  std::string assetsDir;  // the source folder "assets/" of the repository
  std::vector<AssetFile> files;

  void add(const std::string& path, std::vector<unsigned char> bytes, bool compress = true);
  void addText(const std::string& path, const std::string& text);
  // Reads a file below assetsDir; false when it cannot be read.
  bool readSource(const std::string& relativePath, std::vector<unsigned char>* bytes) const;
};

// Returns 0 on success; on failure it prints why on stderr.
typedef int (*AssetGenerator)(AssetContext& context);

struct AssetRegistrar {
  AssetRegistrar(const char* name, AssetGenerator generator);
};

struct RegisteredGenerator {
  std::string name;
  AssetGenerator generator;
};
std::vector<RegisteredGenerator>& registeredGenerators();
