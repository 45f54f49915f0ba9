// The context's capabilities, read once after it is made current.
//
// An ES context names itself in its version string ("OpenGL ES 3.2 Mesa ...")
// and has everything the renderer may branch on from 3.0 on, except the
// extensions it names. A desktop context of 3.0 or later has the core
// framebuffer objects, vertex array objects and the blit; an older one may
// name them as ARB extensions. GLEW's own flags are not used here: on an ES
// context it reads the ES version as a desktop one.
#include "gpu/capabilities.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

GpuCapabilities gpuCapabilities;

namespace {
const char esPrefix[] = "OpenGL ES ";

// "<major>.<minor>" at the start of the version string, after ES's prefix.
bool readVersion(const char* version, bool* es, int* major, int* minor) {
  if (!version) return false;
  *es = std::strncmp(version, esPrefix, sizeof esPrefix - 1) == 0;
  if (*es) version += sizeof esPrefix - 1;
  return std::sscanf(version, "%d.%d", major, minor) == 2;
}

// Whether the space-separated list holds exactly that name.
bool listHas(const char* list, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length)
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  return false;
}

// Extension names, from the one string where the context still has it, else
// one by one (a context without GL_EXTENSIONS as a string, GL 3.0 and later).
class ExtensionList {
 public:
  const char* text = nullptr;
  int count = 0;
  ExtensionList(int major) {
    text = (const char*)glGetString(GL_EXTENSIONS);
    // An error from the string query (a core profile) must not stay behind.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!text && major >= 3 && glGetStringi) glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  }
  bool has(const char* name) const {
    if (text) return listHas(text, name);
    for (int i = 0; i < count; ++i) {
      const char* each = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
      if (each && std::strcmp(each, name) == 0) return true;
    }
    return false;
  }
};

bool atLeast(const GpuCapabilities& c, int major, int minor) {
  return c.major > major || (c.major == major && c.minor >= minor);
}
}  // namespace

int gpuReadCapabilities() {
  GpuCapabilities c;
  const char* version = (const char*)glGetString(GL_VERSION);
  if (!readVersion(version, &c.es, &c.major, &c.minor)) {
    gpuCapabilities = c;
    return 1;
  }
  if (c.es ? !atLeast(c, 3, 0) : !atLeast(c, 2, 1)) {
    gpuCapabilities = c;
    return 1;
  }
  ExtensionList extensions(c.major);
  const bool core30 = c.es || atLeast(c, 3, 0);
  c.vertexArrayObjects = core30 || extensions.has("GL_ARB_vertex_array_object");
  c.coreFramebuffers = core30 || extensions.has("GL_ARB_framebuffer_object");
  c.multisampledTargets = c.coreFramebuffers;  // both bring multisampled renderbuffers and the blit
  if (c.multisampledTargets) {
    glGetIntegerv(GL_MAX_SAMPLES, &c.maxSamples);
    if (c.maxSamples < 2) c.multisampledTargets = false;
  }
  c.anisotropy = extensions.has("GL_EXT_texture_filter_anisotropic") ||
                 extensions.has("GL_ARB_texture_filter_anisotropic") || (!c.es && atLeast(c, 4, 6));
  if (c.anisotropy) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &c.maxAnisotropy);
    if (!(c.maxAnisotropy >= 1.0f)) c.maxAnisotropy = 1.0f;
  }
  c.seamlessCubeMaps = c.es || atLeast(c, 3, 2) || extensions.has("GL_ARB_seamless_cube_map");
  c.debugOutput = extensions.has("GL_KHR_debug") || (c.es ? atLeast(c, 3, 2) : atLeast(c, 4, 3));
  while (glGetError() != GL_NO_ERROR) {
  }
  gpuCapabilities = c;
  return 0;
}
