// Helpers shared by the effect runtime's tests.
#pragma once
#include <string>
#include <vector>

#include "fxruntime/fx.h"
#include "tests/support/temp_dir.h"

inline std::string fixturePath(const std::string& name) {
  return std::string(VV_SOURCE_DIR) + "/tests/effects/fixtures/" + name;
}

inline std::string fixtureText(const std::string& name) { return readTextFile(fixturePath(name)); }

// Collects what reaches a context's error handler.
struct HandlerRecord {
  std::vector<int> errors;
  std::vector<FxContext*> contexts;
};

inline void recordingHandler(FxContext* context, int error, void* data) {
  auto* record = static_cast<HandlerRecord*>(data);
  record->errors.push_back(error);
  record->contexts.push_back(context);
}
