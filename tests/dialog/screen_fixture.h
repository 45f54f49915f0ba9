// A Screen as the enumeration would leave it on a machine with two displays,
// without asking any display: the dialog tests fill the lists from it.
#pragma once
#include <initializer_list>

#include "app/screen.h"

SDL_DisplayMode fixtureMode(int width, int height, int refresh, Uint32 format = SDL_PIXELFORMAT_RGB888);

// Display 0 "Primary": 1024x768@60, 1280x1024@60, @75, @85, 1600x1200@60;
// desktop 1280x1024@85; formats with the given sample counts; anisotropy
// limit 16.
// Display 1 "Secondary": 800x600@60, 1280x720@60; desktop 1280x720@60; no
// formats (as enumerated).
// Sound drivers "Speakers", "Headphones".
void fillFixtureScreen(Screen& screen, std::initializer_list<int> sampleCounts);
