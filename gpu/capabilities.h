// What the current context offers, read once after it is made current. The
// renderer branches on these, never on glGet* during a frame.
#pragma once

class GpuCapabilities {
 public:
  bool es = false;                 // OpenGL ES 3.0 (WebGL 2); otherwise desktop GL 2.1 or later
  int major = 0, minor = 0;        // the context's version
  bool vertexArrayObjects = false;  // ES 3.0, GL 3.0, ARB_vertex_array_object
  bool coreFramebuffers = false;   // ES 3.0, GL 3.0, ARB_framebuffer_object; else EXT entry points
  bool multisampledTargets = false;  // multisampled renderbuffers and a framebuffer blit
  int maxSamples = 0;
  bool anisotropy = false;         // EXT/ARB_texture_filter_anisotropic
  float maxAnisotropy = 1.0f;
  bool seamlessCubeMaps = false;   // desktop: GL 3.2 or ARB_seamless_cube_map; ES 3.0 is always seamless
  bool debugOutput = false;        // KHR_debug / GL 4.3
};

extern GpuCapabilities gpuCapabilities;

// Reads the current context's version and extensions into gpuCapabilities.
// Returns 0, or 1 when the context offers neither desktop GL 2.1 nor ES 3.0.
int gpuReadCapabilities();
