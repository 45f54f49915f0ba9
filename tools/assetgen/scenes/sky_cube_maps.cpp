// The scenes' environment cube maps: six-face DDS files painted from
// directions, so the faces meet without a seam.
//
// Every texel asks `skyColour` for the direction through its centre (the same
// rule the GPU's cube-map lookup uses, see cubeFaceDirection). A sky is a
// gradient from the nadir through the horizon to the zenith, a glow along the
// horizon, a sun with its halo, drifting nebula or cloud built from warped
// fractal noise over the direction, and a sprinkle of faint stars. The pairs
// "sky_dim"/"sky" and "orange_sky_dim"/"orange_sky" share their clouds and sun,
// so what the glossy and glass objects reflect lines up with the backdrop.
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/meshes/dds_writer.h"
#include "tools/assetgen/scenes/direction_noise.h"

namespace {

struct SkyLook {
  const char* path;
  unsigned faceSize;
  Vec3 zenith, horizon, nadir;
  float zenithCurve;  // how fast the horizon colour gives way to the zenith's going up
  Vec3 glow;          // along the horizon, strongest towards the sun
  float glowWidth;    // in units of the direction's y
  Vec3 sunDirection;
  Vec3 sunColour;  // disc
  float sunSize;   // exponent of the disc's falloff (larger is smaller)
  Vec3 haloColour;
  float haloPower;  // exponent of the halo's falloff
  Vec3 cloudShadow, cloudLight;
  Vec3 cloudAccent;    // a second light colour that large patches of the cloud take on
  float cloudAmount;   // 0 none
  float cloudScale;    // lattice cells across a unit direction
  float cloudCover;    // 0..1, how much of the sky the cloud fills
  float cloudFloor;    // clouds fade out below this y
  float cloudFlatten;  // > 1 squeezes the clouds into layers along the horizon
  float cloudWarp;     // how far the noise bends the clouds into wisps
  float cloudSeed;
  Vec3 bandAxis;  // the nebula gathers in a band around this axis (a milky way), strength 0 for none
  float bandWidth, bandStrength;
  float starAmount;  // peak brightness of the brightest stars, 0 none
  float starChance;  // of a lattice cell holding a star
  float starsBelow;  // stars fade out below this y
  float exposure;
};

// Soft shoulder: colours up to 0.75 pass unchanged, brighter ones bend towards 1.
float shoulder(float x) {
  if (x < 0) return 0;
  if (x < 0.75f) return x;
  return 0.75f + 0.25f * (1.0f - std::exp(-(x - 0.75f) / 0.25f));
}

float clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

float smoothstep(float edge0, float edge1, float x) {
  float t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

// Stars: at most one per lattice cell of a shell around the origin, at a
// random place in the cell, drawn as a small round spot at its direction.
float starLight(Vec3 d, float scale, float chance) {
  Vec3 p = d * scale;
  int cx = (int)std::floor(p.x), cy = (int)std::floor(p.y), cz = (int)std::floor(p.z);
  const float radius = 0.16f;  // spot size in cell units
  float light = 0;
  for (int z = cz - 1; z <= cz + 1; ++z)
    for (int y = cy - 1; y <= cy + 1; ++y)
      for (int x = cx - 1; x <= cx + 1; ++x) {
        if (cellRandom(x, y, z, 1) > chance) continue;
        Vec3 star = {x + cellRandom(x, y, z, 2), y + cellRandom(x, y, z, 3), z + cellRandom(x, y, z, 4)};
        Vec3 offset = p - normalised(star) * scale;
        float distance2 = dot(offset, offset) / (radius * radius);
        if (distance2 > 9) continue;
        // Most stars are barely there; a few stand out.
        float brightness = std::pow(cellRandom(x, y, z, 5), 7.0f);
        light += brightness * std::exp(-distance2);
      }
  return light;
}

// The cloud's two noise fields at a direction: its density before shaping and
// the shade inside it. They are the costly part of a texel, so faces compute
// them on a grid of half the resolution whose outer points lie exactly on the
// face's edges (where the neighbouring face computes the same directions) and
// interpolate between them: the clouds are soft at that scale anyway.
struct CloudNoise {
  float density, shade, hue;
};

CloudNoise cloudNoise(const SkyLook& look, Vec3 d) {
  Vec3 p = Vec3{d.x, d.y * look.cloudFlatten, d.z} * look.cloudScale +
           Vec3{look.cloudSeed, -look.cloudSeed * 0.7f, look.cloudSeed * 0.3f};
  Vec3 warp = {fractalNoise(p + Vec3{3.1f, 0.0f, 0.0f}, 3, 0.5f), fractalNoise(p + Vec3{0.0f, 7.7f, 0.0f}, 3, 0.5f),
               fractalNoise(p + Vec3{0.0f, 0.0f, 11.3f}, 3, 0.5f)};
  return {fractalNoise(p + warp * look.cloudWarp, 6, 0.55f), fractalNoise(p * 2.3f + warp, 3, 0.5f),
          gradientNoise(d * 1.3f + Vec3{look.cloudSeed, 2.0f, -look.cloudSeed})};
}

Vec3 skyColour(const SkyLook& look, Vec3 d, CloudNoise noise) {
  float y = d.y;
  Vec3 colour = y >= 0 ? mix(look.horizon, look.zenith, std::pow(y, look.zenithCurve))
                       : mix(look.horizon, look.nadir, std::pow(-y, 0.4f));

  Vec3 sun = normalised(look.sunDirection);
  float towardsSun = 0.5f + 0.5f * dot(d, sun);
  // Below the horizon the glow is narrower and fainter: the ground stays dark.
  float glow = y >= 0 ? std::exp(-y / look.glowWidth) : 0.6f * std::exp(y / (0.6f * look.glowWidth));
  glow *= 0.35f + 0.65f * towardsSun * towardsSun;
  colour = colour + look.glow * glow;

  float cosine = dot(d, sun);
  if (cosine > 0) {
    colour = colour + look.haloColour * std::pow(cosine, look.haloPower);
    colour = colour + look.sunColour * std::pow(cosine, look.sunSize);
  }

  if (look.cloudAmount > 0) {
    float density = smoothstep(1.0f - 2.0f * look.cloudCover, 1.0f, noise.density) *
                    smoothstep(look.cloudFloor - 0.15f, look.cloudFloor + 0.1f, y);
    if (look.bandStrength > 0) {
      float offBand = dot(d, normalised(look.bandAxis)) / look.bandWidth;
      density *= 1.0f - look.bandStrength + look.bandStrength * std::exp(-offBand * offBand);
    }
    // The lit side faces the sun; the second field varies the shade inside the cloud.
    float shade = clamp01(0.5f + 0.5f * noise.shade + 0.35f * (cosine - 0.2f));
    Vec3 light = mix(look.cloudLight, look.cloudAccent, smoothstep(-0.25f, 0.35f, noise.hue));
    Vec3 cloud = mix(look.cloudShadow, light, shade);
    colour = mix(colour, colour * 0.6f + cloud, clamp01(density * look.cloudAmount));
  }

  if (look.starAmount > 0) {
    float stars = starLight(d, look.faceSize * 0.12f, look.starChance) * look.starAmount *
                  smoothstep(look.starsBelow, look.starsBelow + 0.2f, y);
    colour = colour + Vec3{0.85f, 0.9f, 1.0f} * stars;
  }
  return colour * look.exposure;
}

Vec3 faceDirection(int face, float s, float t) {
  float direction[3];
  cubeFaceDirection(face, s, t, direction);
  return normalised({direction[0], direction[1], direction[2]});
}

void paintFace(const SkyLook& look, int face, std::vector<unsigned char>* pixels) {
  const unsigned size = look.faceSize, grid = size / 2;
  std::vector<CloudNoise> noise((size_t)(grid + 1) * (grid + 1), CloudNoise{0, 0, 0});
  if (look.cloudAmount > 0)
    for (unsigned gy = 0; gy <= grid; ++gy)
      for (unsigned gx = 0; gx <= grid; ++gx)
        noise[(size_t)gy * (grid + 1) + gx] = cloudNoise(look, faceDirection(face, (float)gx / grid, (float)gy / grid));

  pixels->resize((size_t)size * size * 4);
  for (unsigned row = 0; row < size; ++row)
    for (unsigned column = 0; column < size; ++column) {
      float s = (column + 0.5f) / size, t = (row + 0.5f) / size;
      float gx = s * grid, gy = t * grid;
      unsigned x0 = std::min((unsigned)gx, grid - 1), y0 = std::min((unsigned)gy, grid - 1);
      float fx = gx - x0, fy = gy - y0;
      const CloudNoise* corner = &noise[(size_t)y0 * (grid + 1) + x0];
      CloudNoise n;
      n.density = (corner[0].density * (1 - fx) + corner[1].density * fx) * (1 - fy) +
                  (corner[grid + 1].density * (1 - fx) + corner[grid + 2].density * fx) * fy;
      n.shade = (corner[0].shade * (1 - fx) + corner[1].shade * fx) * (1 - fy) +
                (corner[grid + 1].shade * (1 - fx) + corner[grid + 2].shade * fx) * fy;
      n.hue = (corner[0].hue * (1 - fx) + corner[1].hue * fx) * (1 - fy) +
              (corner[grid + 1].hue * (1 - fx) + corner[grid + 2].hue * fx) * fy;
      Vec3 c = skyColour(look, faceDirection(face, s, t), n);
      // An ordered dither of half a step keeps the dark gradients from banding
      // on 8 bits; unlike random dither its pattern repeats, so the archive
      // still packs it well.
      static const float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
      float dither = (bayer[row & 3][column & 3] + 0.5f) / 16.0f - 0.5f;
      unsigned char* texel = &(*pixels)[((size_t)row * size + column) * 4];
      texel[0] = (unsigned char)std::lround(clamp01(shoulder(c.z) + dither / 255.0f) * 255.0f);
      texel[1] = (unsigned char)std::lround(clamp01(shoulder(c.y) + dither / 255.0f) * 255.0f);
      texel[2] = (unsigned char)std::lround(clamp01(shoulder(c.x) + dither / 255.0f) * 255.0f);
      texel[3] = 255;
    }
}

std::vector<unsigned char> paintCubeMap(const SkyLook& look) {
  std::vector<unsigned char> faces[6];
  // One thread per face: every texel is independent, so the bytes do not
  // depend on the order the threads run in.
  std::vector<std::thread> painters;
  for (int face = 0; face < 6; ++face) painters.emplace_back(paintFace, std::cref(look), face, &faces[face]);
  for (std::thread& painter : painters) painter.join();
  return writeDdsCubeMap(look.faceSize, faces);
}

SkyLook greenNebula() {
  SkyLook look = {};
  look.path = "textures/green_dim.dds";
  look.faceSize = 512;
  look.zenith = {0.012f, 0.040f, 0.030f};
  look.horizon = {0.022f, 0.064f, 0.044f};
  look.nadir = {0.008f, 0.026f, 0.020f};
  look.zenithCurve = 0.7f;
  look.glow = {0.010f, 0.030f, 0.018f};
  look.glowWidth = 0.3f;
  look.sunDirection = {-0.4f, 0.35f, -1.0f};
  look.haloColour = {0.03f, 0.10f, 0.06f};
  look.haloPower = 6;
  look.sunSize = 4000;
  look.cloudShadow = {0.01f, 0.05f, 0.03f};
  look.cloudLight = {0.18f, 0.52f, 0.26f};
  look.cloudAccent = {0.06f, 0.36f, 0.36f};
  look.cloudAmount = 1.0f;
  look.cloudScale = 1.6f;
  look.cloudCover = 0.7f;
  look.cloudFloor = -1.5f;
  look.cloudFlatten = 1.0f;
  look.cloudWarp = 1.4f;
  look.cloudSeed = 4.0f;
  look.bandAxis = {0.3f, 0.85f, -0.4f};
  look.bandWidth = 0.45f;
  look.bandStrength = 0.5f;
  look.starAmount = 1.0f;
  look.starChance = 0.05f;
  look.starsBelow = -1.5f;
  look.exposure = 1.0f;
  return look;
}

SkyLook blueSky(bool dim) {
  SkyLook look = {};
  look.path = dim ? "textures/sky_dim.dds" : "textures/sky.dds";
  look.faceSize = dim ? 512 : 256;
  look.zenith = dim ? Vec3{0.015f, 0.035f, 0.10f} : Vec3{0.12f, 0.30f, 0.68f};
  look.horizon = dim ? Vec3{0.07f, 0.12f, 0.24f} : Vec3{0.62f, 0.76f, 0.92f};
  look.nadir = dim ? Vec3{0.008f, 0.014f, 0.035f} : Vec3{0.08f, 0.11f, 0.18f};
  look.zenithCurve = 0.55f;
  look.glow = dim ? Vec3{0.04f, 0.07f, 0.13f} : Vec3{0.30f, 0.32f, 0.30f};
  look.glowWidth = 0.12f;
  look.sunDirection = {0.55f, 0.42f, 0.75f};
  look.sunColour = dim ? Vec3{0.5f, 0.55f, 0.65f} : Vec3{2.0f, 1.9f, 1.6f};
  look.sunSize = 1800;
  look.haloColour = dim ? Vec3{0.06f, 0.09f, 0.16f} : Vec3{0.55f, 0.50f, 0.38f};
  look.haloPower = 24;
  look.cloudShadow = dim ? Vec3{0.035f, 0.06f, 0.13f} : Vec3{0.38f, 0.46f, 0.62f};
  look.cloudLight = dim ? Vec3{0.22f, 0.32f, 0.55f} : Vec3{0.95f, 0.96f, 1.0f};
  look.cloudAccent = dim ? Vec3{0.28f, 0.28f, 0.50f} : Vec3{1.0f, 0.95f, 0.88f};
  look.cloudAmount = dim ? 0.8f : 0.85f;
  look.cloudScale = 1.6f;
  look.cloudCover = 0.5f;
  look.cloudFloor = 0.0f;
  look.cloudFlatten = 2.5f;
  look.cloudWarp = 0.6f;
  look.cloudSeed = 21.0f;
  look.starAmount = dim ? 0.7f : 0.0f;
  look.starChance = 0.05f;
  look.starsBelow = 0.05f;
  look.exposure = 1.0f;
  return look;
}

SkyLook sunsetSky(bool dim) {
  SkyLook look = {};
  look.path = dim ? "textures/orange_sky_dim.dds" : "textures/orange_sky.dds";
  look.faceSize = dim ? 256 : 512;
  look.zenith = {0.05f, 0.018f, 0.055f};
  look.horizon = {0.55f, 0.20f, 0.06f};
  look.nadir = {0.03f, 0.012f, 0.012f};
  look.zenithCurve = 0.35f;
  look.glow = {0.85f, 0.38f, 0.08f};
  look.glowWidth = 0.09f;
  // Low over the horizon in the +z direction, a little to the right of the
  // logo as the end logo's final camera at (0, 2, -15) sees it.
  look.sunDirection = {0.5f, 0.10f, 1.0f};
  look.sunColour = {2.2f, 1.6f, 0.8f};
  look.sunSize = 2500;
  look.haloColour = {0.9f, 0.42f, 0.10f};
  look.haloPower = 14;
  look.cloudShadow = {0.10f, 0.03f, 0.05f};
  look.cloudLight = {0.95f, 0.45f, 0.14f};
  look.cloudAccent = {0.75f, 0.22f, 0.20f};
  look.cloudAmount = 0.9f;
  look.cloudScale = 1.6f;
  look.cloudCover = 0.55f;
  look.cloudFloor = 0.02f;
  look.cloudFlatten = 3.0f;
  look.cloudWarp = 0.7f;
  look.cloudSeed = 37.0f;
  look.starAmount = dim ? 0.0f : 0.5f;
  look.starChance = 0.05f;
  look.starsBelow = 0.45f;
  look.exposure = dim ? 0.45f : 1.0f;
  return look;
}

int makeSkyCubeMaps(AssetContext& context) {
  const SkyLook looks[] = {greenNebula(), blueSky(true), blueSky(false), sunsetSky(false), sunsetSky(true)};
  for (const SkyLook& look : looks) context.add(look.path, paintCubeMap(look));
  return 0;
}
}  // namespace

static AssetRegistrar registrar("scene skies", makeSkyCubeMaps);
