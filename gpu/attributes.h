// The vertex attributes of every program: the effect runtime binds these
// locations before linking, and every draw feeds them from buffer objects
// (the stream helper for procedural draws, mesh buffers for meshes). Effect
// files use the names below; the dialect's prelude declares them.
//
//   location  effect-file name   type  what the fixed pipeline called it
//   0         vertexPosition     vec4  gl_Vertex (w is 1 when 3 components are fed)
//   1         vertexNormal       vec3  gl_Normal
//   2         vertexTexCoord     vec4  gl_MultiTexCoord0
//   3         vertexColor        vec4  gl_Color (the current value when no array feeds it)
#pragma once

enum GpuAttribute { GPU_POSITION = 0, GPU_NORMAL = 1, GPU_TEXCOORD = 2, GPU_COLOR = 3, GPU_ATTRIBUTE_COUNT = 4 };

extern const char* const gpuAttributeNames[GPU_ATTRIBUTE_COUNT];

// The colour every vertex gets when the draw feeds no colour array (what
// glColor4f set for the fixed pipeline). Kept on the CPU and written as the
// attribute's current value before each draw that does not feed colours.
void gpuColor4f(float r, float g, float b, float a);
