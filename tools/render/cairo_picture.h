// Rendered frames as cairo pictures.
#pragma once
#include <cairo.h>

#include <vector>

// Bottom-up RGBA rows as a cairo RGB24 picture, top row first; the caller
// destroys it.
cairo_surface_t* rgbaSurface(int width, int height, const std::vector<unsigned char>& rgba);
