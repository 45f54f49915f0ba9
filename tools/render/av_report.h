// Failures of FFmpeg calls, reported the capture's way: one line on stderr,
// "verivurid-render: what: FFmpeg's own text", and 1 returned.
#pragma once

int reportAvFailure(const char* what, int averror);
int reportFailure(const char* what);
