// The greetings' letters travel with the show: Liberation Sans Regular, drawn
// to Arial's metrics and free to redistribute under the SIL Open Font
// License, whose text goes beside it as the licence asks. The show reads it
// when the machine's fontconfig offers no face of Arial's metrics
// (effects/gl_font.h). Both files come from Debian's fonts-liberation2, at the
// paths that package installs them; fontconfig is not asked, since it would
// quietly offer another face where Liberation Sans is missing.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "effects/gl_font.h"
#include "tools/assetgen/asset_registry.h"

namespace {

const char* const fontFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const licenceFile = "/usr/share/doc/fonts-liberation2/copyright";

bool readFile(const char* path, std::vector<unsigned char>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && !bytes->empty();
}

int addBundledFont(AssetContext& context) {
  std::vector<unsigned char> font, licence;
  if (!readFile(fontFile, &font) || !readFile(licenceFile, &licence)) {
    std::fprintf(stderr, "bundled font: cannot read %s or %s (package fonts-liberation2)\n", fontFile, licenceFile);
    return 1;
  }
  context.add(bundledFontPath, std::move(font));
  context.add("fonts/license-liberation.txt", std::move(licence));
  return 0;
}

}  // namespace

static AssetRegistrar registrar("bundled font", addBundledFont);
