/*
 * Supplies the vector, matrix, colour and ray arithmetic used by debug drawing. Matrices are
 * stored column by column and multiply column vectors, so in a * b it is b that acts first, and a
 * 4x4 matrix keeps its translation in elements 12 to 14. Brace lists in this code therefore spell
 * out columns, while the fromRows functions take elements in reading order and rearrange them. The
 * ray and line queries expect unit directions, so that their parameters are distances; the capsule
 * test and the segment distance both rest on raySegmentNearest.
 */
#include <algorithm>
#include <cmath>

#include "vyre/gui/debug_math.h"

namespace Vyre {

float length(DebugVec3 v) { return std::sqrt(dot(v, v)); }
float length(DebugVec4 v) { return std::sqrt(dot(v, v)); }

DebugMat3 DebugMat3::diagonal(float s) { return {{s, 0, 0, 0, s, 0, 0, 0, s}}; }

DebugMat3 DebugMat3::fromColumns(DebugVec3 x, DebugVec3 y, DebugVec3 z) {
  return {{x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z}};
}

// Arguments come in reading order and are stored by column, so m01 ends up in m[3].
DebugMat3 DebugMat3::fromRows(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                              float m22) {
  return {{m00, m10, m20, m01, m11, m21, m02, m12, m22}};
}

// Elements 3, 7 and 11 are the fourth row and are left out, as is the whole fourth column with the
// translation.
DebugMat3 DebugMat3::fromMat4(const DebugMat4& a) {
  return {{a.m[0], a.m[1], a.m[2], a.m[4], a.m[5], a.m[6], a.m[8], a.m[9], a.m[10]}};
}

DebugMat4 DebugMat4::diagonal(float s) { return {{s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, 0, 0, 0, s}}; }

DebugMat4 DebugMat4::fromMat3(const DebugMat3& a) {
  return {{a.m[0], a.m[1], a.m[2], 0, a.m[3], a.m[4], a.m[5], 0, a.m[6], a.m[7], a.m[8], 0, 0, 0, 0, 1}};
}

// Equals translation * rotation * scale: scaling the columns of r by s makes the scale act first,
// along the local axes.
DebugMat4 DebugMat4::fromTranslationRotationScale(DebugVec3 t, const DebugMat3& r, DebugVec3 s) {
  return {{r.m[0] * s.x, r.m[1] * s.x, r.m[2] * s.x, 0, r.m[3] * s.y, r.m[4] * s.y, r.m[5] * s.y, 0, r.m[6] * s.z,
           r.m[7] * s.z, r.m[8] * s.z, 0, t.x, t.y, t.z, 1}};
}

DebugMat4 DebugMat4::fromRows(const float (&rows)[16]) {
  DebugMat4 result;
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 4; column++) {
      result.at(row, column) = rows[row * 4 + column];
    }
  }
  return result;
}

DebugMat3 operator*(const DebugMat3& a, const DebugMat3& b) {
  DebugMat3 result;
  for (int row = 0; row < 3; row++) {
    for (int column = 0; column < 3; column++) {
      float sum = 0;
      for (int k = 0; k < 3; k++) {
        sum += a.at(row, k) * b.at(k, column);
      }
      result.at(row, column) = sum;
    }
  }
  return result;
}

DebugMat4 operator*(const DebugMat4& a, const DebugMat4& b) {
  DebugMat4 result;
  for (int row = 0; row < 4; row++) {
    for (int column = 0; column < 4; column++) {
      float sum = 0;
      for (int k = 0; k < 4; k++) {
        sum += a.at(row, k) * b.at(k, column);
      }
      result.at(row, column) = sum;
    }
  }
  return result;
}

DebugVec3 operator*(const DebugMat3& a, DebugVec3 v) {
  return {a.m[0] * v.x + a.m[3] * v.y + a.m[6] * v.z, a.m[1] * v.x + a.m[4] * v.y + a.m[7] * v.z,
          a.m[2] * v.x + a.m[5] * v.y + a.m[8] * v.z};
}

