// Effect: one scene of the show. Constructors load nothing; `init` loads the
// scene's assets once (0 = success) and `render` draws the scene at a local
// time, in seconds after the scene's start on the timeline.
//
// Some scenes carry state from frame to frame (camera cuts, rings, how much
// of the torus is left). `render` moves it as it draws; `advance` moves it
// exactly as `render` at that local time would, drawing nothing, so a frame
// drawn alone can be preceded by the frames a running show drew before it.
// `rewind` puts that state back as `init` left it.
#pragma once

class Effect {
 public:
  virtual ~Effect() {}
  virtual int init() = 0;
  virtual void render(float localTime) = 0;
  virtual void advance(float localTime) { (void)localTime; }
  virtual void rewind() {}
  // Whether `advance` reads the Demo's spectrum: a replay works the spectrum
  // out only for the frames where some scene does, most of its cost.
  virtual bool advanceReadsSpectrum() const { return false; }
};

// The empty scene: resets the model-view matrix and draws nothing, so the
// frame keeps the clear colour and whatever layers lie over it.
class BlackScreen : public Effect {
 public:
  int init() override { return 0; }
  void render(float localTime) override;
};
