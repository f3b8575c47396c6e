#pragma once

// The matrix and vector maths the display-list side and frame interpolation share:
// fixed-point matrix decoding, products and inverses, projection splits, decomposition
// and blending of transforms. Pure functions.

#include <array>
#include <cstdint>

namespace Vyre {

// 4x4 single-precision matrix, row after row, used with row vectors (p x M); row 3
// holds the translation.
using Matrix4 = std::array<std::array<float, 4>, 4>;

struct Float4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
  float& operator[](int i) { return (&x)[i]; }
  float operator[](int i) const { return (&x)[i]; }
  bool operator==(const Float4&) const = default;
};

// Guest 16.16 matrices: sixteen signed integer halfwords, then sixteen fraction halfwords.
float decodeFixedElement(int16_t integer, uint16_t fraction);
float decodeFixedElementAt(const uint8_t* record, int row, int column);
Matrix4 decodeFixedMatrix(const uint8_t* record);
void writeMatrixInteger(Matrix4& m, int row, int column, int16_t integer);
void writeMatrixFraction(Matrix4& m, int row, int column, uint16_t fraction);

const Matrix4& identity4();
const Matrix4& identity3();
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
bool isAffine(const Matrix4& m);
bool isIdentity(const Matrix4& m);
bool isCombinedProjection(const Matrix4& m);
bool hasNaN(const Matrix4& m);
bool nearlyEqual(float a, float b);
float difference(const Matrix4& a, const Matrix4& b);
Matrix4 inverse(const Matrix4& m);
Matrix4 copyViewTransform(const Matrix4& m);
Matrix4 normalizeRows3(const Matrix4& m3);
float trace3(const Matrix4& m3);
Matrix4 rotationX(float a);
Matrix4 rotationY(float a);
Matrix4 rotationZ(float a);
Matrix4 scaleMatrix(const Float4& v);
Matrix4 uniformScaleMatrix(float s);
Matrix4 translationMatrix(const Float4& v);
Matrix4 lerpRows3(const Matrix4& a, const Matrix4& b, float t);
Matrix4 lerpMatrix(const Matrix4& a, const Matrix4& b, float t);
Matrix4 lerpMatrixParts(const Matrix4& a, const Matrix4& b, float t, bool position, bool rotation, bool perspective);
float projectionNear(const Matrix4& p);
float projectionFar(const Matrix4& p);
float projectionFovY(const Matrix4& p);
Float4 barycentric2D(const Float4& p, const Float4& a, const Float4& b, const Float4& c);
Float4 weightedSum(const Float4& a, float u, const Float4& b, float t);
Float4 withLength(const Float4& v, float s);
inline float square(float x) { return x * x; }

struct ProjectionSplit {
  Matrix4 view;
  Matrix4 projection;
};
// Splits a combined view x perspective matrix; falls back to (identity, m) when the
// split produces a value that is not a number.
ProjectionSplit splitProjection(const Matrix4& m);

struct DecomposedTransform {
  Float4 orientation;  // quaternion x, y, z, w
  Float4 scale;
  Float4 skew;
  Float4 translation;
  Float4 perspective;
  uint8_t success = 0;
};
DecomposedTransform decompose(const Matrix4& m);
Matrix4 recompose(const DecomposedTransform& d);
DecomposedTransform interpolateDecomposed(const DecomposedTransform& from, const DecomposedTransform& to, float t,
                                          bool translation, bool rotation, bool scale, bool skew, bool perspective,
                                          bool angleWeighted);

Float4 acos4(const Float4& v);
Float4 sin4(const Float4& v);

// Linear congruential generator; returns a value in [0, 1).
float nextRandom(uint32_t& state);

}  // namespace Vyre