DebugVec4 operator*(const DebugMat4& a, DebugVec4 v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Takes p with w = 1 and ignores the fourth row, without a perspective divide, so it suits affine
// matrices; a projection needs the DebugVec4 product.
DebugVec3 transformPoint(const DebugMat4& a, DebugVec3 p) {
  return {a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12], a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13],
          a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]};
}

DebugMat3 scalingMatrix(DebugVec3 s) { return {{s.x, 0, 0, 0, s.y, 0, 0, 0, s.z}}; }

DebugMat4 translatingMatrix(DebugVec3 t) {
  DebugMat4 result = DebugMat4::identity();
  replaceTranslation(result, t);
  return result;
}

// Fills r with the transposed cofactors and then divides by the determinant, so the matrix must
// not be singular. For a diagonal of 2, each diagonal cofactor is 8 and the determinant 16, which
// gives 0.5.
DebugMat4 inverted(const DebugMat4& a) {
  const float* m = a.m;
  DebugMat4 r;
  float* inv = r.m;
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
  // Row 0 of the transposed cofactors times column 0 of the input is the determinant, so no
  // further products are needed. It must be taken before the loop scales those elements.
  const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  for (float& element : r.m) {
    element /= determinant;
  }
  return r;
}

DebugMat3 transposed(const DebugMat3& a) {
  DebugMat3 r;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      r.at(i, j) = a.at(j, i);
    }
  }
  return r;
}

DebugMat4 transposed(const DebugMat4& a) {
  DebugMat4 r;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      r.at(i, j) = a.at(j, i);
    }
  }
  return r;
}

DebugVec3 columnAt(const DebugMat3& a, int i) { return {a.at(0, i), a.at(1, i), a.at(2, i)}; }
DebugVec3 rowAt(const DebugMat3& a, int i) { return {a.at(i, 0), a.at(i, 1), a.at(i, 2)}; }
DebugVec4 columnAt(const DebugMat4& a, int i) { return {a.at(0, i), a.at(1, i), a.at(2, i), a.at(3, i)}; }
DebugVec4 rowAt(const DebugMat4& a, int i) { return {a.at(i, 0), a.at(i, 1), a.at(i, 2), a.at(i, 3)}; }

void replaceColumn(DebugMat3& a, int i, DebugVec3 v) {
  for (int k = 0; k < 3; k++) {
    a.at(k, i) = v.data()[k];
  }
}
void replaceRow(DebugMat3& a, int i, DebugVec3 v) {
  for (int k = 0; k < 3; k++) {
    a.at(i, k) = v.data()[k];
  }
}
void replaceColumn(DebugMat4& a, int i, DebugVec4 v) {
  for (int k = 0; k < 4; k++) {
    a.at(k, i) = v.data()[k];
  }
}
void replaceRow(DebugMat4& a, int i, DebugVec4 v) {
  for (int k = 0; k < 4; k++) {
    a.at(i, k) = v.data()[k];
  }
}

DebugVec3 extractTranslation(const DebugMat4& a) { return {a.m[12], a.m[13], a.m[14]}; }
void replaceTranslation(DebugMat4& a, DebugVec3 t) {
  a.m[12] = t.x;
  a.m[13] = t.y;
  a.m[14] = t.z;
}

// Dividing each column by its length removes the scale, so no column may be zero. A mirrored axis
// stays mirrored and shear is not removed.
DebugMat3 extractRotation(const DebugMat4& a) {
  DebugMat3 r = DebugMat3::fromMat4(a);
  for (int i = 0; i < 3; i++) {
    replaceColumn(r, i, normalized(columnAt(r, i)));
  }
  return r;
}

// Lengths carry no sign: a scale of -2 comes back as 2, and the flip stays in the result of
// extractRotation.
DebugVec3 extractScale(const DebugMat3& a) {
  return {length(columnAt(a, 0)), length(columnAt(a, 1)), length(columnAt(a, 2))};
}

