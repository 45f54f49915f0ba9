// Tokens of the effect format. The lexer never reads past `end` and knows the
// line of every token, so each error can name one.
#pragma once
#include <string>
#include <string_view>

enum FxTokenKind { FxTokenEnd, FxTokenIdentifier, FxTokenNumber, FxTokenPunct, FxTokenError };

struct FxToken {
  FxTokenKind kind = FxTokenEnd;
  std::string_view text;  // a view into the source
  int line = 1;
  float number = 0;  // FxTokenNumber
};

struct FxLexer {
  const char* cursor;
  const char* end;
  int line = 1;
  std::string error;  // set with an FxTokenError token

  FxLexer(const char* begin, const char* stop) : cursor(begin), end(stop) {}
  FxToken next();
  // Reads a brace-balanced block body after its opening brace has been
  // consumed, skipping braces inside comments. False at the end of the text.
  bool readBlockBody(std::string_view* body, int* bodyLine);
  // At "/*": moves past the closing "*/"; false (at the end) when there is none.
  bool skipBlockComment();
};

// The longest identifier the format accepts.
const size_t fxMaxIdentifierLength = 255;
