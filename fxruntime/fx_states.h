// The render states a pass may assign, with what setting and resetting them
// does to GL. Names and enumerant words are matched without regard to case.
#pragma once
#include <string_view>

#include "fxruntime/fx_local.h"

// What one value slot of a state accepts.
enum FxValueKind {
  FxValueBool,
  FxValueFloat,
  FxValueCompare,   // Never, Less, LEqual, Equal, Greater, NotEqual, GEqual, Always
  FxValueBlend,     // Zero, One, SrcColor, ... SrcAlphaSaturate
  FxValueEquation,  // FuncAdd, FuncSubtract, FuncReverseSubtract, Min, Max
  FxValueFace,      // Front, Back, FrontAndBack
  FxValueWinding,   // CW, CCW
  FxValueFilter,    // Nearest, Linear, and the four mipmap filters
  FxValueWrap,      // Repeat, ClampToEdge, MirroredRepeat, ClampToBorder
};

struct FxStateInfo {
  const char* name;
  int count;  // values the state takes, 1 to 4
  FxValueKind kinds[4];
  void (*apply)(const FxStateAssignment& assignment);
  void (*reset)();
  const char* missingOnEs = nullptr;  // what OpenGL ES 3.0 lacks of it, for the refusal's text
};

// Null for a name no render state has.
const FxStateInfo* fxFindState(std::string_view name);

// A sampler_state entry: its glTexParameteri name, or 0 when unknown; *kind
// receives the value kind it takes.
GLenum fxFindSamplerState(std::string_view name, FxValueKind* kind);

// Looks an enumerant word up for a value kind; false when the word is not one
// of that kind's words. Bool words are true/false.
bool fxFindEnumerant(FxValueKind kind, std::string_view word, int* value);

bool fxEqualNoCase(std::string_view a, std::string_view b);
