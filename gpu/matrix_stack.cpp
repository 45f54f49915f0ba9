// The CPU matrix stacks. The arithmetic is the one GL drivers use for the
// fixed pipeline (single precision, the same order of operations, the same
// shortcuts for rotations about a principal axis), so a scene drawn through
// these matrices lands on the same pixels as it did through GL's own stacks.
#include "gpu/matrix_stack.h"

#include <cmath>
#include <cstring>

namespace {

const int modelViewDepth = 32, projectionDepth = 4;
// M_PI as Mesa uses it; MinGW's <cmath> does not define M_PI without
// _USE_MATH_DEFINES, so the layer spells it out.
const double piAsGl = 3.14159265358979323846;

class MatrixStack {
 public:
  float matrices[modelViewDepth][16];
  int top = 0;
  int depth = 0;
  float* current() { return matrices[top]; }
};

const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

MatrixStack stacks[2];
GpuMatrixMode mode = GPU_MODELVIEW;
unsigned version = 1;
bool initialised = false;

MatrixStack& stack() {
  if (!initialised) gpuResetMatrices();
  return stacks[mode];
}

void changed() { version++; }

void multiply(const float* a, const float* b, float* product) { gpuMultiplyMatrices(a, b, product); }

}  // namespace

// Row by row, as drivers do.
void gpuMultiplyMatrices(const float* a, const float* b, float* product) {
  float p[16];
  for (int row = 0; row < 4; row++) {
    const float a0 = a[row], a1 = a[4 + row], a2 = a[8 + row], a3 = a[12 + row];
    for (int column = 0; column < 4; column++) {
      const float* bc = b + column * 4;
      p[column * 4 + row] = a0 * bc[0] + a1 * bc[1] + a2 * bc[2] + a3 * bc[3];
    }
  }
  std::memcpy(product, p, sizeof p);
}

namespace {

void multiplyCurrent(const float* m) {
  float* top = stack().current();
  multiply(top, m, top);
  changed();
}

}  // namespace

void gpuResetMatrices() {
  initialised = true;
  for (int i = 0; i < 2; i++) {
    stacks[i].top = 0;
    stacks[i].depth = i == GPU_MODELVIEW ? modelViewDepth : projectionDepth;
    std::memcpy(stacks[i].matrices[0], identity, sizeof identity);
  }
  mode = GPU_MODELVIEW;
  changed();
}

void gpuMatrixMode(GpuMatrixMode newMode) {
  if (!initialised) gpuResetMatrices();
  if (newMode == GPU_MODELVIEW || newMode == GPU_PROJECTION) mode = newMode;
}

void gpuLoadIdentity() { gpuLoadMatrixf(identity); }

void gpuLoadMatrixf(const float* matrix) {
  std::memcpy(stack().current(), matrix, 16 * sizeof(float));
  changed();
}

void gpuMultMatrixf(const float* matrix) { multiplyCurrent(matrix); }

void gpuMultMatrixd(const double* matrix) {
  float m[16];
  for (int i = 0; i < 16; i++) m[i] = (float)matrix[i];
  multiplyCurrent(m);
}

void gpuRotatef(float angleDegrees, float x, float y, float z) {
  // The angle in radians is worked out in double, rounded to float and its
  // sine and cosine taken in float, as Mesa does; about a principal axis only
  // those two enter, so such rotations stay exact where the general formula
  // would not.
  const float radians = (float)(angleDegrees * piAsGl / 180.0);
  const float s = sinf(radians);
  const float c = cosf(radians);
  float m[16];
  std::memcpy(m, identity, sizeof m);
#define M(row, column) m[(column) * 4 + (row)]
  bool principal = false;
  if (x == 0.0f && y == 0.0f && z != 0.0f) {
    principal = true;
    M(0, 0) = c;
    M(1, 1) = c;
    M(0, 1) = z < 0.0f ? s : -s;
    M(1, 0) = z < 0.0f ? -s : s;
  } else if (x == 0.0f && z == 0.0f && y != 0.0f) {
    principal = true;
    M(0, 0) = c;
    M(2, 2) = c;
    M(0, 2) = y < 0.0f ? -s : s;
    M(2, 0) = y < 0.0f ? s : -s;
  } else if (y == 0.0f && z == 0.0f && x != 0.0f) {
    principal = true;
    M(1, 1) = c;
    M(2, 2) = c;
    M(1, 2) = x < 0.0f ? s : -s;
    M(2, 1) = x < 0.0f ? -s : s;
  }
  if (!principal) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length <= 1.0e-4f) return;  // no axis: GL leaves the matrix alone
    x /= length;
    y /= length;
    z /= length;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, yz = y * z, zx = z * x;
    const float xs = x * s, ys = y * s, zs = z * s, oneMinusC = 1.0f - c;
    M(0, 0) = (oneMinusC * xx) + c;
    M(0, 1) = (oneMinusC * xy) - zs;
    M(0, 2) = (oneMinusC * zx) + ys;
    M(1, 0) = (oneMinusC * xy) + zs;
    M(1, 1) = (oneMinusC * yy) + c;
    M(1, 2) = (oneMinusC * yz) - xs;
    M(2, 0) = (oneMinusC * zx) - ys;
    M(2, 1) = (oneMinusC * yz) + xs;
    M(2, 2) = (oneMinusC * zz) + c;
  }
