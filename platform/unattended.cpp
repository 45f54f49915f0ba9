// Ends the process after the message's stderr line. _Exit, not exit: the
// message can come from the middle of loading, with the shell objects half
// built and a GL context current, and their destructors must not run then.
#include "platform/unattended.h"

#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"

static void endToolOnMessage(const char*, const char*, MessageIcon) {
  std::fflush(nullptr);
  std::_Exit(1);
}

UnattendedMessages::UnattendedMessages() { setMessageBoxSink(endToolOnMessage); }
