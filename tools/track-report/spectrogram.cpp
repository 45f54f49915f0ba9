// The track report's picture: a log-frequency spectrogram of the whole track
// (4096-point Hann windows, one column per eighth of a second), under it the
// beat band the cameras cut on with its two thresholds, and the flash
// opacity; the show's landmarks are marked across all three panels.
// This spectrogram is for looking at only: the numbers the tests and the
// report judge come from the show's own spectrum code (track_analysis.cpp).
#include <cairo.h>
#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/track-report/report.h"

namespace {

// One column per eighth of a second. The left margin holds the frequency and panel labels, and the
// top margin holds the landmark captions.
const int pixelsPerSecond = 8;
const int left = 64, top = 34;
const int spectrumHeight = 360, bandHeight = 150, flashHeight = 90, gap = 14;
// Rows span 30 Hz to 18 kHz on a logarithmic scale.
const double lowHz = 30.0, highHz = 18000.0;

// Dark blue through magenta and orange to pale yellow: quiet detail stays
// visible, loud parts stand out.
void heatColour(double value, double* r, double* g, double* b) {
  // Each stop holds a position followed by red, green and blue. A value is interpolated linearly
  // between its two neighbouring stops: 0.6 lies halfway from 0.5 to 0.7 and gives 0.76, 0.225,
  // 0.325.
  static const double stops[6][4] = {{0.0, 0.02, 0.02, 0.06},   {0.25, 0.18, 0.05, 0.35}, {0.5, 0.6, 0.1, 0.45},
                                     {0.7, 0.92, 0.35, 0.2},   {0.88, 0.99, 0.72, 0.2},  {1.0, 1.0, 0.98, 0.8}};
  // Clamping gives out-of-range levels the end colours.
  value = std::clamp(value, 0.0, 1.0);
  for (int i = 1; i < 6; ++i) {
    if (value <= stops[i][0]) {
      double f = (value - stops[i - 1][0]) / (stops[i][0] - stops[i - 1][0]);
      *r = stops[i - 1][1] + f * (stops[i][1] - stops[i - 1][1]);
      *g = stops[i - 1][2] + f * (stops[i][2] - stops[i - 1][2]);
      *b = stops[i - 1][3] + f * (stops[i][3] - stops[i - 1][3]);
      return;
    }
  }
  *r = *g = *b = 1.0;
}

// Draws the text with its baseline starting at (x, y), in the current source colour and the font
// face chosen in writeSpectrogram.
void label(cairo_t* cr, double x, double y, const char* text, double size = 11.0) {
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
}

}  // namespace

