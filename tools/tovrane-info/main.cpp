// tovrane-info FILE: loads a scene archive, binary or XML (told apart by its
// first bytes), and prints what it holds, so a person can check a file.
//
// Exit codes: 0 loaded, 1 the file could not be opened or loaded (the reason
// on stderr), 2 wrong usage.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "resources/scenemodel/scene_loading.h"
#include "tools/tovrane-info/scene_summary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tovrane-info FILE\n";
    return 2;
  }
  const char* path = argv[1];
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "tovrane-info: " << path << ": cannot open the file\n";
    return 1;
  }
  std::unique_ptr<Tovrane> scene;
  std::string error;
  SceneArchiveFacts facts;
  if (loadScene(file, scene, error, &facts) != 0) {
    std::cerr << "tovrane-info: " << path << ": " << error << "\n";
    return 1;
  }
  std::cout << "file: " << path << "\n" << sceneSummary(*scene, facts);
  return 0;
}
