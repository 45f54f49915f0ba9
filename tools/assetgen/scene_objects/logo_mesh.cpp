// The end logo's mesh: bevelled solid letters from the bold outline font,
// with an atlas of unique uvs for the baked ambient occlusion.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/font_lookup.h"
#include "effects/glyph_outline.h"
#include "tools/assetgen/scene_objects/scene_meshes.h"

namespace {

typedef std::vector<OutlinePoint> Contour;

// A flat shape to be made solid: contours with the filled area on their left
// (outer ones counter-clockwise), extruded `depth` along z around 0, with a
// 45-degree bevel of `bevel` at both faces.
struct SolidShape {
  std::vector<Contour> contours;
  float depth, bevel;
};

const float flatness = 0.002f;  // in final units; the letters are about 2.2 tall

struct Vec2 {
  float x, y;
};

Vec2 normalised(float x, float y) {
  float length = std::sqrt(x * x + y * y);
  return length > 0 ? Vec2{x / length, y / length} : Vec2{0, 0};
}

// Outward normal of the segment from point i to the next.
std::vector<Vec2> segmentNormals(const Contour& c) {
  std::vector<Vec2> normals(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    const OutlinePoint& a = c[i];
    const OutlinePoint& b = c[(i + 1) % c.size()];
    normals[i] = normalised(b.y - a.y, a.x - b.x);
  }
  return normals;
}

// The contour moved inward by `distance`, corners mitred (the miter is capped
// so thin spikes do not shoot across the letter).
Contour insetContour(const Contour& c, float distance) {
  std::vector<Vec2> n = segmentNormals(c);
  Contour inset(c.size());
  for (size_t i = 0; i < c.size(); ++i) {
    Vec2 before = n[(i + c.size() - 1) % c.size()], after = n[i];
    Vec2 miter = normalised(before.x + after.x, before.y + after.y);
    float cosine = std::max(0.5f, miter.x * after.x + miter.y * after.y);
    float length = distance / cosine;
    inset[i] = {c[i].x - miter.x * length, c[i].y - miter.y * length};
  }
  return inset;
}

// Normals of a band along a contour: per segment, shared with a neighbour
// bending less than about 37 degrees.
void bandNormals(const std::vector<Vec2>& n, size_t i, Vec2* atStart, Vec2* atEnd) {
  size_t count = n.size();
  Vec2 before = n[(i + count - 1) % count], here = n[i], after = n[(i + 1) % count];
  *atStart = here.x * before.x + here.y * before.y > 0.8f ? normalised(here.x + before.x, here.y + before.y) : here;
  *atEnd = here.x * after.x + here.y * after.y > 0.8f ? normalised(here.x + after.x, here.y + after.y) : here;
}

struct Bounds {
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
  void add(float x, float y) {
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
  }
};

// Where each part of the solid goes in the uv atlas: the front and the back
// as projections of the outline's box, the walls as strips in rows.
struct AtlasLayout {
  Bounds box;
  float scale = 0;  // uv per unit
  float frontV = 0, backV = 0, wallsV = 0;  // lower edge of each region
  float wallHeight = 0, rowGap = 0;
  float cursorU = 0, cursorV = 0;
  float margin = 0;

