// What the layer's draws share with the mesh draws: feeding the current
// colour and binding the attribute names before a program links.
#pragma once
#include <GL/glew.h>

// The colour gpuColor4f set last.
const float* gpuCurrentColor();
// Disables the colour array and writes the current colour as the attribute's
// value, for a draw that streams no colours.
void gpuFeedCurrentColor();
// glBindAttribLocation for every name of gpu/attributes.h; before linking.
void gpuBindAttributeLocations(GLuint program);
