// The offline tools (renderer, reports) run from scripts and CI, where nobody
// can click a box away. A tool defines one UnattendedMessages object before its
// Loader (whose constructor may already report): from then on every message
// the show would put in a box is only its stderr line, "caption: text", and
// the tool ends at once with exit code 1. The show itself keeps its boxes.
#pragma once

struct UnattendedMessages {
  UnattendedMessages();
};