  Vec2 front(float x, float y) const { return {margin + (x - box.xMin) * scale, frontV + (y - box.yMin) * scale}; }
  Vec2 back(float x, float y) const { return {margin + (box.xMax - x) * scale, backV + (y - box.yMin) * scale}; }
  // The u span of the next wall segment of `length`, starting a new row when
  // this one is full.
  float place(float length, float* v) {
    float width = length * scale;
    if (cursorU + width > 1.0f - margin) {
      cursorU = margin;
      cursorV += wallHeight + rowGap;
    }
    float u = cursorU;
    cursorU += width;
    *v = cursorV;
    return u;
  }
};

void addShape(MmfMesh* mesh, const SolidShape& shape, AtlasLayout& atlas) {
  const float h = shape.depth * 0.5f, b = shape.bevel;
  for (const Contour& outer : shape.contours) {
    Contour inner = insetContour(outer, b);
    std::vector<Vec2> n = segmentNormals(outer);
    size_t count = outer.size();
    // Bevels: from the inner contour on a face to the outer contour b deeper.
    for (int side = 0; side < 2; ++side) {
      float zFace = side == 0 ? h : -h, zEdge = side == 0 ? h - b : -h + b, nz = side == 0 ? 1.0f : -1.0f;
      for (size_t i = 0; i < count; ++i) {
        size_t j = (i + 1) % count;
        Vec2 nStart, nEnd;
        bandNormals(n, i, &nStart, &nEnd);
        const float k = 0.70710678f;
        OutlinePoint corners[4] = {inner[i], outer[i], outer[j], inner[j]};
        float zs[4] = {zFace, zEdge, zEdge, zFace};
        Vec2 ns[4] = {nStart, nStart, nEnd, nEnd};
        int32_t index[4];
        for (int c = 0; c < 4; ++c) {
          Vec2 uv = side == 0 ? atlas.front(corners[c].x, corners[c].y) : atlas.back(corners[c].x, corners[c].y);
          index[c] = mesh->addVertex(corners[c].x, corners[c].y, zs[c], ns[c].x * k, ns[c].y * k, nz * k, uv.x, uv.y);
        }
        // Front: counter-clockwise seen from +z; back: from -z.
        if (side == 0) {
          mesh->addTriangle(index[0], index[1], index[2]);
          mesh->addTriangle(index[0], index[2], index[3]);
        } else {
          mesh->addTriangle(index[0], index[2], index[1]);
          mesh->addTriangle(index[0], index[3], index[2]);
        }
      }
    }
    // The side wall, one quad per segment.
    for (size_t i = 0; i < count; ++i) {
      size_t j = (i + 1) % count;
      Vec2 nStart, nEnd;
      bandNormals(n, i, &nStart, &nEnd);
      float length = std::hypot(outer[j].x - outer[i].x, outer[j].y - outer[i].y);
      float v0 = 0;
      float u0 = atlas.place(length, &v0);
      float u1 = u0 + length * atlas.scale, v1 = v0 + atlas.wallHeight;
      int32_t a = mesh->addVertex(outer[i].x, outer[i].y, h - b, nStart.x, nStart.y, 0, u0, v1);
      int32_t c = mesh->addVertex(outer[i].x, outer[i].y, -h + b, nStart.x, nStart.y, 0, u0, v0);
      int32_t d = mesh->addVertex(outer[j].x, outer[j].y, -h + b, nEnd.x, nEnd.y, 0, u1, v0);
      int32_t e = mesh->addVertex(outer[j].x, outer[j].y, h - b, nEnd.x, nEnd.y, 0, u1, v1);
      mesh->addTriangle(a, c, d);
      mesh->addTriangle(a, d, e);
    }
  }
  // The two faces: the inset contours filled.
  GlyphOutline insetOutline;
  for (const Contour& outer : shape.contours) insetOutline.contours.push_back(insetContour(outer, b));
  std::vector<float> triangles;
  if (tessellateOutline(insetOutline, &triangles) != 0) return;
  for (int side = 0; side < 2; ++side) {
    float z = side == 0 ? h : -h, nz = side == 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < triangles.size(); i += 6) {
      int32_t index[3];
      for (int c = 0; c < 3; ++c) {
        float x = triangles[i + 2 * c], y = triangles[i + 2 * c + 1];
        Vec2 uv = side == 0 ? atlas.front(x, y) : atlas.back(x, y);
        index[c] = mesh->addVertex(x, y, z, 0, 0, nz, uv.x, uv.y);
      }
      if (side == 0)
        mesh->addTriangle(index[0], index[1], index[2]);
      else
        mesh->addTriangle(index[0], index[2], index[1]);
    }
  }
}

// Appends the glyphs of `text` at (x, baseline) in an em of `size`, contours
// turned so the filled area is on their left. Returns the pen's end.
float addText(OutlineFont& font, const char* text, float size, float x, float baseline, std::vector<Contour>* out,
              int* failed) {
  for (const char* c = text; *c; ++c) {
    GlyphOutline glyph;
    const char* call = nullptr;
    if (font.glyph((unsigned char)*c, flatness / size, &glyph, &call) != 0) {
      std::fprintf(stderr, "logo mesh: %s failed for '%c'\n", call, *c);
      *failed = 1;
      return x;
    }
    for (Contour& contour : glyph.contours) {
      for (OutlinePoint& p : contour) p = {x + p.x * size, baseline + p.y * size};
      if (glyph.fillOnRight) std::reverse(contour.begin(), contour.end());
      out->push_back(contour);
    }
    x += glyph.advance * size;
  }
  return x;
}

}  // namespace

