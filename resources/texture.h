// Textures: an image file of the archive becomes an OpenGL texture object.
//
//   GLTexture texture;
//   texture.path = "textures/font.png";
//   if (loadTexture(loader, texture)) return 1;  // the log says why
//   glBindTexture(GL_TEXTURE_2D, texture.name);
//
// A file of exactly six pictures (a DDS cube map) becomes a GL_TEXTURE_CUBE_MAP
// with the pictures on +X, -X, +Y, -Y, +Z, -Z in file order, top row first;
// anything else becomes a GL_TEXTURE_2D of the first picture, bottom row first,
// with the Screen's anisotropy. Both are GL_RGBA8 with driver-made mipmaps and
// clamp-to-edge wrapping. Needs a current GL context and ilInit() done once.
// Texture objects are never deleted: they end with the GL context.
#pragma once
#include <cstdint>
#include <string>

class Loader;

class GLTexture {
 public:
  uint32_t name = 0;  // the GL texture object; 0 until loadTexture succeeds
  std::string path;   // archive path, set by the owner before loading
};

// 0 on success, 1 on failure (never a message box; the log holds the cause).
// The texture stays bound to its target when loadTexture returns.
int loadTexture(Loader& loader, GLTexture& texture);
