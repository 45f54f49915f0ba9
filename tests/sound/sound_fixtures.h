// Generated music for the sound tests and the sync measurement: tracks with
// known events, encoded as Ogg Vorbis, packed into an archive the Loader opens.
#pragma once
#include <string>
#include <utility>
#include <vector>

typedef std::vector<unsigned char> Bytes;

// Ogg Vorbis of interleaved float PCM (quality 0.5); empty if libvorbisenc refuses.
Bytes encodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate);

// Stereo: a bass kick (65 Hz, the middle of band 1 at 44.1 kHz, 120 ms decay)
// every `period` seconds from 0, silence between.
std::vector<float> kickTrack(double seconds, double period, int rate);

// Stereo: a 2 ms full-scale 3 kHz click every `period` seconds from `first`.
std::vector<float> clickTrack(double seconds, double first, double period, int rate);

// Writes a ZIP (stored items) with the given paths and contents; true on success.
bool writeArchive(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& items);

// Index of the first frame after `from` whose left sample's magnitude reaches
// `threshold`, or -1.
long long findOnset(const std::vector<float>& stereo, long long from, float threshold);
