// Pure helpers of the display set-up (see display_modes.h).
//
// They hold the arithmetic and the texts that the display code must get
// exactly right, apart from SDL and GL, so tests check them with tables.
// Nothing here allocates beyond the returned strings and lists, and nothing
// can fail.
#include "app/display_modes.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "app/screen.h"

// Streams the three numbers in decimal after fixed text; the "32 bpp" is always written whatever
// the mode's real depth, so callers pass only modes that isOfferedMode accepted or the desktop
// fallback.
std::string modeLabel(int width, int height, int refreshRate) {
  std::ostringstream text;
  text << width << " x " << height << ", 32 bpp @ " << refreshRate << " Hz";
  return text.str();
}

// Both rate bounds are inclusive: 59 and 100 pass, while 101 and a reported refresh of 0 fail.
bool isOfferedMode(const SDL_DisplayMode& mode) {
  return SDL_BYTESPERPIXEL(mode.format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(mode.format) && mode.refresh_rate >= 59 &&
         mode.refresh_rate <= 100;
}

SDL_DisplayMode displayModeOf(int width, int height, int bitsPerPixel, int frequency) {
  SDL_DisplayMode mode = {};
  mode.w = width;
  mode.h = height;
  mode.refresh_rate = frequency;
  // Depths outside the table become SDL_PIXELFORMAT_UNKNOWN, whose byte count is 0. Like RGB24's 3
  // bytes, that fails isOfferedMode; only 32 maps to a 4-byte format.
  switch (bitsPerPixel) {
    case 32: mode.format = SDL_PIXELFORMAT_RGB888; break;
    case 24: mode.format = SDL_PIXELFORMAT_RGB24; break;
    case 16: mode.format = SDL_PIXELFORMAT_RGB565; break;
    case 15: mode.format = SDL_PIXELFORMAT_RGB555; break;
    case 8: mode.format = SDL_PIXELFORMAT_INDEX8; break;
    case 4: mode.format = SDL_PIXELFORMAT_INDEX4LSB; break;
    case 1: mode.format = SDL_PIXELFORMAT_INDEX1LSB; break;
    default: mode.format = SDL_PIXELFORMAT_UNKNOWN; break;
  }
  return mode;
}

std::vector<DisplayMode> offeredModes(const std::vector<SDL_DisplayMode>& all, const SDL_DisplayMode& desktop,
                                      bool haveDesktop) {
  std::vector<DisplayMode> modes;
  for (const SDL_DisplayMode& mode : all) {
    if (isOfferedMode(mode)) modes.push_back({mode, modeLabel(mode.w, mode.h, mode.refresh_rate)});
  }
  // The desktop mode is added without passing isOfferedMode, so a refresh of 0 still gets a label
  // such as "1024 x 768, 32 bpp @ 0 Hz".
  if (modes.empty() && haveDesktop) modes.push_back({desktop, modeLabel(desktop.w, desktop.h, desktop.refresh_rate)});
  return modes;
}

namespace {

// Whether `candidate` is the better of two modes of one size: the desktop's
// refresh rate, else the later one.
bool betterAmongEqualSizes(const SDL_DisplayMode& candidate, const SDL_DisplayMode& chosen, int desktopRate) {
  // The list is scanned in order, so the candidate replaces the earlier choice unless only the
  // earlier one has the desktop rate. With a desktop rate of 60: chosen 75 and candidate 60 gives
  // true; chosen 60 and candidate 75 gives false; 60 and 60 gives true.
  return candidate.refresh_rate == desktopRate || chosen.refresh_rate != desktopRate;
}

long areaOf(const SDL_DisplayMode& mode) { return (long)mode.w * (long)mode.h; }

}  // namespace

int preselectedMode(const std::vector<DisplayMode>& modes, const SDL_DisplayMode& desktop) {
  int exact = -1, fitting = -1, smallest = -1;
  for (size_t i = 0; i < modes.size(); ++i) {
    const SDL_DisplayMode& mode = modes[i].mode;
    int at = (int)i;
    if (mode.w == desktop.w && mode.h == desktop.h) {
      if (exact < 0 || betterAmongEqualSizes(mode, modes[exact].mode, desktop.refresh_rate)) exact = at;
    }
    if (mode.w <= desktop.w && mode.h <= desktop.h) {
      // With nothing fitting yet, -1 lets any fitting mode win, since its area is at least 0.
      long chosen = fitting < 0 ? -1 : areaOf(modes[fitting].mode);
      if (areaOf(mode) > chosen ||
          (areaOf(mode) == chosen && betterAmongEqualSizes(mode, modes[fitting].mode, desktop.refresh_rate)))
        fitting = at;
    }
    // The strict comparison keeps the first of several modes with the smallest area.
    if (smallest < 0 || areaOf(mode) < areaOf(modes[smallest].mode)) smallest = at;
  }
  if (exact >= 0) return exact;
  return fitting >= 0 ? fitting : smallest;
}

SDL_Point windowPlacement(const SDL_Rect& displayBounds, const SDL_Rect& usableBounds, int width, int height,
                          const WindowBorders& borders) {
  // The adjusted rectangle is the client rectangle (0, 0, width, height)
  // widened by the frame.
  int adjustedRight = width + borders.right;
  int adjustedHeight = height + borders.top + borders.bottom;
  int usableRight = usableBounds.x + usableBounds.w - displayBounds.x;
  int usableBottom = usableBounds.y + usableBounds.h - displayBounds.y;
  SDL_Point corner = {0, 0};
  // Example: display (1920, 0, 1920, 1080), usable (1920, 0, 1920, 1040), client 800 x 600,
  // borders right 8, top 31, bottom 8. Then x = (1920 - 808) / 2 = 556 and y = (1040 - 639) / 2 =
  // 200, giving (2476, 200).
  if (usableRight > width) corner.x = (usableRight - adjustedRight) / 2;
  if (usableBottom > height) corner.y = (usableBottom - adjustedHeight) / 2;
  corner.x += displayBounds.x;
  corner.y += displayBounds.y;
  return corner;
}

std::string averageFramerateText(uint32_t frameCount, float showTime) {
  double rate = 0.0;
  // A show time of 0 or less keeps the rate 0 instead of dividing by it. The stream's default six
  // significant digits turn 1000 frames in 16 s into "62.5".
  if (showTime > 0.0f) rate = (double)frameCount / (double)showTime;
  std::ostringstream text;
  text << "Average framerate: " << rate << " FPS.\n\nThank you for watching!" << "\n";
  return text.str();
}

bool parseVersionPair(const char* text, int* major, int* minor) {
  if (!text) return false;
  // An ES context puts these before the numbers of its version and of its
  // shading language's.
  for (const char* prefix : {"OpenGL ES GLSL ES ", "OpenGL ES "}) {
    size_t length = std::strlen(prefix);
    if (std::strncmp(text, prefix, length) == 0) {
      text += length;
      break;
    }
  }
  return std::sscanf(text, "%d.%d", major, minor) == 2;
}

bool hasExtensionName(const char* extensions, const char* name) {
  if (!extensions || !name) return false;
  size_t length = std::strlen(name);
  if (length == 0) return false;
  // A hit that is not a whole word is skipped by its length. Looking for "GL_X" in "GL_XY GL_X",
  // the first hit fails because 'Y' follows it, and the second succeeds.
  for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += length) {
    bool startsWord = at == extensions || at[-1] == ' ';
    bool endsWord = at[length] == ' ' || at[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

bool hasAnisotropicFiltering(const char* extensions) {
  return hasExtensionName(extensions, "GL_EXT_texture_filter_anisotropic") ||
         hasExtensionName(extensions, "GL_ARB_texture_filter_anisotropic");
}
