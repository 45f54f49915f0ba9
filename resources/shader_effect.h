// Effect loading: one ".cgfx" file of the archive compiled in the show's
// effect context, keeping the first technique that validates on this GL.
#pragma once
#include <string>

#include "resources/live_list.h"

struct FxEffect;
struct FxTechnique;
class Loader;

// Every record alive is on one list, so the preview can find the records of
// an effect file that changed and load them again.
class ShaderEffect : public LiveListed<ShaderEffect> {
 public:
  std::string path;                  // archive path, set by the owner before loading
  FxEffect* effect = nullptr;        // null when creation failed
  FxTechnique* technique = nullptr;  // null when no technique validated
};

// The first record alive (then follow nextLive); null when there is none.
inline ShaderEffect* firstLiveShaderEffect() { return ShaderEffect::firstLive(); }

// 0 when a technique was chosen, 1 otherwise; reads shader.path, writes
// shader.effect and shader.technique. Uses screen.cgContext. Logs its progress.
int loadShader(Loader& loader, ShaderEffect& shader);

// Destroys the record's effect in the show's effect context and empties the
// record (path kept); nothing for an empty record. For a whole show loaded
// again: the show itself frees nothing while it runs.
void unloadShader(ShaderEffect& shader);

// Writes the runtime's last error, if any, to the log (the "situation" record).
void reportCgError();
