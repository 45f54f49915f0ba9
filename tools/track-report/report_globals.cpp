// The shell objects the core library refers to, for the track report: the
// Loader opens nothing until the tool names an archive. Nothing else is used.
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
