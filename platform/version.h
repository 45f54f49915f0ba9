// The release's version, in the one place it is written. The show's caption,
// the --version answer of every program and the Windows version resource all
// take it from here. Plain #defines only: the resource compiler reads it too.
#pragma once

#define VV_VERSION_MAJOR 1
#define VV_VERSION_MINOR 0
#define VV_VERSION_PATCH 0
#define VV_VERSION_BUILD 15

#define VV_STRINGIFY2(x) #x
#define VV_STRINGIFY(x) VV_STRINGIFY2(x)
// "1.0.0.15"
#define VV_VERSION_TEXT                                                                     \
  VV_STRINGIFY(VV_VERSION_MAJOR) "." VV_STRINGIFY(VV_VERSION_MINOR) "." VV_STRINGIFY(VV_VERSION_PATCH) "." \
      VV_STRINGIFY(VV_VERSION_BUILD)

#define VV_PRODUCT_NAME "Quib#35 Verivurid"
