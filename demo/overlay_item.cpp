// Making a layer item: its picture is loaded from the archive now, during
// Demo::init, so the show itself never loads anything.
#include "demo/overlay_item.h"

#include "demo/visible_area.h"
#include "resources/loader.h"
#include "resources/texture.h"

int loadOverlayItem(const char* path, float start, float end, int32_t inKind, float inDuration, int32_t outKind,
                    float outDuration, OverlayItem* item) {
  GLTexture picture;
  picture.path = path;
  picture.keepPixels = true;  // the visible area again when the preview reloads it
  if (loadTexture(loader, picture) != 0) return 1;
  item->texture = picture.name;
  findVisibleArea(keptPixels(picture.name), item->visibleArea);
  item->start = start;
  item->end = end;
  item->inDuration = inDuration;
  item->outDuration = outDuration;
  item->inKind = inKind;
  item->outKind = outKind;
  return 0;
}
