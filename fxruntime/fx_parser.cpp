// The effect format's parser: parameters, program blocks and techniques.
//
// It reads the whole text into the effect's records or stops at the first
// problem with "line N: error: ..." in the listing. The grammar is flat (no
// construct nests inside itself), so the parser needs no recursion, and every
// list it builds has a limit, so a hostile or runaway file costs bounded time
// and memory. Programs are kept as text; GLSL is compiled only when a
// technique is validated, so a richer technique that this GL cannot compile
// does not stop a plainer one after it.
#include <cstring>

#include "fxruntime/fx_lexer.h"
#include "fxruntime/fx_local.h"
#include "fxruntime/fx_states.h"

// Caps on each list the parser grows, each tested before an item is added: a file with 1025
// parameters fails at the 1025th.
static const size_t maxParameters = 1024;
static const size_t maxPrograms = 1024;
static const size_t maxTechniques = 256;
static const size_t maxPasses = 64;
static const size_t maxStates = 256;

// How many floats of the value array a type uses: 16 for float4x4 fills it whole; samplers hold a
// texture instead, so 0. The final return covers a value outside the listed enumerators.
int fxTypeComponents(FxParameterType type) {
  switch (type) {
    case FxTypeFloat:
      return 1;
    case FxTypeFloat2:
      return 2;
    case FxTypeFloat3:
      return 3;
    case FxTypeFloat4:
      return 4;
    case FxTypeFloat4x4:
      return 16;
    case FxTypeSampler2D:
    case FxTypeSamplerCube:
      return 0;
  }
  return 0;
}

bool fxTypeIsSampler(FxParameterType type) { return type == FxTypeSampler2D || type == FxTypeSamplerCube; }

// Type words match exactly and case-sensitively: float3 is a type, Float3 is not, and parseFile
// then reports an unknown declaration.
static bool findType(std::string_view word, FxParameterType* type) {
  static const struct {
    const char* word;
    FxParameterType type;
  } types[] = {{"float", FxTypeFloat},
               {"float2", FxTypeFloat2},
               {"float3", FxTypeFloat3},
               {"float4", FxTypeFloat4},
               {"float4x4", FxTypeFloat4x4},
               {"sampler2D", FxTypeSampler2D},
               {"samplerCUBE", FxTypeSamplerCube}};
  for (const auto& entry : types) {
    if (word == entry.word) {
      *type = entry.type;
      return true;
    }
  }
  return false;
}

namespace {

// Keeps one token of lookahead: each parse method starts with token on its keyword and returns
// with token on the first token it did not consume. On the first error a method returns false
// after fail has written the listing line, and every caller stops there.
struct Parser {
  FxLexer lexer;
  FxToken token;
  FxEffect* effect;
  std::string* listing;

  Parser(const char* source, size_t length, FxEffect* target, std::string* out)
      : lexer(source, source + length), effect(target), listing(out) {}

  // Appends one line to the listing and returns false, so callers can write return fail(...).
  bool fail(int line, const std::string& message) {
    *listing += "line " + std::to_string(line) + ": error: " + message + "\n";
    return false;
  }
  // Reads the next token; a lexer error becomes the parse error.
  bool advance() {
    token = lexer.next();
    if (token.kind == FxTokenError) return fail(token.line, lexer.error);
    return true;
  }
  bool isPunct(char c) const { return token.kind == FxTokenPunct && token.text[0] == c; }
  // Echoed text is cut to 40 characters so one huge token cannot flood the listing.
  std::string shown() const {
    if (token.kind == FxTokenEnd) return "the end of the file";
    return "'" + std::string(token.text.substr(0, 40)) + "'";
  }
  bool expectPunct(char c) {
    if (!isPunct(c)) return fail(token.line, std::string("expected '") + c + "' but found " + shown());
    return advance();
  }
  bool expectIdentifier(const char* what, std::string_view* name) {
    if (token.kind != FxTokenIdentifier)
      return fail(token.line, std::string("expected ") + what + " but found " + shown());
    *name = token.text;
    return advance();
  }
  bool skipSemicolon() { return isPunct(';') ? advance() : true; }

