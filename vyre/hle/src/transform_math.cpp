/*
 * Provides the matrix, vector and fixed-point arithmetic for transforms. Matrices hold row
 * vectors: translation sits in row 3, perspective in column 3, and the left factor of a product
 * applies first. Guest matrices are decoded from 16.16 elements, and single halves can be
 * rewritten in place. For blending, decompose splits a matrix into parts, interpolateDecomposed
 * mixes two sets of parts and recompose multiplies the result back together, so the order of
 * factors and the skew conventions must agree between the first and the last.
 */
#include "vyre/hle/transform_math.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "recomp/rdram.h"
#include "vyre/hle/fixed_rect.h"
#include "vyre/hle/float_bounds.h"

namespace Vyre {

namespace {

// An absolute tolerance, equal to the gap between 1 and the next float. It does not grow with the
// values compared.
constexpr float kEpsilon = 1.1920929e-7f;

float length3(const Float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float dot3(const Float4& a, const Float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Float4 row3(const Matrix4& m, int r) { return {m[r][0], m[r][1], m[r][2], 0.0f}; }

Float4 cross3(const Float4& a, const Float4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

Float4 combine3(const Float4& a, const Float4& b, float ascale, float bscale) {
  return {a.x * ascale + b.x * bscale, a.y * ascale + b.y * bscale, a.z * ascale + b.z * bscale, 0.0f};
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

float determinant(const Matrix4& m) {
  float det = 0.0f;
  // Laplace expansion along row 0 by 3x3 minors.
  for (int c = 0; c < 4; ++c) {
    float minor[3][3];
    for (int r = 1; r < 4; ++r) {
      int k = 0;
      for (int cc = 0; cc < 4; ++cc) {
        if (cc != c) {
          minor[r - 1][k++] = m[r][cc];
        }
      }
    }
    const float d3 = minor[0][0] * (minor[1][1] * minor[2][2] - minor[1][2] * minor[2][1]) -
                     minor[0][1] * (minor[1][0] * minor[2][2] - minor[1][2] * minor[2][0]) +
                     minor[0][2] * (minor[1][0] * minor[2][1] - minor[1][1] * minor[2][0]);
    det += ((c & 1) ? -1.0f : 1.0f) * m[0][c] * d3;
  }
  return det;
}

// Converts to 16.16, truncating toward zero: 1.5 becomes 0x18000. NaN and values outside the
// 32-bit range give 0, since converting them to an integer is undefined. The lower bound is one
// below the minimum because anything above it still truncates into range.
int32_t fixedOf(float element) {
  const double scaled = static_cast<double>(element) * 65536.0;
  if (!std::isfinite(scaled) || scaled >= 2147483648.0 || scaled <= -2147483649.0) {
    return 0;
  }
  return static_cast<int32_t>(scaled);
}

}  // namespace

// Edges are in quarter pixels. The upper left rounds down and the lower right up, both before and
// after scaling, so the result covers the source area. With scale 2, ulx 5 becomes 1, then 2,
// stored as 8; lrx 9 becomes 3, then 6, stored as 24.
FixedRect FixedRect::scaled(float sx, float sy) const {
  auto edge = [](double value) { return saturatingInt(value * 4.0); };
  return FixedRect(edge(std::floor(static_cast<double>(static_cast<float>(ulx >> 2) * sx))),
                   edge(std::floor(static_cast<double>(static_cast<float>(uly >> 2) * sy))),
                   edge(std::ceil(static_cast<double>(static_cast<float>((lrx + 3) >> 2) * sx))),
                   edge(std::ceil(static_cast<double>(static_cast<float>((lry + 3) >> 2) * sy))));
}

// The halves are joined as unsigned bits and only then read as signed, so the fraction always adds
// upward: integer -1 with fraction 0x8000 is -0.5. Large values lose low fraction bits, as a float
// keeps 24 significant bits.
float decodeFixedElement(int16_t integer, uint16_t fraction) {
  const int32_t fixed = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(integer)) << 16) | fraction);
  return static_cast<float>(fixed) * (1.0f / 65536.0f);
}

// A record is 64 bytes: sixteen integer halves, then sixteen fractions in the same order. Row 3,
// column 0 has its integer at byte 24 and its fraction at byte 56.
float decodeFixedElementAt(const uint8_t* record, int row, int column) {
  const uint32_t index = static_cast<uint32_t>(row * 4 + column);
  return decodeFixedElement(static_cast<int16_t>(recomp::guest_half(record, index * 2)),
                            recomp::guest_half(record, 32 + index * 2));
}

Matrix4 decodeFixedMatrix(const uint8_t* record) {
  Matrix4 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      m[r][c] = decodeFixedElementAt(record, r, c);
    }
  }
  return m;
}

