// The effect format's tokenizer.
//
// It walks a pointer between the text's start and end and never past them,
// counts lines as it goes, and turns anything it cannot read (a stray byte, an
// unterminated comment, an overlong name or number) into an error token, so
// the parser above it needs no byte-level checks. Numbers are read without the
// C locale (a dialog toolkit may have set a decimal comma).
#include "fxruntime/fx_lexer.h"

#include <charconv>
#include <cmath>

// Only ASCII letters and the underscore start a name, so a byte of 128 or above never joins an
// identifier and ends as an error token.
static bool isIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }
static bool isIdentifierChar(char c) { return isIdentifierStart(c) || isDigit(c); }

bool FxLexer::skipBlockComment() {
  cursor += 2;
  while (cursor + 1 < end && !(cursor[0] == '*' && cursor[1] == '/')) {
    if (*cursor == '\n') line++;
    cursor++;
  }
  if (cursor + 1 >= end) {
    cursor = end;
    return false;
  }
  cursor += 2;
  return true;
}

FxToken FxLexer::next() {
  FxToken token;
  for (;;) {
    while (cursor < end && (*cursor == ' ' || *cursor == '\t' || *cursor == '\r' || *cursor == '\n')) {
      if (*cursor == '\n') line++;
      cursor++;
    }
    if (cursor + 1 < end && cursor[0] == '/' && cursor[1] == '/') {
      while (cursor < end && *cursor != '\n') cursor++;
      continue;
    }
    if (cursor + 1 < end && cursor[0] == '/' && cursor[1] == '*') {
      // The error names the line where the comment opened, which is where the reader must look.
      int opened = line;
      if (!skipBlockComment()) {
        token.kind = FxTokenError;
        token.line = opened;
        error = "unterminated comment";
        return token;
      }
      continue;
    }
    break;
  }
  token.line = line;
  if (cursor >= end) return token;
  const char* start = cursor;
  char c = *cursor;
  if (isIdentifierStart(c)) {
    while (cursor < end && isIdentifierChar(*cursor)) cursor++;
    token.text = std::string_view(start, cursor - start);
    // The whole name is consumed before the length test, so scanning resumes after it rather than
    // inside it.
    if (token.text.size() > fxMaxIdentifierLength) {
      token.kind = FxTokenError;
      error = "name longer than " + std::to_string(fxMaxIdentifierLength) + " characters";
      return token;
    }
    token.kind = FxTokenIdentifier;
    return token;
  }
  // A number starts with a digit or with a dot before a digit, as in .5; dots are taken freely, so
  // 1.2.3 becomes one token that from_chars then rejects.
  if (isDigit(c) || (c == '.' && cursor + 1 < end && isDigit(cursor[1]))) {
    while (cursor < end && (isDigit(*cursor) || *cursor == '.')) cursor++;
    // The exponent is taken only when digits follow: in 2e the cursor stops at e, which the
    // trailing-letter test below turns into an error.
    if (cursor < end && (*cursor == 'e' || *cursor == 'E')) {
      const char* exponent = cursor + 1;
      if (exponent < end && (*exponent == '+' || *exponent == '-')) exponent++;
      if (exponent < end && isDigit(*exponent)) {
        cursor = exponent;
        while (cursor < end && isDigit(*cursor)) cursor++;
      }
    }
    // The text excludes a trailing f, so 1.5f gives text 1.5 and value 1.5.
    token.text = std::string_view(start, cursor - start);
    if (cursor < end && (*cursor == 'f' || *cursor == 'F')) cursor++;  // 1.0f, as in C
    float value = 0;
    auto result = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    // Refuses partial parses, out-of-range or infinite values, and a number running straight into
    // a name character, as in 3px.
    if (result.ec != std::errc() || result.ptr != token.text.data() + token.text.size() || !std::isfinite(value) ||
        (cursor < end && isIdentifierChar(*cursor))) {
      token.kind = FxTokenError;
      error = "malformed number '" + std::string(token.text.substr(0, 40)) + "'";
      return token;
    }
    token.kind = FxTokenNumber;
    token.number = value;
    return token;
  }
  // The minus sign is a token of its own; the parser applies it to the number that follows.
  static const char punctuation[] = "{}()[];=,:<>-";
  for (const char* p = punctuation; *p; p++) {
    if (c == *p) {
      cursor++;
      token.kind = FxTokenPunct;
      token.text = std::string_view(start, 1);
      return token;
    }
  }
  token.kind = FxTokenError;
  // Printable ASCII is quoted in the message; any other byte is shown as its decimal value.
  unsigned char byte = (unsigned char)c;
  if (byte >= 0x20 && byte < 0x7f)
    error = std::string("unexpected character '") + c + "'";
  else
    error = "unexpected byte " + std::to_string(byte);
  return token;
}

// Depth starts at 1 for the brace already read, and each nested brace raises it, so for { a { b }
// c } the body is " a { b } c ".
bool FxLexer::readBlockBody(std::string_view* body, int* bodyLine) {
  const char* start = cursor;
  *bodyLine = line;
  int depth = 1;
  while (cursor < end) {
    char c = *cursor;
    if (c == '\n') {
      line++;
      cursor++;
    } else if (c == '/' && cursor + 1 < end && cursor[1] == '/') {
      while (cursor < end && *cursor != '\n') cursor++;
    } else if (c == '/' && cursor + 1 < end && cursor[1] == '*') {
      if (!skipBlockComment()) return false;
    } else if (c == '{') {
      depth++;
      cursor++;
    } else if (c == '}') {
      if (--depth == 0) {
        *body = std::string_view(start, cursor - start);
        cursor++;
        return true;
      }
      cursor++;
    } else {
      cursor++;
    }
  }
  return false;
}
