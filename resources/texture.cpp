// Texture loading: archive bytes -> checked -> DevIL -> BGRA -> GL texture.
//
// One synchronous call per texture, during loading only. The file bytes, the
// DevIL image and the W x H x 4 pixel buffer are this call's own and are gone
// when it returns; the GL texture object belongs to the context for the rest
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

#include <memory>
#include <new>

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

static int buildCubeMap(GLTexture& texture, ILuint image, ILint width, ILint height, bool picturesAreFaces,
                        unsigned char* pixels) {
  ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_CUBE_MAP, texture.name);
  for (int face = 0; face < 6; ++face) {
    if (!selectPicture(image, face, picturesAreFaces) || !copyPixels(width, height, pixels)) {
      logErrorCode("ilCopyPixels errorcode: ", ilGetError());
      return 1;
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels);
  }
  return 0;
}

static int buildTexture2D(GLTexture& texture, ILuint image, ILint width, ILint height, unsigned char* pixels) {
  ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
  ilBindImage(image);
  if (!copyPixels(width, height, pixels)) {
    logErrorCode("ilCopyPixels errorcode: ", ilGetError());
    return 1;
  }
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, screen.anisotropy);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  return 0;
}

int loadTexture(Loader& loader, GLTexture& texture) {
  if (coreLog.enabled) coreLog.stream << "load texture: " << texture.path << " .. ";
  uint32_t fileSize = loader.fileSize(texture.path.c_str());
  if (fileSize == 0) {
    if (coreLog.enabled) coreLog.stream << " error, file size 0" << std::endl;
    noteLoadFailure(texture.path.c_str(), "read");
    return 1;
  }
  std::unique_ptr<unsigned char[]> file(new (std::nothrow) unsigned char[fileSize]);
  if (!file) {
    if (coreLog.enabled) coreLog.stream << " error, out of memory for " << fileSize << " bytes" << std::endl;
    noteLoadFailure(texture.path.c_str(), "read");
    return 1;
  }
  char* fileBytes = (char*)file.get();
  if (loader.extractFile(texture.path.c_str(), &fileBytes) != 0) return 1;

  ImageType type = ImageUnknown;
  const char* reason = "";
  int check = checkImage(file.get(), fileSize, &type, &reason);
  if (check != ImageCheckOk) {
    logErrorCode("ilLoadL errorcode: ", refusalCode(check));
    if (coreLog.enabled) coreLog.stream << "\trefused: " << reason << std::endl;
    noteLoadFailure(texture.path.c_str(), "decode");
    return 1;
  }

  clearDecoderErrors();
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  if (!ilLoadL(decoderType(type), file.get(), (ILuint)fileSize)) {
    logErrorCode("ilLoadL errorcode: ", ilGetError());
    ilDeleteImages(1, &image);
    noteLoadFailure(texture.path.c_str(), "decode");
    return 1;
  }
  file.reset();

  ILint width = ilGetInteger(IL_IMAGE_WIDTH);
  ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
  ILint bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
  ILint images = ilGetInteger(IL_NUM_IMAGES);
  ILint faces = ilGetInteger(IL_NUM_FACES);
  bool picturesAreFaces = images <= 0 && faces > 0;
  ILint following = picturesAreFaces ? faces : images;
  if (coreLog.enabled)
    coreLog.stream << width << "x" << height << "x" << bytesPerPixel * 8 << "bit (x" << following + 1 << ") .. ";

  // The checks bound the sides; a decoder that still reports none is a failed copy.
  std::unique_ptr<unsigned char[]> pixels;
  if (width > 0 && height > 0) pixels.reset(new (std::nothrow) unsigned char[(size_t)width * (size_t)height * 4]);
  if (!pixels) {
    logErrorCode("ilCopyPixels errorcode: ", IL_OUT_OF_MEMORY);
    ilDeleteImages(1, &image);
    noteLoadFailure(texture.path.c_str(), "decode");
    return 1;
  }
  ilEnable(IL_ORIGIN_SET);
  int result = following == 5 ? buildCubeMap(texture, image, width, height, picturesAreFaces, pixels.get())
                              : buildTexture2D(texture, image, width, height, pixels.get());
  ilDeleteImages(1, &image);
  if (result != 0) {
    noteLoadFailure(texture.path.c_str(), "decode");
    return 1;
  }
  if (coreLog.enabled) coreLog.stream << "ok" << std::endl;
  return 0;
}
