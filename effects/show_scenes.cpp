/*
 * Builds a row's scene with new; rows outside 0 to 3, negatives included, get a black screen.
 */
#include "effects/show_scenes.h"

#include "effects/logo.h"
#include "effects/quib35.h"
#include "effects/the_red_thing.h"
#include "effects/tunnel.h"

Effect* makeShowScene(int row) {
  switch (row) {
    case 0:
      return new Quib35;
    case 1:
      return new Tunnel;
    case 2:
      return new TheRedThing;
    case 3:
      return new Logo;
    default:
      return new BlackScreen;
  }
}