// The lengths include the fourth row, which has to be zero in the first three columns for the
// result to be the plain scale.
DebugVec3 extractScale(const DebugMat4& a) {
  return {length(columnAt(a, 0)), length(columnAt(a, 1)), length(columnAt(a, 2))};
}

void replaceRotation(DebugMat4& a, const DebugMat3& rotation) {
  // Read before the loop, which overwrites the columns that it is measured from. The translation
  // column is left alone.
  const DebugVec3 scale = extractScale(a);
  for (int i = 0; i < 3; i++) {
    const DebugVec3 column = columnAt(rotation, i) * scale.data()[i];
    replaceColumn(a, i, {column.x, column.y, column.z, 0});
  }
}

// Each column keeps its direction and gets the new length, so the old columns must not be zero.
// The new scale replaces the old one and is not multiplied onto it.
void replaceScale(DebugMat3& a, DebugVec3 s) {
  for (int i = 0; i < 3; i++) {
    replaceColumn(a, i, normalized(columnAt(a, i)) * s.data()[i]);
  }
}

void replaceScale(DebugMat4& a, DebugVec3 s) {
  for (int i = 0; i < 3; i++) {
    const DebugVec4 column = columnAt(a, i);
    // A column of length 2 with a wanted scale of 3 is multiplied by 1.5.
    const float factor = s.data()[i] / length(column);
    replaceColumn(a, i, {column.x * factor, column.y * factor, column.z * factor, column.w * factor});
  }
}

// Axis-angle formula for a unit axis and an angle in radians, counter-clockwise when the axis
// points at the viewer in a right-handed frame. About {0, 0, 1} by 90 degrees the first two rows
// become 0 -1 0 and 1 0 0, which takes X to Y.
DebugMat3 rotationAboutAxis(DebugVec3 axis, float angle) {
  const float x = axis.x, y = axis.y, z = axis.z;
  const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  return DebugMat3::fromRows((1 - x * x) * c + x * x, x * y * t - z * s, x * z * t + y * s,  //
                             x * y * t + z * s, (1 - y * y) * c + y * y, y * z * t - x * s,  //
                             x * z * t - y * s, y * z * t + x * s, (1 - z * z) * c + z * z);
}

// The product Rz * Ry * Rx, so the turn about X acts first and the one about Z last.
// eulerFromRotation undoes this order, and the two must change together.
DebugMat3 rotationFromEuler(DebugVec3 angles) {
  const float cx = std::cos(angles.x), sx = std::sin(angles.x);
  const float cy = std::cos(angles.y), sy = std::sin(angles.y);
  const float cz = std::cos(angles.z), sz = std::sin(angles.z);
  return DebugMat3::fromRows(cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz,  //
                             cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz,  //
                             -sy, sx * cy, cx * cy);
}

// Element (2, 0) is -sin(y), which gives y between -90 and 90 degrees; cos(y) is then positive, so
// multiplying by k does not change the quadrant that atan2 finds.
DebugVec3 eulerFromRotation(const DebugMat3& r) {
  const float r20 = r.at(2, 0);
  if (std::fabs(r20) < 1) {
    const float y = -std::asin(r20);
    const float k = 1 / std::cos(y);
    return {std::atan2(k * r.at(2, 1), k * r.at(2, 2)), y, std::atan2(k * r.at(1, 0), k * r.at(0, 0))};
  }
  // At y = -90 degrees the turns about X and Z share one axis and only their combination can be
  // known. z is set to 0 and x takes all of it; the last return does the same for +90. Comparing
  // with >= also keeps values rounded past 1 away from asin.
  if (r20 >= 1) {
    return {std::atan2(-r.at(0, 1), -r.at(0, 2)), -kDebugHalfPi, 0};
  }
  return {std::atan2(r.at(0, 1), r.at(0, 2)), kDebugHalfPi, 0};
}

