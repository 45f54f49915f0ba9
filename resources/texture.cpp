// Texture loading: archive bytes -> checked -> DevIL -> BGRA -> GL texture.
//
// One synchronous call per texture, during loading only. The file bytes, the
// DevIL image and the pixel buffer (W x H x 4 bytes a picture) are this
// call's own and are gone when it returns; the GL texture object belongs to the context for the rest
// of the run.
//
// DevIL is not safe on malformed input, so the bytes go through the checks of
// image_check.h first and DevIL is told the type those found, instead of
// guessing it. A refused file is logged like a failed decode ("ilLoadL
// errorcode: " with a DevIL code) plus one line saying what was wrong.
//
// The installed DevIL exposes the pictures of a DDS cube map as faces of one
// image (IL_NUM_FACES = 5, IL_NUM_IMAGES = 0); other versions count them as
// images. Both are handled; ilActiveFace and ilActiveImage count from the
// current image, so the image is bound again before each selection.
#include "resources/texture.h"

#include <GL/glew.h>
#include <IL/il.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "app/log.h"
#include "app/screen.h"
#include "resources/image_check.h"
#include "resources/load_failure.h"
#include "resources/loader.h"

static ILenum decoderType(ImageType type) {
  switch (type) {
    case ImagePng: return IL_PNG;
    case ImageJpeg: return IL_JPG;
    case ImageDds: return IL_DDS;
    default: return IL_TYPE_UNKNOWN;
  }
}

// The DevIL code logged for a file the checks refused.
static ILenum refusalCode(int checkResult) {
  return checkResult == ImageCheckUnknownType ? IL_FORMAT_NOT_SUPPORTED : IL_INVALID_FILE_HEADER;
}

static void logErrorCode(const char* record, ILenum code) {
  if (coreLog.enabled) coreLog.stream << record << code << std::endl;
}

// DevIL keeps a stack of past errors; a stale one must not be reported as
// this load's.
static void clearDecoderErrors() {
  for (int i = 0; i < 64 && ilGetError() != IL_NO_ERROR; ++i) {
  }
}

// Binds the image and makes its picture `index` current.
static bool selectPicture(ILuint image, int index, bool picturesAreFaces) {
  ilBindImage(image);
  if (index == 0) return true;
  return picturesAreFaces ? ilActiveFace((ILuint)index) == IL_TRUE : ilActiveImage((ILuint)index) == IL_TRUE;
}

static bool copyPixels(ILint width, ILint height, unsigned char* pixels) {
  return ilCopyPixels(0, 0, 0, (ILuint)width, (ILuint)height, 1, IL_BGRA, IL_UNSIGNED_BYTE, pixels) != 0;
}

// The pictures of one file, decoded: one for a flat texture, six for a cube
// map, each W x H BGRA, one after the other.
struct DecodedPictures {
  ILint width = 0, height = 0;
  int count = 0;
  std::unique_ptr<unsigned char[]> pixels;
  GLenum target() const { return count == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }
  unsigned char* picture(int index) const { return pixels.get() + (size_t)index * width * height * 4; }
};

static int copyCubeMap(ILuint image, bool picturesAreFaces, DecodedPictures& pictures) {
  ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
  for (int face = 0; face < 6; ++face) {
    if (!selectPicture(image, face, picturesAreFaces) ||
        !copyPixels(pictures.width, pictures.height, pictures.picture(face))) {
      logErrorCode("ilCopyPixels errorcode: ", ilGetError());
      return 1;
    }
  }
  return 0;
}

static int copyFlatPicture(ILuint image, DecodedPictures& pictures) {
  ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
  ilBindImage(image);
  if (!copyPixels(pictures.width, pictures.height, pictures.picture(0))) {
    logErrorCode("ilCopyPixels errorcode: ", ilGetError());
    return 1;
  }
  return 0;
}

// Fills the texture object `name` with the pictures; it is left bound.
static void fillTexture(GLuint name, const DecodedPictures& pictures) {
  GLenum target = pictures.target();
  glBindTexture(target, name);
  if (target == GL_TEXTURE_2D) glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, screen.anisotropy);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(target, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  for (int i = 0; i < pictures.count; ++i) {
    GLenum image = target == GL_TEXTURE_2D ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP_POSITIVE_X + i;
    glTexImage2D(image, 0, GL_RGBA8, pictures.width, pictures.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 pictures.picture(i));
  }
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

  clearDecoderErrors();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadL(decoderType(type), file.get(), (ILuint)fileSize)) {
    logErrorCode("ilLoadL errorcode: ", ilGetError());
    ilDeleteImages(1, &image);
    noteLoadFailure(path.c_str(), "decode");
    return 1;
  }
  file.reset();

  pictures.width = ilGetInteger(IL_IMAGE_WIDTH);
  pictures.height = ilGetInteger(IL_IMAGE_HEIGHT);
  ILint bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
  ILint images = ilGetInteger(IL_NUM_IMAGES);
  ILint faces = ilGetInteger(IL_NUM_FACES);
  bool picturesAreFaces = images <= 0 && faces > 0;
  ILint following = picturesAreFaces ? faces : images;
  if (coreLog.enabled)
    coreLog.stream << pictures.width << "x" << pictures.height << "x" << bytesPerPixel * 8 << "bit (x"
                   << following + 1 << ") .. ";
  pictures.count = following == 5 ? 6 : 1;

  // The checks bound the sides; a decoder that still reports none is a failed copy.
  if (pictures.width > 0 && pictures.height > 0)
    pictures.pixels.reset(new (std::nothrow)
                              unsigned char[(size_t)pictures.width * (size_t)pictures.height * 4 * pictures.count]);
  if (!pictures.pixels) {
    logErrorCode("ilCopyPixels errorcode: ", IL_OUT_OF_MEMORY);
    ilDeleteImages(1, &image);
    noteLoadFailure(path.c_str(), "decode");
    return 1;
  }
  ilEnable(IL_ORIGIN_SET);
  int result = pictures.count == 6 ? copyCubeMap(image, picturesAreFaces, pictures) : copyFlatPicture(image, pictures);
  ilDeleteImages(1, &image);
  if (result != 0) {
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
};
std::vector<LoadedTexture>& loadedTextures() {
  static std::vector<LoadedTexture> textures;
  return textures;
}
}  // namespace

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
  loaded.push_back({texture.path, texture.name, pictures.target()});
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
    names->push_back(texture->name);
  }
  if (coreLog.enabled) coreLog.stream << "ok" << std::endl;
  return 0;
}

void deleteLoadedTextures() {
  for (LoadedTexture& texture : loadedTextures()) glDeleteTextures(1, &texture.name);
  loadedTextures().clear();
}
