#include <GL/glew.h>

#include "demo/effect.h"

void BlackScreen::render(float) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
