// Splits a float into its whole and fractional parts, as modf does (both
// parts carry the value's sign). The glyph layout turns a cell number divided
// by the atlas width into the cell's row and the fraction of its column.
#pragma once

float splitFloat(float value, float& integerPart);
