// Texture loading: archive bytes -> checked -> decoded -> RGBA -> GL texture.
//
// One synchronous call per texture, during loading only. The file bytes, the
// decoded image and the pixel buffer (W x H x 4 bytes a picture) are this
// call's own and are gone when it returns (unless the owner asked to keep a
// flat picture's pixels); the GL texture object belongs to
// the context for the rest of the run.
//
// The bytes go through the checks of image_check.h first, which also name the
// type from the content (never from the file's name), then through the
// decoders of image_decode.h. The log keeps its long-standing records: a
// refused or undecodable file is "ilLoadL errorcode: " with the numeric code
// (plus one line saying what was wrong when the checks refused it), a failed
// pixel copy "ilCopyPixels errorcode: ".
#include "resources/texture.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "app/log.h"
#include "app/screen.h"
#include "gpu/capabilities.h"
#include "resources/image_check.h"
#include "resources/image_decode.h"
#include "resources/load_failure.h"
#include "resources/loader.h"

// The code logged for a file the checks refused.
static int refusalCode(int checkResult) {
  return checkResult == ImageCheckUnknownType ? kImageFormatNotSupported : kImageInvalidFileHeader;
}

static void logErrorCode(const char* record, int code) {
  if (coreLog.enabled) coreLog.stream << record << code << std::endl;
}

// The pictures of one file as they go to GL: one for a flat texture, six for
// a cube map, each W x H RGBA, one after the other.
struct DecodedPictures {
  int width = 0, height = 0;
  int count = 0;
  std::unique_ptr<unsigned char[]> pixels;
  GLenum target() const { return count == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }
  unsigned char* picture(int index) const { return pixels.get() + (size_t)index * width * height * 4; }
};

// Copies the pictures GL gets into their buffer: a cube map's six faces top
// row first, as cube-map lookups expect; otherwise the first picture bottom
// row first, as GL expects of a 2D texture. The decoders give BGRA; GL ES
// takes no BGRA upload, so red and blue swap here. 0, or the failure's code.
static int copyPictures(const DecodedImage& image, DecodedPictures& pictures) {
  pictures.width = image.width;
  pictures.height = image.height;
  pictures.count = image.pictures == 6 ? 6 : 1;
  if (image.width <= 0 || image.height <= 0) return kImageIllegalFileValue;
  pictures.pixels.reset(new (std::nothrow) unsigned char[image.pictureBytes() * pictures.count]);
  if (!pictures.pixels) return kImageOutOfMemory;
  if (pictures.count == 6) {
    std::memcpy(pictures.pixels.get(), image.picture(0), image.pictureBytes() * 6);
  } else {
    size_t rowBytes = (size_t)image.width * 4;
    for (int row = 0; row < image.height; ++row)
      std::memcpy(pictures.pixels.get() + (size_t)row * rowBytes,
                  image.picture(0) + (size_t)(image.height - 1 - row) * rowBytes, rowBytes);
  }
  unsigned char* texel = pictures.pixels.get();
  for (size_t i = (size_t)image.width * image.height * pictures.count; i-- > 0; texel += 4) std::swap(texel[0], texel[2]);
  return 0;
}

// A driver without anisotropic filtering would raise GL_INVALID_ENUM for the
// parameter; the dialog then offered "None" anyway. A level below 1 is GL's
// error too, not a setting (the render tool's screen has none).
static void setMaxAnisotropy(GLenum target, float level) {
  if (gpuCapabilities.anisotropy && level >= 1.0f) glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
}

// Fills the texture object `name` with the pictures; it is left bound.
static void fillTexture(GLuint name, const DecodedPictures& pictures) {
  GLenum target = pictures.target();
  glBindTexture(target, name);
  if (target == GL_TEXTURE_2D) setMaxAnisotropy(target, screen.anisotropy);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  for (int i = 0; i < pictures.count; ++i) {
    GLenum image = target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X + i;
    glTexImage2D(image, 0, GL_RGBA8, pictures.width, pictures.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pictures.picture(i));
  }
  // Once every face is there: a cube map's mipmaps need all six.
  glGenerateMipmap(target);
}

