// The contact sheet: the whole show at a glance (verivurid-render
// --contact-sheet FILE.png). Frames evenly spread over the show, each shrunk
// to a thumbnail and labelled with its show time and its part of the show, in
// a grid under a title line.
#pragma once
#include <string>

class OfflineRenderer;

struct ContactSheetRequest {
  std::string path;
  int frames = 30;   // thumbnails, at the middle of equal slices of the show
  int columns = 6;
  int thumbnailWidth = 320;  // height follows the renderer's aspect
};

// The show time of thumbnail i: the middle of slice i of `count` equal slices.
double contactSheetTime(int i, int count);
// The part of the show at show time t, as its short name ("tunnel").
std::string sectionLabel(double t);

// Renders the frames and writes the PNG. 0 on success; 1 with one line on
// stderr.
int makeContactSheet(OfflineRenderer& renderer, const ContactSheetRequest& request);
