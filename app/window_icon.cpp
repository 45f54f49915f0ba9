// The window icon (see window_icon.h).
//
// Drawn with anti-aliased distance tests rather than loaded: the archive is
// read only after the window exists, and an icon that cannot fail keeps the
// window set-up free of another error path. The Linux window takes the
// drawing at run time (window_icon_linux.cpp); the Windows build carries it
// as its icon resource, written by the host build (tools/desktop).
#include "app/window_icon.h"

#include <algorithm>
#include <cmath>

// Coverage of a shape edge at signed distance d (negative inside), one pixel wide.
static float coverage(float d) { return std::min(1.0f, std::max(0.0f, 0.5f - d)); }

std::vector<uint32_t> windowIconPixels(int size) {
  std::vector<uint32_t> pixels((size_t)size * (size_t)size, 0);
  const float s = (float)size;
  const float half = s * 0.5f;
  const float corner = s * 0.18f;
  const float ringRadius = s * 0.27f;
  const float ringWidth = s * 0.075f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float px = (float)x + 0.5f, py = (float)y + 0.5f;
      // Rounded tile.
      float qx = std::max(std::fabs(px - half) - (half - corner), 0.0f);
      float qy = std::max(std::fabs(py - half) - (half - corner), 0.0f);
      float tile = coverage(std::sqrt(qx * qx + qy * qy) - corner);
      // Dark tile with a faint blue lift toward the top.
      float lift = 1.0f - py / s;
      float r = 14.0f + 10.0f * lift, g = 16.0f + 14.0f * lift, b = 24.0f + 26.0f * lift;
      // The "Q": a ring and a short diagonal tail.
      float cx = px - half, cy = py - half * 0.96f;
      float ring = coverage(std::fabs(std::sqrt(cx * cx + cy * cy) - ringRadius) - ringWidth * 0.5f);
      float tx = px - s * 0.66f, ty = py - s * 0.68f;
      float along = (tx + ty) * 0.7071f, across = (tx - ty) * 0.7071f;
      float tail = coverage(std::max(std::fabs(across) - ringWidth * 0.5f, std::fabs(along) - s * 0.12f));
      float mark = std::max(ring, tail);
      r += (255.0f - r) * mark;
      g += (199.0f - g) * mark;
      b += (38.0f - b) * mark;
      uint32_t a = (uint32_t)std::lround(255.0f * tile);
      pixels[(size_t)y * size + x] = (a << 24) | ((uint32_t)std::lround(r) << 16) | ((uint32_t)std::lround(g) << 8) |
                                     (uint32_t)std::lround(b);
    }
  }
  return pixels;
}
