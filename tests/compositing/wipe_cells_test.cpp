// The wipe mask's cells: a cell called hidden from a scene must hold no pixel
// to which the wipe pass gives that scene any weight, whatever the viewport's
// size. The pass is emulated here: the mask sampled as GL samples it (linear,
// clamped to the edge, level 0) at each pixel centre, and the incoming weight
// of "shaders/post-wipe.cgfx", clamp((wipe - level) * 4 + 0.5, 0, 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "demo/wipe_cells.h"

namespace {

struct Mask {
  int width, height;
  std::vector<uint8_t> levels;  // rows from the bottom
  uint8_t at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return levels[(size_t)y * width + x];
  }
  float sample(float u, float v) const {
    float x = u * width - 0.5f, y = v * height - 0.5f;
    int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
    float fx = x - x0, fy = y - y0;
    float bottom = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    float top = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return (bottom * (1 - fy) + top * fy) / 255.0f;
  }
};

float incomingWeight(float wipe, float level) { return std::clamp((wipe - level) * 4.0f + 0.5f, 0.0f, 1.0f); }

// The show's kind of mask (a diagonal ramp bent by waves), a hard step, and
// noise: the last two put the extremes right beside a cell's edge.
Mask makeMask(int kind, int width, int height) {
  Mask mask{width, height, std::vector<uint8_t>((size_t)width * height)};
  std::mt19937 random(35);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double u = (x + 0.5) / width, v = (y + 0.5) / height, level = 0;
      if (kind == 0) level = (0.72 * u + 0.28 * v + 0.045 * std::sin(v * 9.42 + 0.8) + 0.065) / 1.13;
      if (kind == 1) level = x < width / 3 ? 0.1 : 0.9;
      if (kind == 2) level = (random() % 256) / 255.0;
      mask.levels[(size_t)y * width + x] = (uint8_t)std::lround(std::clamp(level, 0.0, 1.0) * 255);
    }
  return mask;
}

}  // namespace

TEST(WipeCells, HiddenCellsHoldNoPixelTheWipeShows) {
  const int sizes[][2] = {{1280, 720}, {640, 360}, {1920, 1080}, {333, 187}};
  for (int kind = 0; kind < 3; ++kind) {
    Mask mask = makeMask(kind, 512, 288);
    WipeCells cells;
    ASSERT_EQ(cells.build(mask.levels.data(), mask.width, mask.height), 0);
    size_t hiddenCells = 0;
    for (float wipe = -0.5f; wipe <= 1.5f; wipe += 0.0625f)
      for (bool outgoing : {true, false}) {
        std::vector<CellRun> runs;
        cells.hiddenRuns(wipe, outgoing, &runs);
        for (const auto& size : sizes) {
          const int width = size[0], height = size[1];
          for (const CellRun& run : runs) {
            hiddenCells += run.end - run.first;
            // The pixels whose centres lie in the run's cells.
            int x0 = (int)std::ceil((double)run.first * width / WipeCells::columns - 0.5);
            int x1 = (int)std::ceil((double)run.end * width / WipeCells::columns - 0.5);
            int y0 = (int)std::ceil((double)run.row * height / WipeCells::rows - 0.5);
            int y1 = (int)std::ceil((double)(run.row + 1) * height / WipeCells::rows - 0.5);
            for (int y = y0; y < y1; ++y)
              for (int x = x0; x < x1; ++x) {
                float weight = incomingWeight(wipe, mask.sample((x + 0.5f) / width, (y + 0.5f) / height));
                ASSERT_EQ(weight, outgoing ? 1.0f : 0.0f)
                    << "mask " << kind << ", wipe " << wipe << (outgoing ? ", outgoing" : ", incoming") << ", "
                    << width << "x" << height << " pixel " << x << "," << y;
              }
          }
        }
      }
    EXPECT_GT(hiddenCells, 0u) << "mask " << kind << " hides nothing";
  }
}

// Before the front the incoming scene is hidden everywhere and the outgoing
// nowhere; after it, the other way round; in the middle of the show's wipe
// each scene keeps its side.
TEST(WipeCells, ShowsMaskHidesEachSceneOnItsSide) {
  Mask mask = makeMask(0, 512, 288);
  WipeCells cells;
  ASSERT_EQ(cells.build(mask.levels.data(), mask.width, mask.height), 0);
  auto hiddenCount = [&](float wipe, bool outgoing) {
    std::vector<CellRun> runs;
    cells.hiddenRuns(wipe, outgoing, &runs);
    int count = 0;
    for (const CellRun& run : runs) count += run.end - run.first;
    return count;
  };
  const int all = WipeCells::columns * WipeCells::rows;
  EXPECT_EQ(hiddenCount(-0.45f, false), all);
  EXPECT_EQ(hiddenCount(-0.45f, true), 0);
  EXPECT_EQ(hiddenCount(1.45f, true), all);
  EXPECT_EQ(hiddenCount(1.45f, false), 0);
  EXPECT_GT(hiddenCount(0.5f, true), all / 5);
  EXPECT_GT(hiddenCount(0.5f, false), all / 5);
}

TEST(WipeCells, WithoutAPictureNothingIsHidden) {
  WipeCells cells;
  EXPECT_EQ(cells.build(nullptr, 512, 288), 1);
  std::vector<uint8_t> one(1, 0);
  EXPECT_EQ(cells.build(one.data(), 0, 1), 1);
  std::vector<CellRun> runs;
  cells.hiddenRuns(0.5f, true, &runs);
  EXPECT_TRUE(runs.empty());
}

// The scissor box around the cells where a scene shows: no pixel outside it
// gets any weight from the wipe pass for that scene, and for the show's kind
// of mask it leaves a good part of the frame out.
TEST(WipeCells, ScissorBoxHoldsEveryPixelTheWipeShows) {
  const int sizes[][2] = {{640, 360}, {333, 187}};
  for (int kind = 0; kind < 3; ++kind) {
    Mask mask = makeMask(kind, 512, 288);
    WipeCells cells;
    ASSERT_EQ(cells.build(mask.levels.data(), mask.width, mask.height), 0);
    for (float wipe = -0.5f; wipe <= 1.5f; wipe += 0.125f)
      for (bool outgoing : {true, false})
        for (const auto& size : sizes) {
          const int width = size[0], height = size[1];
          const PixelBox box = cells.shownPixels(wipe, outgoing, width, height);
          ASSERT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height);
          for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
              if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) continue;
              float weight = incomingWeight(wipe, mask.sample((x + 0.5f) / width, (y + 0.5f) / height));
              ASSERT_EQ(weight, outgoing ? 1.0f : 0.0f)
                  << "mask " << kind << ", wipe " << wipe << (outgoing ? ", outgoing" : ", incoming") << ", "
                  << width << "x" << height << " pixel " << x << "," << y;
            }
        }
  }
  Mask show = makeMask(0, 512, 288);
  WipeCells cells;
  ASSERT_EQ(cells.build(show.levels.data(), show.width, show.height), 0);
  struct Case {
    float wipe;
    bool outgoing;
    double share;  // at most this share of the frame is in the box
  } cases[] = {{0.5f, true, 0.9}, {0.5f, false, 0.9}, {0.0f, false, 0.5}, {1.0f, true, 0.5}};
  for (const Case& c : cases) {
    const PixelBox box = cells.shownPixels(c.wipe, c.outgoing, 1280, 720);
    EXPECT_LT(box.width * box.height, c.share * 1280 * 720) << c.wipe << (c.outgoing ? ", outgoing" : ", incoming");
  }
  const PixelBox none = cells.shownPixels(-0.45f, false, 1280, 720);
  EXPECT_EQ(none.width * none.height, 0) << "the incoming scene before the front";
}