// Replaces the integer half and keeps the fraction by going through the fixed-point form: 1.5 with
// integer 3 becomes 3.5. An element too large for 16.16 counts as 0, so its fraction is lost.
void writeMatrixInteger(Matrix4& m, int row, int column, int16_t integer) {
  const uint32_t old = static_cast<uint32_t>(fixedOf(m[row][column]));
  m[row][column] = decodeFixedElement(integer, static_cast<uint16_t>(old & 0xFFFF));
}

// The kept integer half is the floor, not the truncated value: -0.5 holds -1, so writing fraction
// 0x4000 gives -0.75.
void writeMatrixFraction(Matrix4& m, int row, int column, uint16_t fraction) {
  const uint32_t old = static_cast<uint32_t>(fixedOf(m[row][column]));
  m[row][column] = decodeFixedElement(static_cast<int16_t>(old >> 16), fraction);
}

const Matrix4& identity4() {
  static const Matrix4 m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  return m;
}

// The last diagonal element is 0, unlike identity4, so rotations built on it have an empty fourth
// row and column. They suit 3x3 work and would wipe out translation in a full product.
const Matrix4& identity3() {
  static const Matrix4 m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}};
  return m;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += a[i][k] * b[k][j];
      }
      r[i][j] = sum;
    }
  }
  return r;
}

bool isAffine(const Matrix4& m) { return m[0][3] == 0.0f && m[1][3] == 0.0f && m[2][3] == 0.0f && m[3][3] == 1.0f; }

bool isIdentity(const Matrix4& m) { return m == identity4(); }

// True when the corner element is neither about 0, as in a plain perspective matrix, nor about 1,
// as in an affine one. A translated view multiplied by a perspective usually lands in between or
// beyond.
bool isCombinedProjection(const Matrix4& m) {
  return std::fabs(m[3][3]) >= 1e-6f && std::fabs(1.0f - m[3][3]) >= 1e-6f;
}

bool hasNaN(const Matrix4& m) {
  for (const auto& row : m) {
    for (float v : row) {
      if (std::isnan(v)) {
        return true;
      }
    }
  }
  return false;
}

// From 1 upward neighbouring floats are at least kEpsilon apart, so there only identical values
// pass. NaN never does.
bool nearlyEqual(float a, float b) { return std::fabs(a - b) < kEpsilon; }

float difference(const Matrix4& a, const Matrix4& b) {
  float sum = 0.0f;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      sum += std::fabs(a[r][c] - b[r][c]);
    }
  }
  return sum;
}

// Builds the cofactors and divides by the determinant. The caller must rule out a singular matrix,
// as decompose does before takePerspective gets here: a zero determinant yields infinities or NaN.
Matrix4 inverse(const Matrix4& mat) {
  float m[16];
  std::memcpy(m, mat.data(), sizeof(m));
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  const float invDet = 1.0f / det;
  Matrix4 r;
  for (int i = 0; i < 16; ++i) {
    r[i / 4][i % 4] = inv[i] * invDet;
  }
  return r;
}

Matrix4 copyViewTransform(const Matrix4& m) {
  Matrix4 r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = m[i][j];
    }
  }
  r[0][3] = m[0][3];
  return r;
}

// Only the upper 3x3 changes. A row of length zero divides 0 by 0 and becomes NaN.
Matrix4 normalizeRows3(const Matrix4& m3) {
  Matrix4 r = m3;
  for (int i = 0; i < 3; ++i) {
    const float len = length3(row3(m3, i));
    for (int j = 0; j < 3; ++j) {
      r[i][j] = m3[i][j] / len;
    }
  }
  return r;
}

float trace3(const Matrix4& m3) { return m3[0][0] + m3[1][1] + m3[2][2]; }

