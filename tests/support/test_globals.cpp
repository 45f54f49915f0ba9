// The shell objects for test programs, in the show's order. Messages are
// captured before any global is built, and the Loader opens nothing: tests
// open the archives they make.
#include "app/log.h"
#include "app/screen.h"
#include "audio/sound.h"
#include "demo/demo.h"
#include "resources/loader.h"
#include "tests/support/message_capture.h"

static const int messagesCaptured = (installMessageCapture(), 0);

Screen screen;
Sound sound;
Demo demo;
Log coreLog;
Loader loader(nullptr);
extern const double pi = 3.141592653589793;
