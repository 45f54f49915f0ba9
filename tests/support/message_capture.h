// Captures message boxes instead of showing them.
#pragma once
#include <string>
#include <vector>

#include "platform/message_box.h"

struct CapturedMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
};

void installMessageCapture();
std::vector<CapturedMessage>& capturedMessages();
