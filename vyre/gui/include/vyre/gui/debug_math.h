// The debug-draw kit's maths: vectors, 3x3 and 4x4 matrices stored column by column
// (column vectors multiplied on the right), rays, lines, segments, spheres, planes and
// capsules, packed colours, and the intersection and nearest-point tests of the gizmos.
#pragma once

#include <cstdint>

namespace Vyre {

// Red in bits 31-24, green 23-16, blue 15-8, alpha 7-0.
using PackedColor = uint32_t;

constexpr float kDebugEpsilon = 1.1920929e-7f;
constexpr float kDebugTwoPi = 6.2831855f;
constexpr float kDebugHalfPi = 1.5707964f;
constexpr float kDebugPi = 3.1415927f;

struct DebugVec2 {
  float x, y;
};

struct DebugVec3 {
  float x, y, z;
  float* data() { return &x; }
  const float* data() const { return &x; }
};

struct DebugVec4 {
  float x, y, z, w;
  DebugVec3 xyz() const { return {x, y, z}; }
  float* data() { return &x; }
  const float* data() const { return &x; }
};

inline DebugVec3 operator+(DebugVec3 a, DebugVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline DebugVec3 operator-(DebugVec3 a, DebugVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline DebugVec3 operator-(DebugVec3 a) { return {-a.x, -a.y, -a.z}; }
inline DebugVec3 operator*(DebugVec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline DebugVec3 operator*(float s, DebugVec3 a) { return a * s; }
inline DebugVec3 operator/(DebugVec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline float dot(DebugVec3 a, DebugVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float dot(DebugVec4 a, DebugVec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline DebugVec3 cross(DebugVec3 a, DebugVec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float length(DebugVec3 v);
float length(DebugVec4 v);
inline float lengthSquared(DebugVec3 v) { return dot(v, v); }
inline DebugVec3 normalized(DebugVec3 v) { return v / length(v); }

struct DebugMat4;

// Column by column: element (row i, column j) at j * 3 + i.
struct DebugMat3 {
  float m[9];

  static DebugMat3 diagonal(float s);
  static DebugMat3 fromColumns(DebugVec3 x, DebugVec3 y, DebugVec3 z);
  // Nine floats given row by row.
  static DebugMat3 fromRows(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                            float m22);
  // The upper-left 3x3.
  static DebugMat3 fromMat4(const DebugMat4& matrix);

  float& at(int row, int column) { return m[column * 3 + row]; }
  float at(int row, int column) const { return m[column * 3 + row]; }
  float* data() { return m; }
  const float* data() const { return m; }
};

// Column by column: element (row i, column j) at j * 4 + i; translation in 12, 13, 14.
struct DebugMat4 {
  float m[16];

  static DebugMat4 diagonal(float s);
  static DebugMat4 identity() { return diagonal(1.0f); }
  static DebugMat4 fromMat3(const DebugMat3& matrix);
  // Columns 0 to 2: the rotation's columns scaled by s.x, s.y, s.z; column 3: (t, 1).
  static DebugMat4 fromTranslationRotationScale(DebugVec3 t, const DebugMat3& rotation, DebugVec3 s);
  // Sixteen floats given row by row.
  static DebugMat4 fromRows(const float (&rows)[16]);

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  float* data() { return m; }
  const float* data() const { return m; }
};

// A * B: B acts first.
DebugMat3 operator*(const DebugMat3& a, const DebugMat3& b);
DebugMat4 operator*(const DebugMat4& a, const DebugMat4& b);
DebugVec3 operator*(const DebugMat3& a, DebugVec3 v);
DebugVec4 operator*(const DebugMat4& a, DebugVec4 v);
// The point p with w = 1, translation included.
DebugVec3 transformPoint(const DebugMat4& a, DebugVec3 p);

DebugMat3 scalingMatrix(DebugVec3 s);
DebugMat4 translatingMatrix(DebugVec3 t);
// The adjugate over the determinant; a singular matrix gives non-finite elements.
DebugMat4 inverted(const DebugMat4& a);
DebugMat3 transposed(const DebugMat3& a);
DebugMat4 transposed(const DebugMat4& a);
DebugVec3 columnAt(const DebugMat3& a, int index);
DebugVec3 rowAt(const DebugMat3& a, int index);
DebugVec4 columnAt(const DebugMat4& a, int index);
DebugVec4 rowAt(const DebugMat4& a, int index);
void replaceColumn(DebugMat3& a, int index, DebugVec3 v);
void replaceRow(DebugMat3& a, int index, DebugVec3 v);
void replaceColumn(DebugMat4& a, int index, DebugVec4 v);
void replaceRow(DebugMat4& a, int index, DebugVec4 v);
DebugVec3 extractTranslation(const DebugMat4& a);
void replaceTranslation(DebugMat4& a, DebugVec3 t);
// The upper-left 3x3 with each column divided by its length.
DebugMat3 extractRotation(const DebugMat4& a);
DebugVec3 extractScale(const DebugMat3& a);
// The lengths of the first three columns, all four elements of each counted.
DebugVec3 extractScale(const DebugMat4& a);
void replaceRotation(DebugMat4& a, const DebugMat3& rotation);
void replaceScale(DebugMat3& a, DebugVec3 s);
void replaceScale(DebugMat4& a, DebugVec3 s);
// Right-handed: a positive angle turns counter-clockwise seen from the axis' tip.
DebugMat3 rotationAboutAxis(DebugVec3 axis, float angle);
// R = Rz * Ry * Rx: the rotation about X acts first.
DebugMat3 rotationFromEuler(DebugVec3 angles);
DebugVec3 eulerFromRotation(const DebugMat3& rotation);
// Columns X = v x axis, Y = v (up made perpendicular to the axis), Z = axis.
DebugMat4 orientAlongAxis(DebugVec3 axis, DebugVec3 up);
// orientAlongAxis of the unit direction from `from` to `to`, with `from` as translation.
DebugMat4 orientFromTo(DebugVec3 from, DebugVec3 to, DebugVec3 up);

// Channels from 0 to 1, each times 255 truncated.
PackedColor packColor(float r, float g, float b, float a);
inline PackedColor packColor(DebugVec4 c) { return packColor(c.x, c.y, c.z, c.w); }
inline PackedColor packColor(DebugVec3 rgb, float alpha) { return packColor(rgb.x, rgb.y, rgb.z, alpha); }
DebugVec4 unpackColor(PackedColor color);

// Rays, lines and segments: two vectors each; directions of unit length.
struct DebugRay {
  DebugVec3 origin, direction;
};
struct DebugLine {
  DebugVec3 origin, direction;
};
struct DebugSegment {
  DebugVec3 start, end;
};
struct DebugSphere {
  DebugVec3 centre;
  float radius;
};
// The points p with normal . p = offset.
struct DebugPlane {
  DebugVec3 normal;
  float offset;
  static DebugPlane throughPoint(DebugVec3 normal, DebugVec3 point) { return {normal, dot(normal, point)}; }
};
struct DebugCapsule {
  DebugVec3 start, end;
  float radius;
};

bool rayHitsPlane(const DebugRay& ray, const DebugPlane& plane, float& distance);
// True when the ray runs against the plane's normal.
bool rayHitsPlane(const DebugRay& ray, const DebugPlane& plane);
bool rayHitsSphere(const DebugRay& ray, const DebugSphere& sphere);
bool rayHitsSphere(const DebugRay& ray, const DebugSphere& sphere, float& entry, float& exit);
bool rayHitsCapsule(const DebugRay& ray, const DebugCapsule& capsule);
// Both distances are set to 0.
bool rayHitsCapsule(const DebugRay& ray, const DebugCapsule& capsule, float& entry, float& exit);
// The point of the segment nearest the ray, and the ray parameter of the nearest point.
DebugVec3 raySegmentNearest(const DebugRay& ray, const DebugSegment& segment, float& rayParameter);
float raySegmentDistanceSquared(const DebugRay& ray, const DebugSegment& segment);
void lineLineParameters(const DebugLine& a, const DebugLine& b, float& tA, float& tB);
// As lineLineParameters, with tRay raised to 0 when negative.
void rayLineParameters(const DebugRay& ray, const DebugLine& line, float& tRay, float& tLine);

}  // namespace Vyre
