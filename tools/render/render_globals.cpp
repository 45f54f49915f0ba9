// The shell objects for the offline renderer and the preview, which is built
// on it, in the show's order. The Loader opens the show's data.zip once the
// options are read (render_main.cpp, preview_main.cpp), so --help and wrong
// usage never depend on it.
#include "app/log.h"
#include "app/screen.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "platform/unattended.h"
#include "resources/loader.h"

// First: every message ends the tool instead of waiting for a click.
UnattendedMessages unattendedMessages;
Screen screen;
Sound sound;
Demo demo;
Log coreLog;
Loader loader(nullptr);
extern const double pi = 3.141592653589793;
