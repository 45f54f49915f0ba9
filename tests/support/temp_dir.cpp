#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
  char pattern[] = "/tmp/vvtest-XXXXXX";
  const char* made = mkdtemp(pattern);
  path = made ? made : "/tmp";
}

TempDir::~TempDir() {
  std::error_code error;
  if (path != "/tmp") std::filesystem::remove_all(path, error);
}

CurrentDirectory::CurrentDirectory(const std::string& path) {
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer)) previous = buffer;
  if (chdir(path.c_str()) != 0) previous.clear();
}

CurrentDirectory::~CurrentDirectory() {
  if (!previous.empty() && chdir(previous.c_str()) != 0) std::abort();
}

bool writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  return (bool)out;
}

std::vector<unsigned char> readBinaryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
