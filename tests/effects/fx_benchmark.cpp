// What a draw through the effect runtime costs, the way the intro draws its
// ribbon segments: look up a sampler and a float by name, set the sampler's
// texture and the float, set the first pass, draw a small buffer, reset.
//
// BM_RawGlSegment issues the same GL calls by hand, so the difference between
// the two is the runtime's own share. BM_LookupAndSetup is that share without
// any GL. Run under Xvfb: xvfb-run -a build/bin/fx-bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include "fxruntime/fx.h"
#include "tests/support/gl_test_context.h"

namespace {

const char* const ribbonEffect = R"(
float factor = 1.0;
sampler2D samColor = sampler_state {
    MinFilter = Linear; MagFilter = Linear; WrapS = ClampToEdge; WrapT = Repeat;
};
vertex_program ribbonVertex {
    varying vec2 uv;
    void main() { uv = gl_MultiTexCoord0.xy; gl_Position = ftransform(); }
}
fragment_program ribbonFragment {
    varying vec2 uv;
    void main() { gl_FragColor = texture2D(samColor, uv) * factor; }
}
technique Ribbon {
    pass {
        VertexProgram = ribbonVertex;
        FragmentProgram = ribbonFragment;
        BlendEnable = true;
        BlendFunc = int2(SrcAlpha, One);
        DepthMask = false;
    }
}
)";

struct Scene {
  GlTestContext gl;
  FxContext* context = nullptr;
  FxEffect* effect = nullptr;
  FxTechnique* technique = nullptr;
  GLuint textures[2] = {};
  GLuint buffer = 0;
  bool ready = false;

  Scene() {
    if (!gl.create(64, 64)) return;
    context = fxCreateContext();
    effect = fxCreateEffect(context, ribbonEffect, nullptr);
    technique = effect ? fxGetFirstTechnique(effect) : nullptr;
    if (!technique || !fxValidateTechnique(technique)) {
      std::fprintf(stderr, "%s\n", fxGetLastListing(context));
      return;
    }
    const unsigned char texels[16] = {255, 255, 255, 255, 200, 200, 200, 255, 100, 100, 100, 255, 50, 50, 50, 255};
    glGenTextures(2, textures);
    for (GLuint texture : textures) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // One small quad of a ribbon segment: two triangles, position and uv.
    const float vertices[] = {-0.1f, -0.1f, 0, 0, 0.1f, -0.1f, 1, 0, 0.1f,  0.1f, 1, 1,
                              -0.1f, -0.1f, 0, 0, 0.1f, 0.1f,  1, 1, -0.1f, 0.1f, 0, 1};
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), (const void*)0);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), (const void*)(2 * sizeof(float)));
    ready = true;
  }
};

// The shared scene, or null (the benchmark marked skipped) without GL.
Scene* readyScene(benchmark::State& state) {
  static Scene instance;
  if (instance.ready) return &instance;
  state.SkipWithError("no GL context or effect");
  return nullptr;
}

// The program GL runs for the ribbon pass, found by setting the pass once.
GLint ribbonProgram(Scene& s) {
  FxPass* pass = fxGetFirstPass(s.technique);
  fxSetPassState(pass);
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  fxResetPassState(pass);
  return program;
}

void BM_RuntimeSegment(benchmark::State& state) {
  Scene* scene = readyScene(state);
  if (!scene) return;
  Scene& s = *scene;
  int n = 0;
  for (auto _ : state) {
    fxSetupSampler(fxGetNamedEffectParameter(s.effect, "samColor"), s.textures[n & 1]);
    fxSetParameter1f(fxGetNamedEffectParameter(s.effect, "factor"), (n & 7) * 0.125f);
    FxPass* pass = fxGetFirstPass(s.technique);
    fxSetPassState(pass);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    fxResetPassState(pass);
    if (++n % 2000 == 0) glFinish();  // one intro frame's worth of segments
  }
  glFinish();
}
BENCHMARK(BM_RuntimeSegment);

void BM_RawGlSegment(benchmark::State& state) {
  Scene* scene = readyScene(state);
  if (!scene) return;
  Scene& s = *scene;
  GLint program = ribbonProgram(s);
  GLint samplerLocation = glGetUniformLocation(program, "samColor");
  GLint factorLocation = glGetUniformLocation(program, "factor");
  glUseProgram(program);
  glUniform1i(samplerLocation, 0);
  glUseProgram(0);
  int n = 0;
  for (auto _ : state) {
    glUseProgram(program);
    glUniform1f(factorLocation, (n & 7) * 0.125f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.textures[n & 1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthMask(GL_TRUE);
    if (++n % 2000 == 0) glFinish();
  }
  glFinish();
}
BENCHMARK(BM_RawGlSegment);

// For scale: the draw alone, with the program and states left set, so only a
// texture, a uniform and the draw change per segment.
void BM_DrawOnlySegment(benchmark::State& state) {
  Scene* scene = readyScene(state);
  if (!scene) return;
  Scene& s = *scene;
  GLint program = ribbonProgram(s);
  GLint factorLocation = glGetUniformLocation(program, "factor");
  FxPass* pass = fxGetFirstPass(s.technique);
  fxSetPassState(pass);
  int n = 0;
  for (auto _ : state) {
    glUniform1f(factorLocation, (n & 7) * 0.125f);
    glBindTexture(GL_TEXTURE_2D, s.textures[n & 1]);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    if (++n % 2000 == 0) glFinish();
  }
  glFinish();
  fxResetPassState(pass);
}
BENCHMARK(BM_DrawOnlySegment);

// The runtime's work alone: two lookups by name and two setters.
void BM_LookupAndSetup(benchmark::State& state) {
  Scene* scene = readyScene(state);
  if (!scene) return;
  Scene& s = *scene;
  int n = 0;
  for (auto _ : state) {
    fxSetupSampler(fxGetNamedEffectParameter(s.effect, "samColor"), s.textures[n & 1]);
    fxSetParameter1f(fxGetNamedEffectParameter(s.effect, "factor"), (float)(n & 7));
    n++;
  }
}
BENCHMARK(BM_LookupAndSetup);

// The tunnel: one pass set, 1,600 small draws under it, one reset.
void BM_TunnelFrame(benchmark::State& state) {
  Scene* scene = readyScene(state);
  if (!scene) return;
  Scene& s = *scene;
  for (auto _ : state) {
    fxSetupSampler(fxGetNamedEffectParameter(s.effect, "samColor"), s.textures[0]);
    FxPass* pass = fxGetFirstPass(s.technique);
    fxSetPassState(pass);
    for (int i = 0; i < 1600; i++) glDrawArrays(GL_TRIANGLES, 0, 6);
    fxResetPassState(pass);
    glFinish();
  }
}
BENCHMARK(BM_TunnelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