// The signs here and in the Y and Z versions are those for column vectors. Applied to row vectors,
// a positive angle turns the other way: (1, 0, 0) times a quarter turn about Z gives (0, -1, 0).
Matrix4 rotationX(float a) {
  Matrix4 r = identity3();
  r[1][1] = std::cos(a);
  r[2][2] = std::cos(a);
  r[1][2] = -std::sin(a);
  r[2][1] = std::sin(a);
  return r;
}

Matrix4 rotationY(float a) {
  Matrix4 r = identity3();
  r[0][0] = std::cos(a);
  r[2][2] = std::cos(a);
  r[0][2] = std::sin(a);
  r[2][0] = -std::sin(a);
  return r;
}

Matrix4 rotationZ(float a) {
  Matrix4 r = identity3();
  r[0][0] = std::cos(a);
  r[1][1] = std::cos(a);
  r[0][1] = -std::sin(a);
  r[1][0] = std::sin(a);
  return r;
}

Matrix4 scaleMatrix(const Float4& v) {
  Matrix4 r = identity4();
  r[0][0] = v.x;
  r[1][1] = v.y;
  r[2][2] = v.z;
  return r;
}

Matrix4 uniformScaleMatrix(float s) { return scaleMatrix({s, s, s, 1.0f}); }

Matrix4 translationMatrix(const Float4& v) {
  Matrix4 r = identity4();
  r[3] = {v.x, v.y, v.z, 1.0f};
  return r;
}

// Everything outside the upper 3x3 comes from b, so even t = 0 keeps b's translation.
Matrix4 lerpRows3(const Matrix4& a, const Matrix4& b, float t) {
  Matrix4 r = b;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = lerp(a[i][j], b[i][j], t);
    }
  }
  return r;
}

Matrix4 lerpMatrix(const Matrix4& a, const Matrix4& b, float t) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r[i][j] = lerp(a[i][j], b[i][j], t);
    }
  }
  return r;
}

// Rows 0 to 2 follow the rotation switch, row 3 the position switch and column 3 the perspective
// switch. A part switched off is taken from b and not from a.
Matrix4 lerpMatrixParts(const Matrix4& a, const Matrix4& b, float t, bool position, bool rotation, bool perspective) {
  Matrix4 r = b;
  for (int i = 0; i < 4; ++i) {
    const bool rowSelected = (i < 3) ? rotation : position;
    for (int j = 0; j < 3; ++j) {
      if (rowSelected) {
        r[i][j] = lerp(a[i][j], b[i][j], t);
      }
    }
    if (perspective) {
      r[i][3] = lerp(a[i][3], b[i][3], t);
    }
  }
  return r;
}

// Solves for the depth where clip z equals -w, and projectionFar for where it equals w. With
// p[2][2] = -2, p[3][2] = -3, p[2][3] = -1 and p[3][3] = 0, near is 1 and far is 3. The lower
// limit is the first argument of max, so a NaN quotient also yields the limit.
float projectionNear(const Matrix4& p) { return std::max(1e-5f, (p[3][3] + p[3][2]) / (p[2][3] + p[2][2])); }
float projectionFar(const Matrix4& p) { return std::max(1e-4f, (p[3][2] - p[3][3]) / (p[2][2] - p[2][3])); }
float projectionFovY(const Matrix4& p) { return std::max(0.01f, 2.0f * std::atan(-p[2][3] / p[1][1])); }

