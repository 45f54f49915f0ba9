// Matrix arithmetic behind the state matrices: inverses of the transforms a
// scene builds, and refusal of matrices that have none.
#include "fxruntime/fx_matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The identity's ones fall at indexes 0, 5, 10 and 15, the indexes divisible by 5 in a flat 4×4
// array.
void expectIdentity(const double* m) {
  for (int i = 0; i < 16; i++) EXPECT_NEAR(m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-9) << "element " << i;
}

// Column-major, as GL keeps them.
struct NamedMatrix {
  const char* what;
  double m[16];
};

TEST(FxMatrix, InverseTimesMatrixIsIdentity) {
  // Rotation by 0.7 radians about z; in column-major order the first column is (c, s, 0, 0).
  const double c = std::cos(0.7), s = std::sin(0.7);
  const NamedMatrix cases[] = {
      {"translation", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -4, 5, 1}},
      {"non-uniform scale", {2, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -3, 0, 0, 0, 0, 1}},
      {"rotation about z", {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"perspective", {1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1.02, -1, 0, 0, -0.2, 0}},
  };
  for (const NamedMatrix& matrix : cases) {
    SCOPED_TRACE(matrix.what);
    double inverse[16], product[16];
    // Each case is checked both as M × inverse and as inverse × M.
    ASSERT_TRUE(fxInvertMatrix(matrix.m, inverse));
    fxMultiplyMatrix(matrix.m, inverse, product);
    expectIdentity(product);
    fxMultiplyMatrix(inverse, matrix.m, product);
    expectIdentity(product);
  }
}

TEST(FxMatrix, TranslationInverseMovesBack) {
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -4, 5, 1};
  double inverse[16];
  ASSERT_TRUE(fxInvertMatrix(m, inverse));
  // In column-major order the translation sits at indexes 12 to 14, so the inverse holds (3, -4,
  // 5) negated.
  EXPECT_DOUBLE_EQ(inverse[12], -3);
  EXPECT_DOUBLE_EQ(inverse[13], 4);
  EXPECT_DOUBLE_EQ(inverse[14], -5);
}

TEST(FxMatrix, SingularAndNonFiniteMatricesHaveNoInverse) {
  const NamedMatrix cases[] = {
      {"zero", {}},
      {"flattened z", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"infinite", {INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const NamedMatrix& matrix : cases) {
    SCOPED_TRACE(matrix.what);
    // A refused inverse must leave out[0] at 42. The other elements start at zero and are not
    // checked.
    double out[16] = {42};
    EXPECT_FALSE(fxInvertMatrix(matrix.m, out));
    EXPECT_EQ(out[0], 42);
  }
}

TEST(FxMatrix, MultiplyIsColumnMajor) {
  // Translate then scale, as glTranslate followed by glScale builds it:
  // a point at x = 1 lands at 2 * 1 + 10.
  const double translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  const double scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  double product[16];
  fxMultiplyMatrix(translate, scale, product);
  // This is the x of the point (1, 0, 0, 1) after T × S: 2 × 1 + 10 = 12.
  EXPECT_DOUBLE_EQ(product[0] * 1 + product[12], 12);
  double transposed[16];
  fxTransposeMatrix(product, transposed);
  // Transposing moves the x translation from index 12 to index 3.
  EXPECT_DOUBLE_EQ(transposed[3], 10);
}

}  // namespace
