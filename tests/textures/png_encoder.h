// A small PNG encoder for test pictures whose every pixel the test knows.
#pragma once
#include <vector>

typedef std::vector<unsigned char> Bytes;

// An 8-bit RGB (channels 3) or RGBA (channels 4) PNG; `pixels` holds the rows
// top row first.
Bytes encodePng(unsigned width, unsigned height, int channels, const Bytes& pixels);

// Builds a chunk with its length and CRC, for hand-made damaged files.
Bytes pngChunk(const char type[4], const Bytes& data);