#undef M
  multiplyCurrent(m);
}

void gpuTranslatef(float x, float y, float z) {
  float* m = stack().current();
  for (int row = 0; row < 4; row++) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
  changed();
}

void gpuScalef(float x, float y, float z) {
  float* m = stack().current();
  for (int row = 0; row < 4; row++) {
    m[row] *= x;
    m[4 + row] *= y;
    m[8 + row] *= z;
  }
  changed();
}

// GL's frustum and ortho take doubles and build the matrix in floats.
void gpuFrustum(double leftD, double rightD, double bottomD, double topD, double nearD, double farD) {
  const float left = (float)leftD, right = (float)rightD, bottom = (float)bottomD, top = (float)topD;
  const float nearPlane = (float)nearD, farPlane = (float)farD;
  if (nearPlane <= 0.0f || farPlane <= 0.0f || nearPlane == farPlane || left == right || top == bottom) return;
  float m[16] = {};
  m[0] = (2.0f * nearPlane) / (right - left);
  m[5] = (2.0f * nearPlane) / (top - bottom);
  m[8] = (right + left) / (right - left);
  m[9] = (top + bottom) / (top - bottom);
  m[10] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  m[11] = -1.0f;
  m[14] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
  multiplyCurrent(m);
}

void gpuOrtho(double leftD, double rightD, double bottomD, double topD, double nearD, double farD) {
  const float left = (float)leftD, right = (float)rightD, bottom = (float)bottomD, top = (float)topD;
  const float nearPlane = (float)nearD, farPlane = (float)farD;
  if (left == right || bottom == top || nearPlane == farPlane) return;
  float m[16] = {};
  m[0] = 2.0f / (right - left);
  m[5] = 2.0f / (top - bottom);
  m[10] = -2.0f / (farPlane - nearPlane);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
  m[15] = 1.0f;
  multiplyCurrent(m);
}

void gpuPushMatrix() {
  MatrixStack& s = stack();
  if (s.top + 1 >= s.depth) return;
  std::memcpy(s.matrices[s.top + 1], s.matrices[s.top], 16 * sizeof(float));
  s.top++;
}

void gpuPopMatrix() {
  MatrixStack& s = stack();
  if (s.top == 0) return;
  s.top--;
  changed();
}

const float* gpuModelViewMatrix() {
  if (!initialised) gpuResetMatrices();
  return stacks[GPU_MODELVIEW].current();
}

const float* gpuProjectionMatrix() {
  if (!initialised) gpuResetMatrices();
  return stacks[GPU_PROJECTION].current();
}

unsigned gpuMatrixVersion() { return version; }

void gpuModelViewProjectionMatrix(float* product16) {
  gpuMultiplyMatrices(gpuProjectionMatrix(), gpuModelViewMatrix(), product16);
}

void gpuNormalMatrix(float* normal9) {
  const float* m = gpuModelViewMatrix();
  // The 3x3's cofactors over its determinant, in double so the result is the
  // float nearest the exact inverse transpose.
  const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const double cofactor[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g, -(b * i - c * h), a * i - c * g,
                              -(a * h - b * g),  b * f - c * e,  -(a * f - c * d), a * e - b * d};
  const double determinant = a * cofactor[0] + b * cofactor[1] + c * cofactor[2];
  const double scale = determinant != 0.0 ? 1.0 / determinant : 0.0;
  // The inverse transpose is the cofactor matrix over the determinant:
  // row r, column k of it is cofactor[r * 3 + k]; stored column-major.
  for (int row = 0; row < 3; row++)
    for (int column = 0; column < 3; column++) normal9[column * 3 + row] = (float)(cofactor[row * 3 + column] * scale);
}
