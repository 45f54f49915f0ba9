// The preview's benchmark (verivurid-preview --bench): what reloading one
// effect costs, what a seek with its replay costs, and what playing in the
// preview (the readout over every frame) adds to the show's own frame. Wall
// times with glFinish, medians and 95th percentiles, printed as a table.
#pragma once

class PreviewSession;

// 0 on success.
int runPreviewBenchmark(PreviewSession& session, int repeats);
