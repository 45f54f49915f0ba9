// tovrane-info FILE: loads a scene archive, binary or XML (told apart by its
// first bytes), and prints what it holds, so a person can check a file.
//
// Exit codes: 0 loaded, 1 the file could not be opened or loaded (the reason
// on stderr), 2 wrong usage.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/standard_options.h"
#include "resources/scenemodel/scene_loading.h"
#include "tools/tovrane-info/scene_summary.h"

static const ProgramDescription tovraneInfo = {
    "tovrane-info", "FILE",
    "Loads a scene archive, binary or XML (told apart by its first bytes), and\n"
    "prints what it holds. Exit code 1 when the file cannot be opened or loaded.\n"
    "\n"
    "Options:\n"};

int main(int argc, char** argv) {
  int answered = answerHelpOrVersion(argc, argv, tovraneInfo);
  if (answered >= 0) return answered;
  if (argc != 2) return reportWrongUsage(tovraneInfo, nullptr);
  if (argv[1][0] == '-' && argv[1][1] == '-') return reportWrongUsage(tovraneInfo, argv[1]);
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
