// The attribute names and the current colour.
#include "gpu/attributes.h"

#include "gpu/fixed_inputs_bridge.h"
#include "gpu/vertex_feed.h"

// The order matches GpuAttribute, so index i is bound to location i by gpuBindAttributeLocations;
// "vertexColor" gets location 3.
const char* const gpuAttributeNames[GPU_ATTRIBUTE_COUNT] = {"vertexPosition", "vertexNormal", "vertexTexCoord",
                                                            "vertexColor"};

// Opaque white, so draws before any gpuColor4f call get colour 1, 1, 1, 1.
static float currentColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void gpuColor4f(float r, float g, float b, float a) {
  currentColor[0] = r;
  currentColor[1] = g;
  currentColor[2] = b;
  currentColor[3] = a;
}

const float* gpuCurrentColor() { return currentColor; }

// Disabling the array makes GL read the current value written next; the bridge forwards it to
// glColor only while fixed inputs are fed.
void gpuFeedCurrentColor() {
  glDisableVertexAttribArray(GPU_COLOR);
  glVertexAttrib4fv(GPU_COLOR, currentColor);
  gpuFeedFixedColor(currentColor);
}

// Must run before glLinkProgram, because GL applies bound attribute locations only at link time.
void gpuBindAttributeLocations(GLuint program) {
  for (int i = 0; i < GPU_ATTRIBUTE_COUNT; i++) glBindAttribLocation(program, (GLuint)i, gpuAttributeNames[i]);
}
