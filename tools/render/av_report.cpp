// See av_report.h.
#include "tools/render/av_report.h"

#include <cstdio>

extern "C" {
#include <libavutil/error.h>
}

// The buffer is FFmpeg's bound for error texts. The 1 returned lets a caller return the result as
// its own failure code.
int reportAvFailure(const char* what, int averror) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(averror, text, sizeof text);
  std::fprintf(stderr, "verivurid-render: %s: %s\n", what, text);
  return 1;
}

int reportFailure(const char* what) {
  std::fprintf(stderr, "verivurid-render: %s\n", what);
  return 1;
}
