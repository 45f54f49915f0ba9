// The Windows icon file format (.ico), written on the build host so the
// Windows show carries the same drawing as the Linux icon.
#pragma once
#include <cstdint>
#include <vector>

// One square image: size x size pixels, 0xAARRGGBB (straight alpha), rows
// top to bottom, as windowIconPixels draws them.
struct IcoImage {
  int size = 0;
  std::vector<uint32_t> pixels;
};

// The bytes of an .ico holding `images` in the given order, each as a 32-bit
// BGRA bitmap with its transparency mask (the form every Windows version
// reads). Sizes from 1 to 256. Empty when an image's size and pixel count
// disagree or the size is out of range.
std::vector<uint8_t> icoFileBytes(const std::vector<IcoImage>& images);