int makeQuibLogo(MmfMesh* logo) {
  *logo = MmfMesh();
  std::string file;
  const char* call = "FcFontMatch";
  OutlineFont font;
  if (findFontFile("Liberation Sans:bold", &file) != 0 || font.open(file, &call) != 0) {
    std::fprintf(stderr, "logo mesh: %s failed for the bold outline font\n", call);
    return 1;
  }
  const float wordSize = 3.0f, numberSize = 1.45f, capHeight = 0.688f;
  int failed = 0;
  SolidShape word = {{}, 0.7f, 0.07f};
  float end = addText(font, "QUIB", wordSize, 0, 0, &word.contours, &failed);
  SolidShape number = {{}, 0.5f, 0.05f};
  float numberEnd = addText(font, "#35", numberSize, end + 0.12f, capHeight * (wordSize - numberSize), &number.contours,
                            &failed);
  if (failed) return 1;
  // The bar runs under the word and the number; the letters stand a little
  // into it, so the occlusion darkens where they meet.
  SolidShape bar = {{{{0.05f, -0.42f}, {numberEnd - 0.05f, -0.42f}, {numberEnd - 0.05f, 0.03f}, {0.05f, 0.03f}}}, 0.95f, 0.06f};
  // Centre everything on the origin.
  Bounds all;
  for (const SolidShape* s : {&word, &number, &bar})
    for (const Contour& c : s->contours)
      for (const OutlinePoint& p : c) all.add(p.x, p.y);
  float cx = (all.xMin + all.xMax) * 0.5f, cy = (all.yMin + all.yMax) * 0.5f;
  for (SolidShape* s : {&word, &number, &bar})
    for (Contour& c : s->contours)
      for (OutlinePoint& p : c) p = {p.x - cx, p.y - cy};
  // The atlas: the largest scale at which both projections and every wall
  // strip fit into the unit square.
  AtlasLayout atlas;
  atlas.box = {all.xMin - cx - 0.1f, all.yMin - cy - 0.1f, all.xMax - cx + 0.1f, all.yMax - cy + 0.1f};
  float perimeter = 0, wall = 0;
  for (const SolidShape* s : {&word, &number, &bar}) {
    wall = std::max(wall, s->depth - 2 * s->bevel);
    for (const Contour& c : s->contours)
      for (size_t i = 0; i < c.size(); ++i)
        perimeter += std::hypot(c[(i + 1) % c.size()].x - c[i].x, c[(i + 1) % c.size()].y - c[i].y);
  }
  atlas.margin = 0.01f;
  for (atlas.scale = 0.2f; atlas.scale > 0.001f; atlas.scale *= 0.98f) {
    float boxHeight = (atlas.box.yMax - atlas.box.yMin) * atlas.scale;
    float boxWidth = (atlas.box.xMax - atlas.box.xMin) * atlas.scale;
    atlas.wallHeight = wall * atlas.scale;
    atlas.rowGap = 0.01f;
    float rowWidth = 1.0f - 2 * atlas.margin;
    // Segments never split, so allow for a little waste at each row's end.
    float rows = std::ceil(perimeter * atlas.scale / (rowWidth * 0.96f));
    float needed = 2 * boxHeight + rows * (atlas.wallHeight + atlas.rowGap) + 4 * atlas.margin;
    if (boxWidth <= rowWidth && needed <= 1.0f) break;
  }
  float boxHeight = (atlas.box.yMax - atlas.box.yMin) * atlas.scale;
  atlas.frontV = 1.0f - atlas.margin - boxHeight;
  atlas.backV = atlas.frontV - atlas.margin - boxHeight;
  atlas.cursorU = atlas.margin;
  atlas.cursorV = atlas.margin;
  // Walls differ in height: each shape's strip spans its own wall.
  for (const SolidShape* s : {&word, &number, &bar}) addShape(logo, *s, atlas);
  // Reads from -z: turn the solid half a turn about y (x and z change sign).
  for (size_t i = 0; i < logo->points.size(); i += 3) {
    logo->points[i] = -logo->points[i];
    logo->points[i + 2] = -logo->points[i + 2];
    logo->normals[i] = -logo->normals[i];
    logo->normals[i + 2] = -logo->normals[i + 2];
  }
  return logo->polygons.empty() ? 1 : 0;
}