// Returns the weights of b in x and c in y; a has the remainder, 1 - x - y. For corners (0,0),
// (1,0), (0,1) and point (0.25, 0.5) they are 0.25 and 0.5. Corners on one line make the total
// zero, so the weights are not finite.
Float4 barycentric2D(const Float4& p, const Float4& a, const Float4& b, const Float4& c) {
  auto area = [](const Float4& p0, const Float4& p1, const Float4& p2) {
    return (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  };
  const float total = area(a, b, c);
  return {area(c, a, p) / total, area(a, b, p) / total, 0.0f, 0.0f};
}

Float4 weightedSum(const Float4& a, float u, const Float4& b, float t) {
  return {a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t};
}

Float4 withLength(const Float4& v, float s) {
  const float k = s / length3(v);
  return {v.x * k, v.y * k, v.z * k, v.w * k};
}

// Finds view and projection whose product is m. Since the projection's last column is fixed at 0,
// 0, -1, 0, m's last column is the view's negated z column. The depth terms follow from that, and
// the lengths of m's first two columns give the x and y scales.
ProjectionSplit splitProjection(const Matrix4& m) {
  ProjectionSplit split{identity4(), identity4()};
  Matrix4& view = split.view;
  Matrix4& proj = split.projection;
  proj[2][3] = -1.0f;
  proj[3][3] = 0.0f;
  for (int i = 0; i < 4; ++i) {
    view[i][2] = -m[i][3];
  }
  proj[2][2] = m[0][2] / view[0][2];
  proj[3][2] = m[3][2] - proj[2][2] * view[3][2];
  const float sx = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0] + m[2][0] * m[2][0]);
  const float sy = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1] + m[2][1] * m[2][1]);
  proj[0][0] = sx;
  proj[1][1] = sy;
  for (int i = 0; i < 4; ++i) {
    view[i][0] = m[i][0] / sx;
    view[i][1] = m[i][1] / sy;
  }
  // An unrotated camera has zero in both m[0][2] and view[0][2], and 0 / 0 is NaN. The split then
  // falls back to an identity view with all of m as the projection, whose product is still m.
  if (hasNaN(view) || hasNaN(proj)) {
    return {identity4(), m};
  }
  return split;
}

namespace {

// The perspective part of a normalised matrix with the perspective-free part p: taken
// out of m (whose last column becomes 0, 0, 0, 1) and returned.
Float4 takePerspective(Matrix4& m, const Matrix4& p) {
  if (std::fabs(m[0][3]) < kEpsilon && std::fabs(m[1][3]) < kEpsilon && std::fabs(m[2][3]) < kEpsilon) {
    return {0.0f, 0.0f, 0.0f, 1.0f};
  }
  // Inverse(P) times v taken as a column, so that recompose gives the matrix back.
  const float v[4] = {m[0][3], m[1][3], m[2][3], m[3][3]};
  const Matrix4 inv = inverse(p);
  Float4 perspective;
  for (int i = 0; i < 4; ++i) {
    float sum = 0.0f;
    for (int j = 0; j < 4; ++j) {
      sum += inv[i][j] * v[j];
    }
    perspective[i] = sum;
  }
  m[0][3] = m[1][3] = m[2][3] = 0.0f;
  m[3][3] = 1.0f;
  return perspective;
}

// Scale and skew of the upper 3x3 of m into d, by Gram-Schmidt over its rows; the rows
// are left orthonormal and right-handed (a mirrored basis negates the scale).
void takeScaleAndSkew(const Matrix4& m, DecomposedTransform& d, Float4 (&rows)[3]) {
  // Each skew is first a projection onto an earlier row, then divided by its own row's scale,
  // because recompose scales last. Rows (2,0,0), (1,3,0), (0,0,4) give scales 2, 3, 4 and skew.z
  // 1/3. A zero-length row would divide by zero; decompose rejects such matrices beforehand.
  Float4 r0 = row3(m, 0), r1 = row3(m, 1), r2 = row3(m, 2);
  d.scale.x = length3(r0);
  r0 = combine3(r0, r0, 1.0f / d.scale.x, 0.0f);
  d.skew.z = dot3(r0, r1);
  r1 = combine3(r1, r0, 1.0f, -d.skew.z);
  d.scale.y = length3(r1);
  r1 = combine3(r1, r1, 1.0f / d.scale.y, 0.0f);
  d.skew.z /= d.scale.y;
  d.skew.y = dot3(r0, r2);
  r2 = combine3(r2, r0, 1.0f, -d.skew.y);
  d.skew.x = dot3(r1, r2);
  r2 = combine3(r2, r1, 1.0f, -d.skew.x);
  d.scale.z = length3(r2);
  r2 = combine3(r2, r2, 1.0f / d.scale.z, 0.0f);
  d.skew.y /= d.scale.z;
  d.skew.x /= d.scale.z;
  // Negating three rows flips the handedness, which a quaternion cannot express, and negating the
  // scales with them leaves the product unchanged.
  if (dot3(r0, cross3(r1, r2)) < 0.0f) {
    d.scale = {-d.scale.x, -d.scale.y, -d.scale.z, 0.0f};
    r0 = combine3(r0, r0, -1.0f, 0.0f);
    r1 = combine3(r1, r1, -1.0f, 0.0f);
    r2 = combine3(r2, r2, -1.0f, 0.0f);
  }
  rows[0] = r0;
  rows[1] = r1;
  rows[2] = r2;
}

// The quaternion of a rotation given by its orthonormal rows.
Float4 rotationQuaternion(const Float4 (&rows)[3]) {
  const Float4 &r0 = rows[0], &r1 = rows[1], &r2 = rows[2];
  const float trace = r0.x + r1.y + r2.z;
  Float4 q;
  if (trace > 0.0f) {
    float root = std::sqrt(trace + 1.0f);
    q.w = 0.5f * root;
    root = 0.5f / root;
    q.x = root * (r1.z - r2.y);
    q.y = root * (r2.x - r0.z);
    q.z = root * (r0.y - r1.x);
    return q;
  }
  // With a trace of zero or less, w may be near zero and useless as a divisor, so the largest
  // diagonal element picks the component to solve first. A half turn about x has diagonal 1, -1,
  // -1: root is 2 and q.x is 1.
  static const int next[3] = {1, 2, 0};
  int i = 0;
  if (r1.y > r0.x) {
    i = 1;
  }
  if (r2.z > rows[i][i]) {
    i = 2;
  }
  const int j = next[i];
  const int k = next[j];
  float root = std::sqrt(rows[i][i] - rows[j][j] - rows[k][k] + 1.0f);
  q[i] = 0.5f * root;
  root = 0.5f / root;
  q[j] = root * (rows[i][j] + rows[j][i]);
  q[k] = root * (rows[i][k] + rows[k][i]);
  q.w = root * (rows[j][k] - rows[k][j]);
  return q;
}

}  // namespace

