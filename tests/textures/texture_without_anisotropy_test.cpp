// loadTexture on a driver without anisotropic filtering, as Mesa makes one
// when told to hide both extensions. Mesa reads that override once per
// process, before the first context, hence a program of its own.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/display_modes.h"
#include "app/screen.h"
#include "resources/texture.h"
#include "tests/textures/png_encoder.h"
#include "tests/textures/resource_test_support.h"

namespace {

const int hidden = setenv("MESA_EXTENSION_OVERRIDE",
                          "-GL_EXT_texture_filter_anisotropic -GL_ARB_texture_filter_anisotropic", 1);

class TextureWithoutAnisotropy : public GlResourceTest {};

TEST_F(TextureWithoutAnisotropy, LoadsWithoutAGlError) {
  ASSERT_EQ(hidden, 0);
  ASSERT_FALSE(hasAnisotropicFiltering((const char*)glGetString(GL_EXTENSIONS))) << "the driver still offers it";
  while (glGetError() != GL_NO_ERROR) {
  }
  Bytes pixels(4 * 4 * 4, 200);
  ResourceArchive archive({{"textures/plain.png", encodePng(4, 4, 4, pixels)}});
  screen.anisotropy = 1.0f;  // what the dialog writes when it offered only "None"
  GLTexture texture;
  texture.path = "textures/plain.png";
  ASSERT_EQ(loadTexture(archive.archiveLoader, texture), 0);
  EXPECT_NE(texture.name, 0u);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace
