// The two GLSL dialects every program is written for: GLSL 1.20 on desktop
// GL 2.1 and GLSL ES 3.00 on OpenGL ES 3.0 (WebGL 2). Programs use neutral
// names (gpu/attributes.h for the attributes; the matrices below; fragColor;
// varying, texture2D, textureCube) and each dialect's prelude maps them.
//
//   uniform mat4 modelViewMatrix, projectionMatrix, modelViewProjectionMatrix;
//   uniform mat3 normalMatrix;
//
// A program that needs integer arithmetic is compiled on desktop as GLSL 1.30
// (with in/out in place of attribute/varying), both stages of its pass alike;
// ES 3.00 always has integers.
#pragma once
#include <GL/glew.h>

#include <string>

enum GpuShaderDialect { GPU_GLSL_120 = 0, GPU_GLSL_ES_300 = 1 };

// The dialect of the current context (gpuCapabilities.es), unless a test
// forced one with gpuForceShaderDialect.
GpuShaderDialect gpuShaderDialect();
// -1 goes back to the context's own.
void gpuForceShaderDialect(int dialect);

// The text in front of a program: #version, precision, the names' mapping,
// the attributes (vertex stage) and the matrix uniforms. `integers` picks
// GLSL 1.30 on desktop.
std::string gpuShaderPrelude(GpuShaderDialect dialect, GLenum stage, bool integers);
// The same with the desktop inputs chosen by the caller rather than by
// gpuDesktopFixedInputs (the layer's own programs always use its attributes).
std::string gpuShaderPreludeWith(GpuShaderDialect dialect, GLenum stage, bool integers, bool desktopFixedInputs);

// True while desktop draws still feed the fixed pipeline's inputs (vertex
// arrays through glVertexPointer and friends, GL's own matrix stacks): the
// desktop dialect then reads the neutral names as the built-ins gl_Vertex,
// gl_ModelViewProjectionMatrix, ..., so an effect draws the same pixels as
// before. False once every draw feeds the layer's attributes and matrices;
// ES always reads those.
extern bool gpuDesktopFixedInputs;
// True when "#line N" in that dialect numbers the line after it N (GLSL ES
// 3.00, GLSL 3.30 and later); the older desktop versions number it N + 1.
bool gpuLineNamesNextLine(GpuShaderDialect dialect, bool integers);

// The names of the matrix uniforms, as programs declare them.
extern const char* const gpuModelViewName;
extern const char* const gpuProjectionName;
extern const char* const gpuModelViewProjectionName;
extern const char* const gpuNormalMatrixName;
