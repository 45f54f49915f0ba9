// The readout: a few lines of text in the top-left corner of the window,
// drawn after the show's frame has been composed, so it is never part of the
// frame (the frames the tests and the render tool read are taken before it).
//
// The text is laid out by cairo into a picture and uploaded as a texture;
// drawing it saves and restores every piece of GL state it touches, so the
// next frame of the show starts from the state the show left.
#pragma once
#include <GL/glew.h>

#include <string>
#include <vector>

class Readout {
 public:
  GLuint texture = 0;
  int width = 0, height = 0;  // of the picture, pixels
  std::vector<unsigned char> pixels;  // the picture, premultiplied RGBA, top row first

  // Lays the lines out (the picture is as large as they need, at most
  // maxWidth wide) and uploads them. 0 on success.
  int set(const std::vector<std::string>& lines, int maxWidth);
  // Over the window's back buffer of the size, 8 pixels from its top-left.
  void draw(int windowWidth, int windowHeight);
  // Frees the texture; the GL context must still be current.
  void release();
};
