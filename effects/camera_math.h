// Camera mathematics of the scenes: the classic perspective projection and
// look-at view, computed here so the scenes need no GL utility library.
//
//   float projection[16];
//   perspectiveMatrix(70.0, aspect, 0.05, 150.0, pi, projection);  // row-major
//   glLoadMatrixf(transposeMatrix(projection));                    // GL's order
//   lookAt(eyeX, eyeY, eyeZ, 0, 0, 0, 0, 1, 0);  // onto the current matrix
#pragma once

extern const double pi;  // the show's one π, defined beside the shell globals

// Writes all 16 elements in row-major order (element = row * 4 + column).
// Needs far != near and a field of view strictly between 0 and 360 degrees.
void perspectiveMatrix(double fieldOfViewDegrees, double aspect, double nearPlane, double farPlane,
                       const double& piValue, float* matrix);
// Swaps rows and columns in place; returns the same matrix.
float* transposeMatrix(float* matrix);
// The view matrix of a camera at `eye` looking at `centre`, column-major, as
// lookAt multiplies it (the rotation only; the translation by -eye follows it).
// A zero-length direction stays unnormalised instead of dividing by zero.
void lookAtRotation(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                    double upX, double upY, double upZ, double* matrix);
// Multiplies the current GL matrix by the view (glMultMatrixd, glTranslated).
void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ);
