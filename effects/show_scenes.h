// The scenes of the show's schedule, one per row: 0 the intro, 1 the tunnel,
// 2 the greetings, 3 the end logo, 4 the closing black screen. Constructors
// only; the Demo calls each scene's init in row order.
#pragma once
#include "demo/effect.h"

Effect* makeShowScene(int row);
