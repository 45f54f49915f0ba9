// The shell objects, built in this order before main runs and destroyed in
// reverse order after it returns. The Loader opens "data.zip" here, so start-up
// already knows whether the archive is there.
#include "app/log.h"
#include "app/screen.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"

Screen screen;
Sound sound;
Demo demo;
Log coreLog;
Loader loader;
extern const double pi = 3.141592653589793;
