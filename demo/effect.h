// Effect: one scene of the show. Constructors load nothing; `init` loads the
// scene's assets once (0 = success) and `render` draws the scene at a local
// time, in seconds after the scene's start on the timeline.
//
// Some scenes carry state from frame to frame (camera cuts, rings, how much
// of the torus is left). That state is one plain value, `movingState`, which
// `draw` only reads and `advance` alone changes: `render` is `draw` then
// `advance`, and the replay of frames not drawn calls the same `advance`, so
// the moves of a frame and their order exist once. The Demo copies the value
// whole to rewind the scene (to what `init` left) and for its snapshots.
#pragma once
#include <cstddef>
#include <type_traits>

// Where a scene's moving state lies: a plain struct, copied as bytes.
struct StateBytes {
  void* data = nullptr;
  size_t size = 0;
};

template <class State>
StateBytes stateBytes(State& state) {
  static_assert(std::is_trivially_copyable<State>::value, "a moving state is copied as bytes");
  return StateBytes{&state, sizeof state};
}

class Effect {
 public:
  virtual ~Effect() {}
  virtual int init() = 0;
  // The frame at the local time, from the moving state; changes none of it.
  virtual void draw(float localTime) = 0;
  // The frame's moves of the moving state, in order.
  virtual void advance(float localTime) { (void)localTime; }
  // The moving state; nothing for a scene without one.
  virtual StateBytes movingState() { return StateBytes(); }
  // Frees what `init` made in GL and in the effect runtime (effects, mesh
  // buffers, glyph lists; the texture objects go with deleteLoadedTextures),
  // for a whole show loaded again in the same context. The running show
  // never calls it.
  virtual void unload() {}
  // A frame of the running show.
  void render(float localTime) {
    draw(localTime);
    advance(localTime);
  }
};

// The empty scene: resets the model-view matrix and draws nothing, so the
// frame keeps the clear colour and whatever layers lie over it.
class BlackScreen : public Effect {
 public:
  int init() override { return 0; }
  void draw(float localTime) override;
};
