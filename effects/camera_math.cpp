// The projection and view builders. Both give what the GL utility library's
// gluPerspective and gluLookAt give, so scenes framed against them look the
// same; the projection is built row-major and transposed for GL.
#include "effects/camera_math.h"


#include <cmath>
#include <utility>

#include "gpu/matrix_stack.h"

void perspectiveMatrix(double fieldOfViewDegrees, double aspect, double nearPlane, double farPlane,
                       const double& piValue, float* matrix) {
  double half = fieldOfViewDegrees * 0.5 * piValue / 180.0;
  double cotangent = std::cos(half) / std::sin(half);
  for (int i = 0; i < 16; ++i) matrix[i] = 0.0f;
  matrix[0] = (float)(cotangent / aspect);
  matrix[5] = (float)cotangent;
  matrix[10] = (float)(-(farPlane + nearPlane) / (farPlane - nearPlane));
  matrix[11] = (float)(farPlane * (nearPlane * -2.0) / (farPlane - nearPlane));
  matrix[14] = -1.0f;
}

float* transposeMatrix(float* matrix) {
  for (int row = 0; row < 4; ++row)
    for (int column = row + 1; column < 4; ++column) std::swap(matrix[row * 4 + column], matrix[column * 4 + row]);
  return matrix;
}

namespace {
void normaliseIfLong(double* v) {
  double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0.0) return;
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

void lookAtRotation(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                    double upX, double upY, double upZ, double* matrix) {
  double f[3] = {eyeX - centreX, eyeY - centreY, eyeZ - centreZ};
  normaliseIfLong(f);
  double up[3] = {upX, upY, upZ};
  double s[3], u[3];
  cross(up, f, s);
  normaliseIfLong(s);
  cross(f, s, u);
  normaliseIfLong(u);
  // Column-major: row 0 is s, row 1 is u, row 2 is f.
  for (int column = 0; column < 3; ++column) {
    matrix[column * 4 + 0] = s[column];
    matrix[column * 4 + 1] = u[column];
    matrix[column * 4 + 2] = f[column];
    matrix[column * 4 + 3] = 0.0;
  }
  matrix[12] = matrix[13] = matrix[14] = 0.0;
  matrix[15] = 1.0;
}

void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ) {
  double matrix[16];
  lookAtRotation(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ, matrix);
  gpuMultMatrixd(matrix);
  // GL's glTranslated rounded its doubles to float as well.
  gpuTranslatef((float)-eyeX, (float)-eyeY, (float)-eyeZ);
}
