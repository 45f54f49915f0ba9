// Sound: the music stream and its spectrum. (Silent stand-in for now.)
#pragma once

class Sound {
 public:
  bool ready = false;  // the music is prepared; every operation is skipped while false

  int init();
  int play();
  void update();
  void stop();
};

extern Sound sound;
