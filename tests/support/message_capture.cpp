/*
 * Collects each message box the program raises into one process-wide list, in order, once
 * installMessageCapture points the sink here.
 */
#include "tests/support/message_capture.h"

std::vector<CapturedMessage>& capturedMessages() {
  static std::vector<CapturedMessage> messages;
  return messages;
}

static void captureMessage(const char* text, const char* caption, MessageIcon icon) {
  capturedMessages().push_back({text ? text : "", caption ? caption : "", icon});
}

void installMessageCapture() { setMessageBoxSink(captureMessage); }
