// The shell objects the core library refers to, for the track report: the
// Loader opens nothing until the tool names an archive. Nothing else is used.
#include "app/log.h"
#include "app/screen.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"

Screen screen;
Sound sound;
Demo demo;
Log coreLog;
Loader loader(nullptr);
extern const double pi = 3.141592653589793;
