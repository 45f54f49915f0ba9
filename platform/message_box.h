// Message boxes with no owner window.
//
// Every user-visible failure of the show goes through showMessageBox. The same
// caption and text always go to stderr as "caption: text", so a user at a
// terminal sees them, and a box that cannot be shown (no display) never blocks
// the program. The offline tools end instead of showing one
// (platform/unattended.h); tests replace the sink to collect the messages.
#pragma once

enum MessageIcon { MessageIconError, MessageIconWarning, MessageIconInformation };

void showMessageBox(const char* text, const char* caption, MessageIcon icon);

// A sink replaces the real box (the stderr line is still written). Null
// restores the real box.
typedef void (*MessageBoxSink)(const char* text, const char* caption, MessageIcon icon);
void setMessageBoxSink(MessageBoxSink sink);
