// The effect runtime's context for the show: created by Screen::init after the
// GL report, destroyed first in Screen::shutdown. Runtime errors reach
// onCgError, which writes them to the log.
#pragma once

struct FxContext;

// 0 on success; on failure shows "Error creating Cg library context" ("Cg
// error") and returns 1.
int createCgContext(FxContext** context);
void destroyCgContext(FxContext** context);

// The context's error handler: when the log is on, writes "cg error: " and the
// error's text, and for a compiler error the compiler listing as well.
void onCgError(FxContext* context, int error, void* data);