  bool parseFile();
  bool parseParameter(FxParameterType type);
  bool parseSamplerState(FxParameter* parameter);
  bool parseProgram(GLenum stage);
  bool parseTechnique();
  bool parsePass(FxTechnique* technique);
  bool parseNumber(float* value);
  bool parseValue(FxValueKind kind, const char* owner, int* intValue, float* floatValue);
  bool parseValueList(int count, const FxValueKind* kinds, const char* owner, int* ints, float* floats);
  FxProgramSource* findProgram(std::string_view name);
};

// The sign arrives as a separate '-' token, so -2.5 and - 2.5 both give -2.5, while --1 fails
// because the second minus is not a number.
bool Parser::parseNumber(float* value) {
  bool negative = false;
  if (isPunct('-')) {
    negative = true;
    if (!advance()) return false;
  }
  if (token.kind != FxTokenNumber) return fail(token.line, "expected a number but found " + shown());
  *value = negative ? -token.number : token.number;
  return advance();
}

bool Parser::parseValue(FxValueKind kind, const char* owner, int* intValue, float* floatValue) {
  if (kind == FxValueFloat) return parseNumber(floatValue);
  // A Bool may be written as the number 0 or 1; 2 or 0.5 falls through to the test below and
  // fails, being no identifier.
  if (kind == FxValueBool && token.kind == FxTokenNumber && (token.number == 0 || token.number == 1)) {
    *intValue = (int)token.number;
    return advance();
  }
  // Other kinds take a word that fxFindEnumerant resolves for this kind; the message names the
  // owning state.
  if (token.kind != FxTokenIdentifier || !fxFindEnumerant(kind, token.text, intValue))
    return fail(token.line, shown() + " is not a value of " + owner);
  return advance();
}

// One value, or several as `name(a, b, ...)` or `{a, b, ...}`.
bool Parser::parseValueList(int count, const FxValueKind* kinds, const char* owner, int* ints, float* floats) {
  if (count == 1) return parseValue(kinds[0], owner, &ints[0], &floats[0]);
  char close = '}';
  // Any word may precede the parentheses and is skipped unchecked, so foo(1, 2) reads the same two
  // values as {1, 2}.
  if (token.kind == FxTokenIdentifier) {
    if (!advance()) return false;
    if (!isPunct('(')) return fail(token.line, std::string("expected '(' but found ") + shown());
    close = ')';
  } else if (!isPunct('{')) {
    return fail(token.line, std::string(owner) + " takes " + std::to_string(count) + " values");
  }
  if (!advance()) return false;
  for (int i = 0; i < count; i++) {
    // Testing for the close before the comma gives a count message: with count 3, {1, 0} fails
    // here naming 3 values rather than a missing comma.
    if (i > 0 && isPunct(close))
      return fail(token.line, std::string(owner) + " takes " + std::to_string(count) + " values");
    if (i > 0 && !expectPunct(',')) return false;
    if (!parseValue(kinds[i], owner, &ints[i], &floats[i])) return false;
  }
  // Extra values land here: {1, 0, 1, 1} with count 3 finds ',' where the close should be.
  if (!isPunct(close))
    return fail(token.line, std::string(owner) + " takes " + std::to_string(count) + " values; found " + shown());
  return advance();
}

// A linear search over programs already parsed, of both stages: a pass can name only a program
// declared earlier, and no two programs share a name whatever their stage.
FxProgramSource* Parser::findProgram(std::string_view name) {
  for (auto& program : effect->programs)
    if (program->name == name) return program.get();
  return nullptr;
}

bool Parser::parseFile() {
  // Primes the lookahead, so each declaration starts with token on its keyword.
  if (!advance()) return false;
  while (token.kind != FxTokenEnd) {
    if (token.kind != FxTokenIdentifier) return fail(token.line, "unexpected " + shown());
    FxParameterType type;
    if (token.text == "technique") {
      if (!parseTechnique()) return false;
    } else if (token.text == "vertex_program") {
      if (!parseProgram(GL_VERTEX_SHADER)) return false;
    } else if (token.text == "fragment_program") {
      if (!parseProgram(GL_FRAGMENT_SHADER)) return false;
    } else if (findType(token.text, &type)) {
      if (!parseParameter(type)) return false;
    } else {
      return fail(token.line,
                  "unknown declaration " + shown() + " (expected a parameter type, a program or a technique)");
    }
  }
  // An effect needs at least one technique; the error carries the lexer's last line.
  if (effect->techniques.empty()) return fail(lexer.line, "the effect has no technique");
  return true;
}

bool Parser::parseParameter(FxParameterType type) {
  // The line is taken at the type word, so each error about this declaration points there.
  int line = token.line;
  std::string_view name;
  if (!advance() || !expectIdentifier("a parameter name", &name)) return false;
  if (effect->parameters.size() >= maxParameters)
    return fail(line, "more than " + std::to_string(maxParameters) + " parameters");
  // Names are unique across all parameter types; byName holds each one accepted so far.
  if (effect->byName.count(name)) return fail(line, "parameter '" + std::string(name) + "' is declared twice");
  auto parameter = std::make_unique<FxParameter>();
  parameter->effect = effect;
  parameter->name = std::string(name);
  parameter->type = type;
  parameter->line = line;
  // Entries 0, 5, 10 and 15 are the diagonal of a column-major 4x4, so an unset float4x4 is the
  // identity.
  if (type == FxTypeFloat4x4)
    for (int i = 0; i < 16; i += 5) parameter->value[i] = 1.0f;  // identity until set
  if (isPunct(':')) {  // a semantic, as CgFX files carry; it has no meaning here
    std::string_view semantic;
    if (!advance() || !expectIdentifier("a semantic", &semantic)) return false;
  }
  if (isPunct('=')) {
    if (!advance()) return false;
    if (fxTypeIsSampler(type)) {
      if (!parseSamplerState(parameter.get())) return false;
    } else {
      int count = fxTypeComponents(type);
      float* values = parameter->value;
      // Only a one-component value may be written bare, as x = 0.5 or x = -1; other counts, and
      // scalars written in brackets, take the bracket form below.
      if (count == 1 && (token.kind == FxTokenNumber || isPunct('-'))) {
        if (!parseNumber(&values[0])) return false;
      } else {
        char close = '}';
        // As in parseValueList, the word before the parentheses is skipped unchecked, so float3(1,
        // 2, 3) and {1, 2, 3} read alike.
        if (token.kind == FxTokenIdentifier) {
          if (!advance()) return false;
          if (!isPunct('(')) return fail(token.line, "expected '(' but found " + shown());
          close = ')';
        } else if (!isPunct('{')) {
          return fail(token.line, "expected a value for '" + parameter->name + "' but found " + shown());
        }
        if (!advance()) return false;
        for (int i = 0; i < count; i++) {
          if (i > 0 && isPunct(close))
            return fail(token.line, "'" + parameter->name + "' takes " + std::to_string(count) + " values");
          if (i > 0 && !expectPunct(',')) return false;
          if (!parseNumber(&values[i])) return false;
        }
        if (!isPunct(close))
          return fail(token.line,
                      "'" + parameter->name + "' takes " + std::to_string(count) + " values; found " + shown());
        if (!advance()) return false;
      }
    }
  }
  if (!expectPunct(';')) return false;
  // The raw pointer is taken before the move; byName's key views the name inside the heap-held
  // parameter, which stays put as the vector grows.
  FxParameter* stored = parameter.get();
  effect->parameters.push_back(std::move(parameter));
  effect->byName.emplace(std::string_view(stored->name), stored);
  return true;
}

bool Parser::parseSamplerState(FxParameter* parameter) {
  // Only sampler_state is accepted as a sampler's initializer.
  if (token.kind != FxTokenIdentifier || token.text != "sampler_state")
    return fail(token.line, "a sampler takes 'sampler_state { ... }', not " + shown());
  if (!advance() || !expectPunct('{')) return false;
  int opened = token.line;
  while (!isPunct('}')) {
    if (token.kind == FxTokenEnd) return fail(opened, "unterminated sampler_state of '" + parameter->name + "'");
    std::string_view name;
    int line = token.line;
    if (!expectIdentifier("a sampler state", &name)) return false;
    FxValueKind kind;
    GLenum glName = fxFindSamplerState(name, &kind);
    if (!glName) return fail(line, "unknown sampler state '" + std::string(name) + "'");
    // At most 16 sampler states per parameter; a repeated state is not merged but stored again.
    if (parameter->samplerStates.size() >= 16) return fail(line, "too many sampler states");
    if (!expectPunct('=')) return false;
    int value = 0;
    float unused = 0;
    std::string owner(name);
    // The name is copied into a string so the owner text passed on is null-terminated, which a
    // view into the source is not.
    if (!parseValue(kind, owner.c_str(), &value, &unused)) return false;
    // GL accepts only GL_NEAREST or GL_LINEAR as a magnification filter, so mipmap filters are
    // refused here.
    if (glName == GL_TEXTURE_MAG_FILTER && value != GL_NEAREST && value != GL_LINEAR)
      return fail(line, "MagFilter takes Nearest or Linear");
    parameter->samplerStates.push_back({glName, value});
    if (!expectPunct(';')) return false;
  }
  return advance();
}

bool Parser::parseProgram(GLenum stage) {
  const char* kind = stage == GL_VERTEX_SHADER ? "vertex_program" : "fragment_program";
  int line = token.line;
  std::string_view name;
  if (!advance() || !expectIdentifier("a program name", &name)) return false;
  if (findProgram(name)) return fail(line, "program '" + std::string(name) + "' is declared twice");
  if (effect->programs.size() >= maxPrograms)
    return fail(line, "more than " + std::to_string(maxPrograms) + " programs");
  // The body is raw GLSL: the brace is checked here and the lexer then
  // collects text up to the matching brace without tokenizing it.
  if (!isPunct('{')) return fail(token.line, "expected '{' but found " + shown());
  auto program = std::make_unique<FxProgramSource>();
  program->name = std::string(name);
  program->stage = stage;
  std::string_view body;
  // The lexer's cursor is already past the '{' held in token, as readBlockBody requires;
  // program->line becomes the line the body starts on.
  if (!lexer.readBlockBody(&body, &program->line))
    return fail(line, std::string("unterminated ") + kind + " '" + program->name + "' (no closing '}')");
  program->body = std::string(body);
  // On refusal fxTakeDirectives has written its own listing text, so no fail line is added.
  if (!fxTakeDirectives(program.get(), listing)) return false;
  effect->programs.push_back(std::move(program));
  // token still holds the '{' read before the body, so this advance reads the first token after
  // the closing brace.
  if (!advance()) return false;
  return skipSemicolon();
}

bool Parser::parseTechnique() {
  int line = token.line;
  std::string_view name;
  if (!advance() || !expectIdentifier("a technique name", &name)) return false;
  if (effect->techniques.size() >= maxTechniques)
    return fail(line, "more than " + std::to_string(maxTechniques) + " techniques");
  for (auto& other : effect->techniques)
    if (other->name == name) return fail(line, "technique '" + std::string(name) + "' is declared twice");
  auto technique = std::make_unique<FxTechnique>();
  technique->effect = effect;
  technique->name = std::string(name);
  technique->line = line;
  if (!expectPunct('{')) return false;
  while (!isPunct('}')) {
    if (token.kind == FxTokenEnd) return fail(line, "unterminated technique '" + technique->name + "'");
    if (token.kind != FxTokenIdentifier || token.text != "pass")
      return fail(token.line, "expected 'pass' or '}' in technique '" + technique->name + "' but found " + shown());
    if (!parsePass(technique.get())) return false;
  }
  // A technique with no pass is refused, so every stored technique has at least one pass.
  if (technique->passes.empty()) return fail(line, "technique '" + technique->name + "' has no pass");
  if (!advance() || !skipSemicolon()) return false;
  // The next links chain techniques in declaration order and are set only once a technique is
  // complete, so a failed one is never linked.
  if (!effect->techniques.empty()) effect->techniques.back()->next = technique.get();
  effect->techniques.push_back(std::move(technique));
  return true;
}

bool Parser::parsePass(FxTechnique* technique) {
  int line = token.line;
  if (technique->passes.size() >= maxPasses) return fail(line, "more than " + std::to_string(maxPasses) + " passes");
  auto pass = std::make_unique<FxPass>();
  pass->technique = technique;
  pass->line = line;
  if (!advance()) return false;
  if (token.kind == FxTokenIdentifier) {
    pass->name = std::string(token.text);
    if (!advance()) return false;
  }
  if (!expectPunct('{')) return false;
  while (!isPunct('}')) {
    if (token.kind == FxTokenEnd) return fail(line, "unterminated pass in technique '" + technique->name + "'");
    int stateLine = token.line;
    std::string_view name;
    if (!expectIdentifier("a state name", &name) || !expectPunct('=')) return false;
    // Program assignments are matched through fxEqualNoCase; every other name is looked up as a
    // render state.
    bool vertex = fxEqualNoCase(name, "VertexProgram");
    if (vertex || fxEqualNoCase(name, "FragmentProgram")) {
      std::string_view programName;
      int programLine = token.line;
      if (!expectIdentifier("a program name", &programName)) return false;
      FxProgramSource* program = findProgram(programName);
      GLenum stage = vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
      // The program must be declared earlier and be of the matching stage: naming a
      // fragment_program in VertexProgram fails just like an unknown name.
      if (!program || program->stage != stage)
        return fail(programLine, std::string("no ") + (vertex ? "vertex_program" : "fragment_program") + " named '" +
                                     std::string(programName) + "' is declared before this pass");
      // slot refers to the pass field for this stage, so the twice-assigned test and the store
      // share one path.
      FxProgramSource*& slot = vertex ? pass->vertex : pass->fragment;
      if (slot) return fail(stateLine, std::string(name) + " is assigned twice");
      slot = program;
    } else {
      const FxStateInfo* state = fxFindState(name);
      if (!state) return fail(stateLine, "unknown render state '" + std::string(name) + "'");
      if (pass->states.size() >= maxStates) return fail(stateLine, "too many render states in one pass");
      FxStateAssignment assignment;
      assignment.state = state;
      assignment.line = stateLine;
      // The state's table entry fixes how many values follow and each one's kind; they fill ints
      // and floats by index.
      if (!parseValueList(state->count, state->kinds, state->name, assignment.ints, assignment.floats)) return false;
      pass->states.push_back(assignment);
    }
    if (!expectPunct(';')) return false;
  }
  if (!advance() || !skipSemicolon()) return false;
  if (!technique->passes.empty()) technique->passes.back()->next = pass.get();
  technique->passes.push_back(std::move(pass));
  return true;
}

}  // namespace

// On failure effect may already hold records from declarations parsed before the error.
bool fxParseEffect(const char* source, size_t length, FxEffect* effect, std::string* listing) {
  Parser parser(source, length, effect, listing);
  return parser.parseFile();
}
