// Our sound layer's result codes and the one table of their texts, standing in
// for the sound library's own error texts in every "Sound::..." message box.
#pragma once

enum SoundResult {
  SoundOk = 0,
  SoundErrInitialization = 1,      // the audio subsystem could not be started
  SoundErrOutputInit = 2,          // no output device could be opened
  SoundErrOutputCreateBuffer = 3,  // the device refused the preferred format (retried once in plain stereo)
  SoundErrOutputDrivers = 4,       // the output method's driver list could not be read
  SoundErrFormat = 5,              // not Ogg Vorbis, or a channel count or rate we do not play
  SoundErrFileBad = 6,             // damaged Ogg Vorbis data
  SoundErrFileEof = 7,             // the data ends before its headers do
  SoundErrMemory = 8,              // out of memory, or more audio than we are willing to hold
  SoundErrInvalidParam = 9,        // a null pointer or an empty buffer was passed
  SoundErrUninitialized = 10,      // an operation on a stream or device that was never opened
  SoundErrDecode = 11,             // decoding failed in the middle of the track
};

// The text for a result code; "Unknown error." for any code not in the table.
const char* soundErrorText(int result);
