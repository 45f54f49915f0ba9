#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/text.h"

// Paths are UTF-8, as in the program, and reach the file system the way the
// program's do (platform/text.h).
namespace fs = std::filesystem;

// A new folder under the system's temporary folder (/tmp on Linux, the
// user's Temp folder on Windows); made, not found, so no test shares one.
TempDir::TempDir() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = ".";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("vvtest-" + std::to_string(random() % 1000000000u));
    if (fs::create_directory(candidate, error)) {
      path = candidate.generic_string();
      return;
    }
  }
  std::abort();  // no folder of our own: every file the test writes would land elsewhere
}

TempDir::~TempDir() {
  std::error_code error;
  fs::remove_all(pathFromUtf8(path), error);
}

CurrentDirectory::CurrentDirectory(const std::string& path) {
  std::error_code error;
  previous = utf8FromPath(fs::current_path(error));
  if (error) previous.clear();
  fs::current_path(pathFromUtf8(path), error);
  if (error) previous.clear();
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code error;
  if (!previous.empty()) fs::current_path(pathFromUtf8(previous), error);
  if (error) std::abort();
}

bool writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(pathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
  return (bool)out;
}

std::vector<unsigned char> readBinaryFile(const std::string& path) {
  std::ifstream in(pathFromUtf8(path), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read as text: on Windows the C library's CRLF line ends (Core.log, as any
// Windows program writes text) come back as the '\n' the program wrote.
std::string readTextFile(const std::string& path) {
  std::ifstream in(pathFromUtf8(path));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