// The image size comes from the track length: a 240 s track gives 1920 columns, a width of 2000
// and a height of 702. Returns 1 if the surface cannot be created or the PNG cannot be written.
int writeSpectrogram(const std::string& path, const std::vector<float>& pcm, int rate, const BandTrace& trace) {
  const int64_t frames = (int64_t)pcm.size() / 2;
  const int columns = (int)((double)frames / rate * pixelsPerSecond);
  const int width = left + columns + 16;
  const int height = top + spectrumHeight + gap + bandHeight + gap + flashHeight + 40;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return 1;
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.07, 0.07, 0.09);
  cairo_paint(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

  // Spectrogram, written straight into the surface's pixels.
  const int n = 4096;
  // A forward real FFT of 4096 points; the same configuration is reused for every column and
  // channel.
  kiss_fftr_cfg fft = kiss_fftr_alloc(n, 0, nullptr, nullptr);
  std::vector<float> window(n), block(n);
  double windowSum = 0;
  for (int i = 0; i < n; ++i) {
    // A Hann window. Its sum is kept to normalise the power later.
    window[i] = (float)(0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (n - 1)));
    windowSum += window[i];
  }
  std::vector<kiss_fft_cpx> bins(n / 2 + 1);
  std::vector<double> level(n / 2 + 1);
  // The surface is flushed before its pixels are written directly, and marked dirty afterwards, so
  // that cairo's drawing and the direct writes stay consistent.
  cairo_surface_flush(surface);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int x = 0; x < columns; ++x) {
    // Each block is centred on the sample at the column's time. Samples outside the track are read
    // as zero, so the first and last columns still fill.
    int64_t centre = (int64_t)((double)x / pixelsPerSecond * rate);
    std::fill(level.begin(), level.end(), 0.0);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < n; ++i) {
        int64_t frame = centre - n / 2 + i;
        block[i] = (frame >= 0 && frame < frames) ? pcm[(size_t)frame * 2 + c] * window[i] : 0.0f;
      }
      kiss_fftr(fft, block.data(), bins.data());
      // The power of both channels is summed and halved, giving the mean power per channel.
      for (int k = 0; k <= n / 2; ++k) level[k] += (bins[k].r * bins[k].r + bins[k].i * bins[k].i) * 0.5;
    }
    for (int y = 0; y < spectrumHeight; ++y) {
      // Row y covers a slice of the log-frequency axis; take its loudest bin.
      double f0 = lowHz * std::pow(highHz / lowHz, (double)(spectrumHeight - 1 - y) / spectrumHeight);
      double f1 = lowHz * std::pow(highHz / lowHz, (double)(spectrumHeight - y) / spectrumHeight);
      // Frequency maps to an FFT bin as f·n/rate, so 30 Hz at 44100 Hz is bin 2. k1 is never below
      // k0, so each row reads at least one bin, and low rows may share a bin.
      int k0 = (int)(f0 * n / rate), k1 = std::max(k0, (int)(f1 * n / rate));
      double best = 0;
      for (int k = k0; k <= k1 && k <= n / 2; ++k) best = std::max(best, level[k]);
      // Multiplying by 4/windowSum² scales the windowed power to a sine's amplitude squared. The
      // 1e-20 keeps the logarithm finite for silence.
      double dbfs = 10.0 * std::log10(best * 4.0 / (windowSum * windowSum) + 1e-20);
      double r, g, b;
      // -96 to 0 dBFS maps onto 0 to 1; quieter levels clamp to the darkest colour.
      heatColour((dbfs + 96.0) / 96.0, &r, &g, &b);
      // The bytes are written blue, green, red, which is the byte order of cairo's 32-bit RGB24
      // pixels on little-endian machines.
      unsigned char* p = pixels + (top + y) * stride + (left + x) * 4;
      p[0] = (unsigned char)(b * 255);
      p[1] = (unsigned char)(g * 255);
      p[2] = (unsigned char)(r * 255);
    }
  }
  kiss_fftr_free(fft);
  cairo_surface_mark_dirty(surface);

  // Frequency labels.
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  const double marks[] = {43, 86, 129, 250, 500, 1000, 2000, 4000, 8000, 16000};
  for (double hz : marks) {
    // The same log mapping as the rows, so each line sits on the row of its frequency.
    double y = top + spectrumHeight * (1.0 - std::log(hz / lowHz) / std::log(highHz / lowHz));
    char text[16];
    // Frequencies of 1000 Hz and above are shown in kHz with a "k", so 4000 prints "4k".
    std::snprintf(text, sizeof text, hz >= 1000 ? "%.0fk" : "%.0f", hz >= 1000 ? hz / 1000 : hz);
    label(cr, 8, y + 4, text);
    // The lines below 130 Hz, the edges of elements 1 and 2, are drawn brighter.
    cairo_set_source_rgba(cr, 1, 1, 1, hz < 130 ? 0.35 : 0.12);
    cairo_move_to(cr, left, y);
    cairo_line_to(cr, left + columns, y);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The grey is restored for the next label, because each line sets its own colour.
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  }

  // Beat band with its thresholds (0 .. 1.2 full height).
  const int bandTop = top + spectrumHeight + gap;
  // Maps 0 to 1.2 onto the panel from bottom to top; higher values are clipped at the top.
  auto bandY = [&](double v) { return bandTop + bandHeight * (1.0 - std::min(v, 1.2) / 1.2); };
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.13);
  cairo_rectangle(cr, left, bandTop, columns, bandHeight);
  cairo_fill(cr);
  // The two threshold lines are drawn at fixed values here.
  const double thresholdValues[2] = {0.28, 0.3};
  for (int i = 0; i < 2; ++i) {
    cairo_set_source_rgba(cr, i ? 1.0 : 0.4, i ? 0.3 : 0.8, 0.3, 0.8);
    cairo_move_to(cr, left, bandY(thresholdValues[i]));
    cairo_line_to(cr, left + columns, bandY(thresholdValues[i]));
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 1.0, 0.78, 0.15);  // the show's amber
  cairo_set_line_width(cr, 1);
  for (size_t i = 0; i < trace.band1.size(); ++i) {
    double x = left + trace.timeOf(i) * pixelsPerSecond;
    if (i == 0) cairo_move_to(cr, x, bandY(trace.band1[i]));
    else cairo_line_to(cr, x, bandY(trace.band1[i]));
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  label(cr, 4, bandTop + 12, "43-86 Hz");
  label(cr, 4, bandY(0.3) + 4, "0.3");

  // Flash opacity: element 1 x 0.1 filled, element 2 x 0.1 as a line (0 .. 0.12).
  const int flashTop = bandTop + bandHeight + gap;
  // Maps opacity from 0 to 0.12 onto the panel. Since opacity is the band times 0.1, it clips at
  // the same band value of 1.2 as the panel above.
  auto flashY = [&](double v) { return flashTop + flashHeight * (1.0 - std::min(v, 0.12) / 0.12); };
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.13);
  cairo_rectangle(cr, left, flashTop, columns, flashHeight);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  // The path starts on the baseline, follows the curve and returns to the baseline, so filling it
  // shades the area under the curve.
  cairo_move_to(cr, left, flashY(0));
  for (size_t i = 0; i < trace.band1.size(); ++i) {
    cairo_line_to(cr, left + trace.timeOf(i) * pixelsPerSecond, flashY(trace.band1[i] * 0.1));
  }
  // timeOf at the trace's size is the time just past its last entry.
  cairo_line_to(cr, left + trace.timeOf(trace.band1.size()) * pixelsPerSecond, flashY(0));
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.75, 1.0);
  for (size_t i = 0; i < trace.band2.size(); ++i) {
    double x = left + trace.timeOf(i) * pixelsPerSecond;
    if (i == 0) cairo_move_to(cr, x, flashY(trace.band2[i] * 0.1));
    else cairo_line_to(cr, x, flashY(trace.band2[i] * 0.1));
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  label(cr, 4, flashTop + 12, "flash");
  label(cr, 4, flashTop + 26, "x0.1");

  // Landmarks and the time axis.
  const int bottom = flashTop + flashHeight;
  int row = 0;
  for (const Landmark& mark : showLandmarks) {
    double x = left + mark.time * pixelsPerSecond;
    // The row flips before the visibility check, so a skipped landmark still takes its turn. Row 0
    // sits 4 pixels above the spectrum and row 1 sits 11 pixels higher.
    row = 1 - row;  // alternate two label rows: some landmarks are close together
    // Landmarks beyond the track's end are skipped.
    if (x > left + columns) continue;
    cairo_set_source_rgba(cr, 0.6, 1.0, 0.6, 0.7);
    cairo_move_to(cr, x + 0.5, top - 4);
    cairo_line_to(cr, x + 0.5, bottom);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.75, 1.0, 0.75);
    label(cr, x + 3, top - 4 - 11 * row, mark.caption, 10);
  }
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  // A tick every 10 s, up to the track's whole seconds.
  for (int s = 0; s <= columns / pixelsPerSecond; s += 10) {
    double x = left + s * pixelsPerSecond;
    cairo_move_to(cr, x + 0.5, bottom);
    cairo_line_to(cr, x + 0.5, bottom + 5);
    cairo_stroke(cr);
    char text[16];
    std::snprintf(text, sizeof text, "%d s", s);
    label(cr, x - 8, bottom + 18, text);
  }
  // The context is destroyed before the PNG is written; the surface is kept until the write has
  // finished.
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
