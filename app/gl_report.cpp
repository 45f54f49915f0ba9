// Screen::reportGlInfo: the driver's identity and abilities, written to the
// log right after GLEW started.
//
// The only failures are version strings this code cannot read; they are
// reported ("Req check error") and end the start-up, because every later
// part relies on knowing the GL generation. No minimum version is demanded
// here. A driver without a shading-language version (GL 1.x without
// GL_ARB_shading_language_100) is logged as "none".
#include <GL/glew.h>

#include "app/display_modes.h"
#include "app/log.h"
#include "app/screen.h"
#include "platform/message_box.h"

static const char* glText(GLenum name) { return (const char*)glGetString(name); }

int Screen::reportGlInfo() {
  const char* renderer = glText(GL_RENDERER);
  const char* vendor = glText(GL_VENDOR);
  const char* version = glText(GL_VERSION);
  if (coreLog.enabled) {
    coreLog.stream << "Renderer: " << (renderer ? renderer : "") << std::endl;
    coreLog.stream << "Device Vendor: " << (vendor ? vendor : "") << std::endl;
    coreLog.stream << "GL Version: " << (version ? version : "") << std::endl;
  }

  int major = 0, minor = 0;
  if (!parseVersionPair(version, &major, &minor)) {
    showMessageBox("Invalid GL_VERSION format", "Req check error", MessageIconError);
    return 1;
  }

  const char* extensions = glText(GL_EXTENSIONS);
  bool known = false;
  int languageMajor = 0, languageMinor = 0;
  if (major == 1) {
    known = hasExtensionName(extensions, "GL_ARB_shading_language_100");
    languageMajor = 1;
  } else if (major >= 2) {
    if (!parseVersionPair(glText(GL_SHADING_LANGUAGE_VERSION), &languageMajor, &languageMinor)) {
      showMessageBox("Invalid GL_SHADING_LANGUAGE_VERSION format", "Req check error", MessageIconError);
      return 1;
    }
    known = true;
  }

  if (coreLog.enabled) {
    coreLog.stream << "GL Shading Language Version: ";
    if (known)
      coreLog.stream << languageMajor << "." << languageMinor << "\n";
    else
      coreLog.stream << "none\n";
    coreLog.stream << "\nSupported Extensions:\n" << (extensions ? extensions : "") << std::endl;
  }
  return 0;
}
