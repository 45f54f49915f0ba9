// 4x4 matrix helpers for state matrices, in GL's column-major order.
#pragma once

// out = a * b (columns of b transformed by a); out may alias neither input.
void fxMultiplyMatrix(const double* a, const double* b, double* out);
void fxTransposeMatrix(const double* m, double* out);
// False (out untouched) when m has no inverse.
bool fxInvertMatrix(const double* m, double* out);
