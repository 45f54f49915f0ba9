// Model-view and projection matrices on the CPU, with the fixed pipeline's
// exact semantics: column-major floats, each operation multiplying the current
// matrix on the right, rotations about an axis normalised first (as glRotatef
// does), frustum and ortho as glFrustum and glOrtho build them, stacks 32 deep
// for model-view and 4 for projection (GL's minimum depths; a push past the
// top or a pop of the last matrix is ignored, as GL ignores it with an error).
//
// The scenes' steps read as they did: one call per matrix operation.
//   gpuMatrixMode(GPU_PROJECTION); gpuLoadIdentity(); gpuFrustum(...);
//   gpuMatrixMode(GPU_MODELVIEW);  gpuPushMatrix(); gpuRotatef(15.0f * t, 0, 1, 0); ... gpuPopMatrix();
//
// The effect runtime reads the current matrices when it sets a pass and
// uploads the ones a program uses (model-view, projection, their product, the
// normal matrix, inverses, transposes) as uniforms; nothing asks GL.
#pragma once

enum GpuMatrixMode { GPU_MODELVIEW = 0, GPU_PROJECTION = 1 };

void gpuMatrixMode(GpuMatrixMode mode);
void gpuLoadIdentity();
void gpuLoadMatrixf(const float* matrix);  // column-major
void gpuMultMatrixf(const float* matrix);
void gpuMultMatrixd(const double* matrix);  // rounded to float first, as GL does
void gpuRotatef(float angleDegrees, float x, float y, float z);
void gpuTranslatef(float x, float y, float z);
void gpuScalef(float x, float y, float z);
void gpuFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane);
void gpuOrtho(double left, double right, double bottom, double top, double nearPlane, double farPlane);
void gpuPushMatrix();
void gpuPopMatrix();

// The current matrices, column-major; valid until the next operation.
const float* gpuModelViewMatrix();
const float* gpuProjectionMatrix();
// Their product (projection times model-view, in single precision as
// drivers form it) and the normal matrix (the inverse transpose of the
// model-view's upper 3x3, column-major), for the programs that use them.
void gpuModelViewProjectionMatrix(float* product16);
void gpuNormalMatrix(float* normal9);
// product = a * b for column-major 4x4 floats; product may alias a or b.
void gpuMultiplyMatrices(const float* a, const float* b, float* product);
// Changes whenever either current matrix may have changed, so a pass uploads
// its matrix uniforms only when needed.
unsigned gpuMatrixVersion();
// Both stacks back to one identity matrix each, mode model-view (a new show,
// a new context, a test).
void gpuResetMatrices();