// Builds a right-handed frame with Z along a, which must have unit length, and Y as near to up as
// possible. If up is parallel to a, the X axis stands in for it, and Z if a lies along X too. For
// a and up both {0, 1, 0}, Y becomes {1, 0, 0} and X becomes {0, 0, 1}.
DebugMat4 orientAlongAxis(DebugVec3 a, DebugVec3 up) {
  DebugVec3 v = up - a * dot(a, up);
  if (length(v) < kDebugEpsilon) {
    v = DebugVec3{1, 0, 0} - a * a.x;
    if (length(v) < kDebugEpsilon) {
      v = DebugVec3{0, 0, 1} - a * a.z;
    }
  }
  v = normalized(v);
  const DebugVec3 x = cross(v, a);
  return {{x.x, x.y, x.z, 0, v.x, v.y, v.z, 0, a.x, a.y, a.z, 0, 0, 0, 0, 1}};
}

// The local origin lands on from, not between the points. They must differ, as their difference is
// normalized.
DebugMat4 orientFromTo(DebugVec3 from, DebugVec3 to, DebugVec3 up) {
  DebugMat4 result = orientAlongAxis(normalized(to - from), up);
  replaceTranslation(result, from);
  return result;
}

// Red takes the top byte and alpha the lowest. Fractions are cut off, not rounded: 0.5 gives 127.
// Channels must lie in 0 to 1, since nothing masks a larger value out of the neighbouring byte.
PackedColor packColor(float r, float g, float b, float a) {
  return (uint32_t(r * 255.0f) << 24) | (uint32_t(g * 255.0f) << 16) | (uint32_t(b * 255.0f) << 8) |
         uint32_t(a * 255.0f);
}

DebugVec4 unpackColor(PackedColor color) {
  return {float((color >> 24) & 0xFF) / 255.0f, float((color >> 16) & 0xFF) / 255.0f,
          float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f};
}

// The plane holds the points with dot(p, normal) == offset, for a unit normal. With normal {0, 1,
// 0}, offset 2, an origin at y = 5 and a ray straight down, distance is (2 - 5) / -1 = 3. It is
// written on a miss too, and is negative when the plane lies behind the origin.
bool rayHitsPlane(const DebugRay& ray, const DebugPlane& plane, float& distance) {
  distance = dot(plane.normal * plane.offset - ray.origin, plane.normal) / dot(ray.direction, plane.normal);
  return distance >= 0;
}

bool rayHitsPlane(const DebugRay& ray, const DebugPlane& plane) { return dot(ray.direction, plane.normal) <= 0; }

bool rayHitsSphere(const DebugRay& ray, const DebugSphere& sphere) {
  const DebugVec3 w = sphere.centre - ray.origin;
  const float b = dot(w, ray.direction);
  const float radius2 = sphere.radius * sphere.radius;
  const float ww = dot(w, w);
  // With the centre behind, the ray can hit only if it starts inside the sphere. Without this
  // check the last line would treat the ray as a full line and count spheres behind it.
  if (b < 0 && radius2 < ww) {
    return false;
  }
  return radius2 >= ww - b * b;
}

bool rayHitsSphere(const DebugRay& ray, const DebugSphere& sphere, float& entry, float& exit) {
  const DebugVec3 w = sphere.centre - ray.origin;
  const float b = dot(w, ray.direction);
  if (b < 0) {
    return false;
  }
  // q is the squared distance from the centre to the ray's line, and h below is half the chord. A
  // centre 10 ahead and 3 to the side with radius 5 gives q = 9 and h = 4, so entry 6 and exit 14.
  // entry is held at 0 when the origin is inside.
  const float q = dot(w, w) - b * b;
  const float radius2 = sphere.radius * sphere.radius;
  if (q > radius2) {
    return false;
  }
  const float h = std::sqrt(radius2 - q);
  entry = std::max(0.0f, b - h);
  exit = b + h;
  return true;
}

bool rayHitsCapsule(const DebugRay& ray, const DebugCapsule& capsule) {
  float t;
  const DebugVec3 nearest = raySegmentNearest(ray, {capsule.start, capsule.end}, t);
  // Compares the gap between the ray and the capsule's axis with the radius. The test is strict,
  // so a ray that just touches is a miss, unlike in rayHitsSphere.
  return capsule.radius * capsule.radius > lengthSquared(ray.origin + ray.direction * t - nearest);
}

