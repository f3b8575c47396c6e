// Ready-made debug-draw shapes and the transforms of the matrix in force, all on the
// current context. Shapes use the colour, size, matrix, layer and sorting flag in force;
// a negative detail is chosen from the shape's size on screen.
#pragma once

#include "vyre/gui/debug_draw.h"

namespace Vyre {

void drawDot(DebugVec3 position, float size, PackedColor color);
void drawSegment(DebugVec3 start, DebugVec3 end, float size, PackedColor color);
// Unit segments along X, Y and Z in red, green and blue.
void drawAxisTriad();
void drawQuadOutline(DebugVec3 a, DebugVec3 b, DebugVec3 c, DebugVec3 d);
void drawQuadOutline(DebugVec3 origin, DebugVec3 normal, DebugVec2 halfSize);
void drawQuadSolid(DebugVec3 a, DebugVec3 b, DebugVec3 c, DebugVec3 d);
void drawQuadSolid(DebugVec3 origin, DebugVec3 normal, DebugVec2 halfSize);
void drawBoxOutline(DebugVec3 minimum, DebugVec3 maximum);
// Always depth-sorted, whatever sorting flag is in force.
void drawBoxSolid(DebugVec3 minimum, DebugVec3 maximum);
void drawCircleOutline(DebugVec3 origin, DebugVec3 normal, float radius, int32_t detail = -1);
void drawCircleSolid(DebugVec3 origin, DebugVec3 normal, float radius, int32_t detail = -1);
void drawSphereOutline(DebugVec3 origin, float radius, int32_t detail = -1);
void drawSphereSolid(DebugVec3 origin, float radius, int32_t detail = -1);
void drawConeOutline(DebugVec3 origin, DebugVec3 normal, float height, float radius, int32_t detail = -1);
void drawConeSolid(DebugVec3 origin, DebugVec3 normal, float height, float radius, int32_t detail = -1);
void drawCylinderOutline(DebugVec3 start, DebugVec3 end, float radius, int32_t detail = -1);
void drawCapsuleOutline(DebugVec3 start, DebugVec3 end, float radius, int32_t detail = -1);
void drawPrismOutline(DebugVec3 start, DebugVec3 end, float radius, int32_t sides);
// A negative head length or thickness is chosen from the arrow and the size in force.
void drawArrowLine(DebugVec3 start, DebugVec3 end, float headLength = -1, float headThickness = -1);

// Each multiplies the top of the matrix stack on the right (the new matrix acts first).
void multiplyTransform(const DebugMat4& matrix);
void multiplyTransform(const DebugMat3& matrix);
void rotateTransform(DebugVec3 unitAxis, float angle);
void scaleTransform(float x, float y, float z);
void translateTransform(DebugVec3 offset);
void translateTransform(float x, float y, float z);

}  // namespace Vyre
