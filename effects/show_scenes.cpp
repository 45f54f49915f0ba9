#include "effects/show_scenes.h"

#include "effects/quib35.h"
#include "effects/tunnel.h"

Effect* makeShowScene(int row) {
  switch (row) {
    case 0:
      return new Quib35;
    case 1:
      return new Tunnel;
    default:
      return new BlackScreen;
  }
}
