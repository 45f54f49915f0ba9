// The show window's icon: the magazine's amber "Q" on a dark tile, drawn in
// code so the window has it before any asset is loaded.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

// size x size pixels, 0xAARRGGBB, rows top to bottom.
std::vector<uint32_t> windowIconPixels(int size);

// Gives the window the program's icon: the drawing itself on Linux, the icon
// resource (the same drawing, at the sizes Windows asks for) on Windows.
void setWindowIcon(SDL_Window* window);
