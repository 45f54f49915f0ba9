// The greetings scene's red object, the end logo's mesh and its baked
// ambient-occlusion map.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/compositing/picture_canvas.h"
#include "tools/assetgen/scene_objects/ao_bake.h"
#include "tools/assetgen/scene_objects/scene_meshes.h"

namespace {

// Serialises the rounded cube and adds it under its object path; nothing here can fail, so it
// returns 0.
int addRedThing(AssetContext& context) {
  context.add("objects/cube_smoothLW.mmf", writeMmfBinary(makeRoundedCube()));
  return 0;
}

// Adds the mesh first, then bakes its occlusion with default settings into an opaque grey PNG; a
// canvas or encoding failure returns 1 with the mesh already added but no texture.
int addLogo(AssetContext& context) {
  MmfMesh logo;
  if (makeQuibLogo(&logo) != 0) return 1;
  context.add("objects/end-quib_logo-final.mmf", writeMmfBinary(logo));
  AoSettings settings;
  std::vector<float> occlusion = bakeAmbientOcclusion(logo, settings);
  Canvas picture(settings.size, settings.size);
  if (!picture.ok()) return 1;
  // The pixels are written straight into cairo's memory, so the surface is flushed before and
  // marked dirty after.
  cairo_surface_flush(picture.surface);
  unsigned char* data = cairo_image_surface_get_data(picture.surface);
  int stride = cairo_image_surface_get_stride(picture.surface);
  for (int y = 0; y < settings.size; ++y) {
    // The picture's top row is the texture's last (v = 1).
    const float* row = &occlusion[(size_t)(settings.size - 1 - y) * settings.size];
    uint32_t* pixels = (uint32_t*)(data + (size_t)y * stride);
    for (int x = 0; x < settings.size; ++x) {
      // Clamped to 0..1 and rounded: 0.5 becomes 128.
      uint32_t grey = (uint32_t)std::lround(std::fmin(1.0f, std::fmax(0.0f, row[x])) * 255.0f);
      // Opaque alpha in the top byte, the same grey in the three colour bytes.
      pixels[x] = 0xff000000u | grey << 16 | grey << 8 | grey;
    }
  }
  cairo_surface_mark_dirty(picture.surface);
  std::vector<unsigned char> png;
  if (!encodePng(picture, &png)) {
    std::fprintf(stderr, "logo: cannot encode textures/end-quib-logo-final.png\n");
    return 1;
  }
  context.add("textures/end-quib-logo-final.png", std::move(png), false);
  return 0;
}

AssetRegistrar redThingRegistrar("red thing", addRedThing);
AssetRegistrar logoRegistrar("end logo", addLogo);

}  // namespace
