// The show's 16:9 drawing area inside the window.
//
// The show is framed for 16:9: a window of another shape gets black bars. A
// narrower window is letterboxed (full width, bars above and below); a wider
// one is pillarboxed (full height, bars left and right), so the viewport never
// reaches outside the window and the captures never read undefined rows.
#pragma once

struct Viewport {
  int x = 0;  // lower-left corner in window pixels
  int y = 0;
  int width = 0;
  int height = 0;
};

inline Viewport showViewport(int windowWidth, int windowHeight) {
  Viewport v;
  v.width = windowWidth;
  v.height = windowWidth * 9 / 16;
  if (v.height > windowHeight) {
    v.height = windowHeight;
    v.width = windowHeight * 16 / 9;
  }
  v.x = (windowWidth - v.width) / 2;
  v.y = (windowHeight - v.height) / 2;
  return v;
}
