// Pure helpers of the display set-up: which modes the show offers, their
// labels, where a window goes, and the statistics text. No SDL calls, so the
// tests check them without a display.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct DisplayMode;

// "1024 x 768, 32 bpp @ 60 Hz"
std::string modeLabel(int width, int height, int refreshRate);

// A mode the show offers: 32 bits per pixel (4 bytes; X11 reports its
// 24-bit-depth visuals as such) at 59 to 100 Hz inclusive. 59 Hz is how the
// systems round the 59.94 Hz of many laptop panels and televisions down; such
// a display may have no 60 Hz mode at all.
bool isOfferedMode(const SDL_DisplayMode& mode);

// A mode as SDL describes it, from the figures the Win32 mode list gives
// (dmPelsWidth, dmPelsHeight, dmBitsPerPel, dmDisplayFrequency): 32 bits is
// SDL's 4-byte RGB888, 24 bits RGB24, 16 bits RGB565, 15 bits RGB555, 8 bits
// and less a palette mode. SDL finds its own matching mode from these when
// the display is switched.
SDL_DisplayMode displayModeOf(int width, int height, int bitsPerPixel, int frequency);

// The offered modes of `all`, in SDL's order. When none is offered the desktop
// mode stands alone (Xvfb reports one mode at refresh 0), so every display can
// start the show; `haveDesktop` false means SDL could not report even that.
std::vector<DisplayMode> offeredModes(const std::vector<SDL_DisplayMode>& all, const SDL_DisplayMode& desktop,
                                      bool haveDesktop);

// The mode the dialog preselects among a display's offered `modes` when that
// display's desktop runs `desktop` (in physical pixels; w and h 0 when
// unknown): the desktop's own size at its refresh rate, else the last mode of
// that size. A desktop size no mode has (a scaled or odd panel) takes the
// largest mode that fits inside it, so one Return never starts a 640x480
// show on a big screen; when none fits, the smallest mode. Among modes of one
// size the desktop's refresh rate wins, else the last listed. -1 only for an
// empty list.
int preselectedMode(const std::vector<DisplayMode>& modes, const SDL_DisplayMode& desktop);

// Frame extents the window manager adds around the client area.
struct WindowBorders {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The top-left corner of a windowed show window of the given client size.
// The usable area's right and bottom edges, measured from the display's own
// origin, place the window: x = (right - adjusted right) / 2 when the area is
// wider than the window, y = (bottom - adjusted height) / 2 when it is taller,
// both truncated toward zero; otherwise 0 on that axis. The result is in
// desktop coordinates (the display's origin added back).
SDL_Point windowPlacement(const SDL_Rect& displayBounds, const SDL_Rect& usableBounds, int width, int height,
                          const WindowBorders& borders);

// "Average framerate: <frames / seconds> FPS.\n\nThank you for watching!\n";
// the rate is 0 unless the show time is above 0.
std::string averageFramerateText(uint32_t frameCount, float showTime);

// Reads "<major>.<minor>" from the start of a GL version string, as sscanf's
// "%d.%d" does, after the "OpenGL ES " or "OpenGL ES GLSL ES " an ES context
// puts first. False for a null string or fewer than two numbers.
bool parseVersionPair(const char* text, int* major, int* minor);

// True when the space-separated extension list holds exactly that name.
bool hasExtensionName(const char* extensions, const char* name);

// True when the extension list names either anisotropic filtering extension,
// without which GL_TEXTURE_MAX_ANISOTROPY_EXT is an unknown enum.
bool hasAnisotropicFiltering(const char* extensions);
