// The text tovrane-info prints for a loaded scene: its header and the counts
// and sizes of everything in it.
#pragma once
#include <string>

#include "resources/scenemodel/scene_loading.h"

std::string sceneSummary(const Tovrane& scene, const SceneArchiveFacts& facts);
