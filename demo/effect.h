// Effect: one scene of the show. Constructors load nothing; `init` loads the
// scene's assets once (0 = success) and `render` draws the scene at a local
// time, in seconds after the scene's start on the timeline.
#pragma once

class Effect {
 public:
  virtual ~Effect() {}
  virtual int init() = 0;
  virtual void render(float localTime) = 0;
};

// The empty scene: resets the model-view matrix and draws nothing, so the
// frame keeps the clear colour and whatever layers lie over it.
class BlackScreen : public Effect {
 public:
  int init() override { return 0; }
  void render(float localTime) override;
};
