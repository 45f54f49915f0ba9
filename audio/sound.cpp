#include "audio/sound.h"

int Sound::init() { return 1; }
int Sound::play() { return 0; }
void Sound::update() {}
void Sound::stop() {}