// Every early return gives a default-constructed result; success is set only after all parts are
// extracted. Dividing by the corner element first makes it 1, so recompose returns the input up to
// that factor.
DecomposedTransform decompose(const Matrix4& input) {
  DecomposedTransform d;
  Matrix4 m = input;
  if (std::fabs(m[3][3]) < kEpsilon) {
    return DecomposedTransform{};
  }
  const float w = m[3][3];
  for (auto& row : m) {
    for (float& v : row) {
      v /= w;
    }
  }
  Matrix4 p = m;
  p[0][3] = p[1][3] = p[2][3] = 0.0f;
  p[3][3] = 1.0f;
  // The test is absolute, so small scales count as singular too: a uniform scale of 0.004 has
  // determinant 6.4e-8 and is refused, while 0.005 gives 1.25e-7 and passes.
  if (std::fabs(determinant(p)) < kEpsilon) {
    return DecomposedTransform{};
  }
  d.perspective = takePerspective(m, p);
  d.translation = {m[3][0], m[3][1], m[3][2], 0.0f};
  Float4 rows[3];
  takeScaleAndSkew(m, d, rows);
  d.orientation = rotationQuaternion(rows);
  d.success = 1;
  return d;
}

// Multiplies each part in on the left, from perspective through translation, rotation and skew to
// scale, so a row vector meets scale first and perspective last.
Matrix4 recompose(const DecomposedTransform& d) {
  Matrix4 m = identity4();
  for (int i = 0; i < 4; ++i) {
    m[i][3] = d.perspective[i];
  }
  m = multiply(translationMatrix(d.translation), m);
  const Float4& q = d.orientation;
  Matrix4 r = identity4();
  r[0] = {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y), 0};
  r[1] = {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x), 0};
  r[2] = {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y), 0};
  m = multiply(r, m);
  // z must come last. It mixes row 0 into row 1, and if x ran after it, row 2 would pick up an
  // extra share of row 0 that takeScaleAndSkew never measured.
  const struct {
    float value;
    int row, column;
  } skews[3] = {{d.skew.x, 2, 1}, {d.skew.y, 2, 0}, {d.skew.z, 1, 0}};
  for (const auto& s : skews) {
    if (std::fabs(s.value) > 0.0f) {
      Matrix4 k = identity4();
      k[s.row][s.column] = s.value;
      m = multiply(k, m);
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      m[i][j] *= d.scale[i];
    }
  }
  return m;
}

