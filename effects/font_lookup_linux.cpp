// The system's fonts through fontconfig.
#include <fontconfig/fontconfig.h>

#include "effects/font_lookup.h"

int findFontFile(const char* family, std::string* file, std::string* matchedFamily) {
  if (!FcInit()) return 1;
  FcPattern* pattern = FcNameParse((const FcChar8*)family);
  if (!pattern) return 1;
  // The configuration's and the default substitutions fill out the pattern before matching, which
  // is how a request for Arial still gets some face on a system without it.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The query is no longer needed, so from here only match must be destroyed before returning.
  FcPatternDestroy(pattern);
  if (!match) return 1;
  FcChar8* path = nullptr;
  int failed = FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch || !path;
  // path points into match, so it is copied into the string before match is destroyed.
  if (!failed) *file = (const char*)path;
  FcChar8* name = nullptr;
  // A family that cannot be read becomes an empty string, which findSystemArial then rejects.
  if (!failed && matchedFamily)
    *matchedFamily = FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name ? (const char*)name : "";
  FcPatternDestroy(match);
  return failed;
}


// fontconfig answers "Arial" with its closest face, which may be any sans:
// only these are drawn to Arial's metrics.
static bool isMetricCompatibleWithArial(const std::string& family) {
  return family == "Liberation Sans" || family == "Arimo" || family == "Arial";
}

int findSystemArial(std::string* file) {
  std::string found, family;
  // Any other family counts as no Arial, so the caller uses the bundled face; *file is left
  // untouched then.
  if (findFontFile("Arial", &found, &family) != 0 || !isMetricCompatibleWithArial(family)) return 1;
  *file = found;
  return 0;
}
