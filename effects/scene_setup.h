// What every scene does the same way: load its assets one after the other in
// init (stopping at the first failure, the loader having logged why), build
// its projection from the Demo's camera at the start of render, and apply the
// first pass of an effect around its draws.
//
//   int Scene::init() {
//     if (loadSceneShader(particleEffect, "shaders/particle-white.cgfx")) return 1;
//     if (loadSceneMesh(ribbonMesh, "objects/quib01.mmf")) return 1;
//     if (loadSceneTexture(fontTexture, "textures/font.png")) return 1;
//     ... load-time layouts ...
//     return 0;
//   }
//   void Scene::draw(float t) {
//     setUpProjection(projection);          // model-view is the identity after it
//     setEffectSampler(particleEffect, "sampDiff", fontTexture.name);
//     FxPass* pass = applyFirstPass(particleEffect);
//     ... draw ...
//     resetPass(pass);
//   }
#pragma once
#include "resources/mesh.h"
#include "resources/shader_effect.h"
#include "resources/texture.h"

struct FxPass;

// Sets the record's path and loads it; 0 on success, 1 on failure.
int loadSceneShader(ShaderEffect& shader, const char* path);
int loadSceneTexture(GLTexture& texture, const char* path);
// A binary mesh, uploaded into its own index and vertex buffers (static draw).
int loadSceneMesh(Mesh& mesh, const char* path);

// Rebuilds `projection` (16 floats) from the Demo's camera, loads it on the
// projection stack, then selects the model-view stack and loads the identity.
void setUpProjection(float* projection);

// Applies the first pass of the record's technique and returns it; null (and
// nothing applied) when the record has no technique.
FxPass* applyFirstPass(ShaderEffect& shader);
// Undoes applyFirstPass; a null pass is left alone.
void resetPass(FxPass* pass);
