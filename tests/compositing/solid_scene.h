// A stand-in scene that fills the viewport with one colour, so a frame's
// veils, captures and compositions can be read back as plain numbers.
#pragma once
#include <GL/glew.h>

#include "demo/effect.h"

struct SolidScene : Effect {
  float r, g, b;
  int initResult;
  int* initCount;
  SolidScene(float red, float green, float blue, int result = 0, int* count = nullptr)
      : r(red), g(green), b(blue), initResult(result), initCount(count) {}
  int init() override {
    if (initCount) ++*initCount;
    return initResult;
  }
  void draw(float) override { fill(r, g, b, -1.0f, -1.0f, 1.0f, 1.0f); }

  // A rectangle in clip coordinates, drawn without any program, blending or depth.
  static void fill(float red, float green, float blue, float x0, float y0, float x1, float y1) {
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(red, green, blue, 1.0f);
    glRectf(x0, y0, x1, y1);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
  }
};
