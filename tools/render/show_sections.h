// The parts of the timeline the benchmark reports on, each with what the
// compositing does there.
#pragma once

struct ShowSection {
  const char* name;
  float start, end;  // show seconds
};

static const ShowSection showSections[] = {
    {"intro (veils, titles, credits)", 0.0f, 77.52f},
    {"tunnel (headlines, captions)", 77.52f, 106.7f},
    {"cross-fade", 106.7f, 110.7f},
    {"greetings", 110.7f, 154.0f},
    {"wipe", 154.0f, 156.0f},
    {"end logo", 156.0f, 232.0f},
    {"closing picture", 232.0f, 244.0f},
    {"black, flash only", 244.0f, 246.0f},
};
static const int showSectionCount = sizeof(showSections) / sizeof(showSections[0]);
