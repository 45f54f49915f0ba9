// The headline plates. The tunnel, greetings and end-logo scenes call render
// from their own render with the plate's matrices set up; the layer picks the
// plates active at the Demo's time, sets their opacity and turn, and draws the
// plate mesh from its buffer objects under the headline pass, which it leaves
// set for the scene.
//
// A layer whose effect or mesh did not load draws nothing: a plate without
// its pass would be drawn in whatever state the scene left.
#include "demo/headline_layer.h"

#include "demo/demo.h"
#include "demo/effect_params.h"
#include "demo/transitions.h"
#include "resources/loader.h"

void HeadlineLayer::unload() {
  unloadShader(headlineEffect);
  unloadMesh(plateMesh);
}

int HeadlineLayer::init() {
  headlineEffect.path = "shaders/headline.cgfx";
  if (loadShader(loader, headlineEffect) != 0) return 1;
  if (loadBinMmf(plateMesh, "objects/quib01.mmf", loader) != 0) return 1;
  uploadMesh(plateMesh.indexBuffer, plateMesh.polygons, plateMesh.points, plateMesh.normals, GL_STATIC_DRAW,
             plateMesh.vertexBuffer, plateMesh.uvs);
  return 0;
}

int HeadlineLayer::add(const char* path, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                       float outDuration) {
  OverlayItem item;
  if (loadOverlayItem(path, start, end, inKind, inDuration, outKind, outDuration, &item) != 0) return 1;
  items.push_back(item);
  return 0;
}

void HeadlineLayer::render() {
  if (!headlineEffect.technique || !plateMesh.vertexBuffer) return;
  const float t = demo.time;
  for (const OverlayItem& item : items) {
    factor = 1.0f;
    turn = 0.0f;
    if (!(item.start <= t && t < item.end)) continue;
    headlineFactorAndTurn(item, t, &factor, &turn);
    setEffectSampler(headlineEffect, "samColor", item.texture);
    setEffectFloat(headlineEffect, "factor", factor);
    demo.pass = fxGetFirstPass(headlineEffect.technique);
    fxSetPassState(demo.pass);
    if (turn != 0.0f) {
      glPushMatrix();
      glRotatef(turn * 180.0f, 0.0f, 1.0f, 0.0f);
    }
    drawMeshBuffers(plateMesh.indexBuffer, plateMesh.vertexBuffer, (int)(plateMesh.points.size() / 3),
                    (int)plateMesh.polygons.size());
    if (turn != 0.0f) glPopMatrix();
  }
}
