// A stand-in until the context's real capability reading lands: the version
// string only, enough for the layer's own choices.
#include "gpu/capabilities.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

GpuCapabilities gpuCapabilities;

int gpuReadCapabilities() {
  GpuCapabilities c;
  const char* version = (const char*)glGetString(GL_VERSION);
  if (!version) return 1;
  const char* esPrefix = "OpenGL ES ";
  c.es = std::strncmp(version, esPrefix, std::strlen(esPrefix)) == 0;
  if (std::sscanf(c.es ? version + std::strlen(esPrefix) : version, "%d.%d", &c.major, &c.minor) != 2) return 1;
  const bool desktop3 = !c.es && c.major >= 3;
  c.vertexArrayObjects = c.es || desktop3 || GLEW_ARB_vertex_array_object;
  c.coreFramebuffers = c.es || desktop3 || GLEW_ARB_framebuffer_object;
  gpuCapabilities = c;
  return c.es ? (c.major >= 3 ? 0 : 1) : (c.major > 2 || (c.major == 2 && c.minor >= 1) ? 0 : 1);
}
