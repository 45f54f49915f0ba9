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
// with the Screen's anisotropy where the context filters anisotropically. Both
// are GL_RGBA8, uploaded as RGBA bytes (a format desktop GL and ES both take),
// with mipmaps made by glGenerateMipmap and clamp-to-edge wrapping. Needs a
// current GL context.
// The show never deletes a texture object: they end with the GL context.
// Every object loadTexture makes is remembered with its item, so the preview
// can load a changed picture again into the objects that already show it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Loader;

class GLTexture {
 public:
  uint32_t name = 0;  // the GL texture object; 0 until loadTexture succeeds
  std::string path;   // archive path, set by the owner before loading
  // Keep a copy of a flat picture's pixels (keptPixels), for an owner that
  // derives something from them: ES cannot read a texture back.
  bool keepPixels = false;
};

// A flat picture as it went to GL: RGBA bytes, rows from the bottom.
struct TexturePixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// The pixels last uploaded into the texture object `name`, when loadTexture
// made it with keepPixels (reloadTexture keeps them current); null otherwise.
const TexturePixels* keptPixels(uint32_t name);

// 0 on success, 1 on failure (never a message box; the log holds the cause).
// The texture stays bound to its target when loadTexture returns.
int loadTexture(Loader& loader, GLTexture& texture);

// Loads the item (named in any letter case, as the archive finds items) again
// into every texture object loadTexture made from it, so every holder of
// those names shows the new pictures; *names lists them. 0 on success (also
// when no object was made from it); 1 when the file fails the checks or the
// decoder (the failure noted as loadTexture notes it), 2 when it is a cube map
// where the objects hold a flat picture, or the reverse. On a failure every
// object keeps its pictures. Needs the context they belong to.
int reloadTexture(Loader& loader, const std::string& path, std::vector<uint32_t>* names);
// Deletes every texture object loadTexture made and forgets them, for a
// preview that loads the whole show again.
void deleteLoadedTextures();
