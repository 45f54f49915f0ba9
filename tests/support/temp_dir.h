// A fresh temporary folder, removed with everything in it at the end of the
// test, and a scope that makes it the current directory.
#pragma once
#include <string>
#include <vector>

struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  std::string file(const std::string& name) const { return path + "/" + name; }
};

struct CurrentDirectory {
  std::string previous;
  explicit CurrentDirectory(const std::string& path);
  ~CurrentDirectory();
};

bool writeBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> readBinaryFile(const std::string& path);
std::string readTextFile(const std::string& path);
