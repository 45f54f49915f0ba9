/*
 * Draws nothing; the only effect is an identity modelview matrix.
 */
#include <GL/glew.h>

#include "demo/effect.h"

void BlackScreen::draw(float) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