bool rayHitsCapsule(const DebugRay& ray, const DebugCapsule& capsule, float& entry, float& exit) {
  entry = 0;
  exit = 0;
  return rayHitsCapsule(ray, capsule);
}

// Returns the point on the segment and puts the matching ray distance in rayParameter. It solves
// for both parameters on unbounded lines, then clamps the segment's to 0..1 and the ray's to 0 or
// more. For a ray from the origin along X and a segment from {4, 1, 0} to {4, 3, 0}, sn is -2, so
// the start is taken and rayParameter is 4.
DebugVec3 raySegmentNearest(const DebugRay& ray, const DebugSegment& segment, float& rayParameter) {
  // Worked in double: for a segment nearly parallel to the ray the denominator is the
  // difference of two nearly equal products, which 32-bit floats leave as rounding alone.
  // dd is 1 for a unit direction; it is kept so that a direction a rounding away from unit
  // length gives the same answer.
  const DebugVec3 e = segment.end - segment.start;
  const DebugVec3 w = segment.start - ray.origin;
  auto dot64 = [](DebugVec3 a, DebugVec3 b) { return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z; };
  const DebugVec3 d = ray.direction;
  const double dd = dot64(d, d), ee = dot64(e, e), de = dot64(d, e), we = dot64(w, e), dw = dot64(d, w);
  const double den = ee * dd - de * de;
  double rn, rd, sn, sd;
  // The limit scales with ee * dd, so what counts as parallel depends on the angle and not on the
  // segment's length. The segment's start is then used, as no single pair of points is nearest.
  if (den < double(kDebugEpsilon) * ee * dd) {
    rn = dw;
    rd = dd;
    sn = 0;
    sd = 1;
  } else {
    sn = dw * de - we * dd;
    sd = den;
    // Once the segment parameter is clamped to an end, the ray parameter has to be solved again
    // for that end: (dw + u * de) / dd with u = 0 here and u = 1 in the next branch.
    if (sn < 0) {
      sn = 0;
      rn = dw;
      rd = dd;
    } else if (sn > den) {
      sn = den;
      rn = dw + de;
      rd = dd;
    } else {
      rn = dw * ee - we * de;
      rd = den;
    }
  }
  double u;
  if (rn < 0) {
    // The ray's nearest point is its origin: the segment's point nearest the origin.
    rayParameter = 0;
    u = ee > 0 ? std::clamp(-we / ee, 0.0, 1.0) : 0.0;
  } else {
    rayParameter = float(rn / rd);
    u = sn / sd;
  }
  return segment.start + e * float(u);
}

float raySegmentDistanceSquared(const DebugRay& ray, const DebugSegment& segment) {
  float t;
  const DebugVec3 nearest = raySegmentNearest(ray, segment, t);
  return lengthSquared(ray.origin + ray.direction * t - nearest);
}

// Finds the parameters of the closest points on two lines with unit directions. For a through the
// origin along X and b through {3, -2, 1} along Y, bw = 2 and e = -3, so tA = 3 and tB = 2: the
// points {3, 0, 0} and {3, 0, 1}.
void lineLineParameters(const DebugLine& a, const DebugLine& b, float& tA, float& tB) {
  const float k = dot(a.direction, b.direction);
  const float den = 1 - k * k;
  const DebugVec3 w = a.origin - b.origin;
  const float bw = dot(b.direction, w);
  // Nearly parallel lines have no single closest pair, and den would be close to zero. a's origin
  // is used, with its projection onto b.
  if (den < kDebugEpsilon) {
    tA = 0;
    tB = bw;
    return;
  }
  const float e = dot(a.direction, w);
  tA = (bw * k - e) / den;
  tB = (bw - e * k) / den;
}

void rayLineParameters(const DebugRay& ray, const DebugLine& line, float& tRay, float& tLine) {
  lineLineParameters({ray.origin, ray.direction}, line, tRay, tLine);
  if (tRay < 0) {
    tRay = 0;
  }
}

}  // namespace Vyre
