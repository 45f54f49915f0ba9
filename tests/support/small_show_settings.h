// The settings the in-process show tests start the show with: a small
// window of 256 x 144, no vsync, no multisampling, anisotropy "None", the
// given output method on its default device, accepted as if Start was
// pressed.
#pragma once

class Screen;

void acceptSmallShowSettings(Screen& screen, int outputType);