// Parts not selected keep the values of the second transform. The result is marked successful
// whatever the inputs say, so callers must check both before blending.
DecomposedTransform interpolateDecomposed(const DecomposedTransform& from, const DecomposedTransform& to, float t,
                                          bool translation, bool rotation, bool scale, bool skew, bool perspective,
                                          bool angleWeighted) {
  DecomposedTransform r = to;
  auto lerp3 = [t](const Float4& a, const Float4& b) {
    return Float4{lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t), b.w};
  };
  if (translation) {
    r.translation = lerp3(from.translation, to.translation);
  }
  if (scale) {
    r.scale = lerp3(from.scale, to.scale);
  }
  if (skew) {
    r.skew = lerp3(from.skew, to.skew);
  }
  if (perspective) {
    for (int i = 0; i < 4; ++i) {
      r.perspective[i] = lerp(from.perspective[i], to.perspective[i], t);
    }
  }
  if (rotation) {
    const Float4 q0 = from.orientation;
    Float4 q1 = to.orientation;
    float dot = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    // A quaternion and its negation are the same rotation; flipping the sign blends along the
    // shorter way.
    if (dot <= 0.0f) {
      q1 = {-q1.x, -q1.y, -q1.z, -q1.w};
      dot = -dot;
    }
    float k = t;
    // Replaces t by sin(t * theta) / sin(theta). The clamp matters because acos4 returns NaN for
    // rounding slightly above 1, and equal orientations have a zero sine and keep plain t.
    if (angleWeighted) {
      const float c = std::clamp(dot, -1.0f, 1.0f);
      const float theta = acos4({c, c, c, c}).x;
      const float sinTheta = sin4({theta, theta, theta, theta}).x;
      if (sinTheta != 0.0f) {
        const float st = t * theta;
        k = sin4({st, st, st, st}).x / sinTheta;
      }
    }
    Float4 q;
    for (int i = 0; i < 4; ++i) {
      q[i] = q0[i] + (q1[i] - q0[i]) * k;
    }
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    for (int i = 0; i < 4; ++i) {
      q[i] /= len;
    }
    r.orientation = q;
  }
  r.success = 1;
  return r;
}

// Approximates the arc cosine of the magnitude as sqrt(1 - c) times a polynomial, exact zero at 1,
// and mirrors negative inputs as pi minus that. Magnitudes above 1 give a fixed NaN bit pattern.
Float4 acos4(const Float4& v) {
  Float4 r;
  for (int i = 0; i < 4; ++i) {
    const float c = std::fabs(v[i]);
    if (c > 1.0f) {
      const uint32_t bits = 0x7FFFFFFFu;
      std::memcpy(&r[i], &bits, sizeof(bits));
      continue;
    }
    const float poly =
        ((((-0.0043601f * c + 0.019467467f) * c - 0.045130268f) * c + 0.08797309f) * c - 0.21453293f) * c + 1.5707964f;
    const float root = std::sqrt(1.0f - c) * poly;
    r[i] = v[i] >= 0.0f ? root : 3.14159265f - root;
  }
  return r;
}

Float4 sin4(const Float4& v) {
  constexpr float kTwoPi = 6.28318531f;
  constexpr float kPi = 3.14159265f;
  constexpr float kHalfPi = 1.57079633f;
  Float4 r;
  for (int i = 0; i < 4; ++i) {
    const float turns = v[i] / kTwoPi;
    const float n = std::trunc(turns);
    const float f = turns - n;
    // Removes whole turns, then one more when the remainder passes half a turn, leaving x within
    // about pi of zero: 5 becomes -1.283. The factor just under 2 leaves exactly half a turn
    // alone.
    float x = v[i] - kTwoPi * (n + std::trunc(f * 1.9999999f));
    // Folds x into a quarter turn either side of zero, where the polynomial holds, without
    // changing its sine: 2 becomes 1.1416.
    if (x < -kHalfPi) {
      x = -kPi - x;
    } else if (x > kHalfPi) {
      x = kPi - x;
    }
    const float x2 = x * x;
    r[i] = x * (1.0f + x2 * (-0.16665578f + x2 * (0.0083109382f - 0.00018447748f * x2)));
  }
  return r;
}

// Advances the caller's state, relying on unsigned wraparound, and returns its low 24 bits as a
// fraction. A float holds 24 bits exactly, so the result stays below 1. State 0 gives about
// 0.4334.
float nextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<float>(state & 0xFFFFFF) * (1.0f / 16777216.0f);
}

}  // namespace Vyre
