#include "effects/show_scenes.h"

Effect* makeShowScene(int row) {
  switch (row) {
    default:
      return new BlackScreen;
  }
}