// Reads, checks and decodes the item. 0 on success; 1 with the failure noted
// and logged.
static int decodeTextureFile(Loader& loader, const std::string& path, DecodedPictures& pictures) {
  uint32_t fileSize = loader.fileSize(path.c_str());
  if (fileSize == 0) {
    if (coreLog.enabled) coreLog.stream << " error, file size 0" << std::endl;
    noteLoadFailure(path.c_str(), "read");
    return 1;
  }
  std::unique_ptr<unsigned char[]> file(new (std::nothrow) unsigned char[fileSize]);
  if (!file) {
    if (coreLog.enabled) coreLog.stream << " error, out of memory for " << fileSize << " bytes" << std::endl;
    noteLoadFailure(path.c_str(), "read");
    return 1;
  }
  char* fileBytes = (char*)file.get();
  if (loader.extractFile(path.c_str(), &fileBytes) != 0) return 1;

  ImageType type = ImageUnknown;
  const char* reason = "";
  int check = checkImage(file.get(), fileSize, &type, &reason);
  if (check != ImageCheckOk) {
    logErrorCode("ilLoadL errorcode: ", refusalCode(check));
    if (coreLog.enabled) coreLog.stream << "\trefused: " << reason << std::endl;
    noteLoadFailure(path.c_str(), "decode");
    return 1;
  }

  DecodedImage image;
  int code = decodeImage(file.get(), fileSize, type, &image);
  if (code != kImageNoError) {
    logErrorCode("ilLoadL errorcode: ", code);
    noteLoadFailure(path.c_str(), "decode");
    return 1;
  }
  file.reset();

  if (coreLog.enabled)
    coreLog.stream << image.width << "x" << image.height << "x" << image.bytesPerPixel * 8 << "bit (x"
                   << image.pictures << ") .. ";
  code = copyPictures(image, pictures);
  if (code != 0) {
    logErrorCode("ilCopyPixels errorcode: ", code);
    noteLoadFailure(path.c_str(), "decode");
    return 1;
  }
  return 0;
}

namespace {
// A texture object loadTexture made, and what from.
struct LoadedTexture {
  std::string path;
  GLuint name;
  GLenum target;
  bool keepPixels;
  TexturePixels pixels;  // with keepPixels, a flat picture's
};
std::vector<LoadedTexture>& loadedTextures() {
  static std::vector<LoadedTexture> textures;
  return textures;
}

void keep(LoadedTexture& texture, const DecodedPictures& pictures) {
  if (!texture.keepPixels || pictures.count != 1) return;
  texture.pixels.width = pictures.width;
  texture.pixels.height = pictures.height;
  const unsigned char* from = pictures.picture(0);
  texture.pixels.rgba.assign(from, from + (size_t)pictures.width * pictures.height * 4);
}
}  // namespace

const TexturePixels* keptPixels(uint32_t name) {
  for (const LoadedTexture& texture : loadedTextures())
    if (texture.name == name && !texture.pixels.rgba.empty()) return &texture.pixels;
  return nullptr;
}

int loadTexture(Loader& loader, GLTexture& texture) {
  if (coreLog.enabled) coreLog.stream << "load texture: " << texture.path << " .. ";
  DecodedPictures pictures;
  if (decodeTextureFile(loader, texture.path, pictures) != 0) return 1;
  glGenTextures(1, &texture.name);
  fillTexture(texture.name, pictures);
  // A name deleted behind the list's back may come round again.
  std::vector<LoadedTexture>& loaded = loadedTextures();
  for (size_t i = loaded.size(); i-- > 0;)
    if (loaded[i].name == texture.name) loaded.erase(loaded.begin() + (std::ptrdiff_t)i);
  loaded.push_back({texture.path, texture.name, pictures.target(), texture.keepPixels, TexturePixels()});
  keep(loaded.back(), pictures);
  if (coreLog.enabled) coreLog.stream << "ok" << std::endl;
  return 0;
}

int reloadTexture(Loader& loader, const std::string& path, std::vector<uint32_t>* names) {
  names->clear();
  std::vector<LoadedTexture*> objects;
  for (LoadedTexture& texture : loadedTextures())
    if (sameItemName(texture.path, path)) objects.push_back(&texture);
  if (objects.empty()) return 0;
  const std::string& item = objects[0]->path;  // as the show names it
  if (coreLog.enabled) coreLog.stream << "reload texture: " << item << " .. ";
  DecodedPictures pictures;
  if (decodeTextureFile(loader, item, pictures) != 0) return 1;
  for (LoadedTexture* texture : objects) {
    if (texture->target != pictures.target()) {
      if (coreLog.enabled) coreLog.stream << " error, a cube map and a flat picture do not replace each other" << std::endl;
      return 2;
    }
  }
  for (LoadedTexture* texture : objects) {
    fillTexture(texture->name, pictures);
    keep(*texture, pictures);
    names->push_back(texture->name);
  }
  if (coreLog.enabled) coreLog.stream << "ok" << std::endl;
  return 0;
}

void deleteLoadedTextures() {
  for (LoadedTexture& texture : loadedTextures()) glDeleteTextures(1, &texture.name);
  loadedTextures().clear();
}
