// PNG bytes from 8-bit RGBA with straight (not premultiplied) alpha.
//
// Cairo's own writer stores fully transparent pixels as transparent black.
// Textures that the driver filters and mipmaps need the colour of the ink in
// the transparent texels around it too (white around white glyphs), or every
// glyph edge averages towards black.
#pragma once
#include <vector>

// `rgba` holds width x height pixels, top row first. False if zlib failed.
bool encodeStraightPng(unsigned width, unsigned height, const std::vector<unsigned char>& rgba,
                       std::vector<unsigned char>* png);
