/*
 * Keeps one shared list of generators, filled as static AssetRegistrar objects are built, and
 * gives generators a context that gathers archive files and reads sources below assetsDir.
 */
#include "tools/assetgen/asset_registry.h"

#include <fstream>
#include <iterator>

std::vector<RegisteredGenerator>& registeredGenerators() {
  // A function-local static is built on first call, so registrars running in other files' static
  // initializers can push into it whatever their initialization order.
  static std::vector<RegisteredGenerator> generators;
  return generators;
}

AssetRegistrar::AssetRegistrar(const char* name, AssetGenerator generator) {
  registeredGenerators().push_back({name, generator});
}

void AssetContext::add(const std::string& path, std::vector<unsigned char> bytes, bool compress) {
  files.push_back({path, std::move(bytes), compress});
}

void AssetContext::addText(const std::string& path, const std::string& text) {
  add(path, std::vector<unsigned char>(text.begin(), text.end()), true);
}

bool AssetContext::readSource(const std::string& relativePath, std::vector<unsigned char>* bytes) const {
  std::ifstream in(assetsDir + "/" + relativePath, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
