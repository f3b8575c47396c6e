// Gizmos of the debug-draw kit: handles drawn around an object in the current context,
// tested against the pointer ray of the frame's input and dragged with the Select key.
// A gizmo is one call per frame and answers true in each frame in which it changed the
// value it was given.
#pragma once

#include "vyre/gui/debug_draw.h"

namespace Vyre {

constexpr PackedColor kGizmoGold = 0xFFD700FFu;

// Three axis arrows, three plane squares and a centre handle that moves in the plane
// facing the viewer. In local mode the axes are those of the matrix in force (the caller
// pushes the object's transform first).
bool translationGizmo(DebugId id, DebugVec3* position, bool local);

// Three rings about the axes and a view ring, centred at the translation of the matrix in
// force; in local mode the rings turn about the columns of that matrix.
bool rotationGizmo(DebugId id, DebugMat3* rotation, bool local);

// Three axis handles along the columns of the matrix in force and a uniform centre handle.
bool scaleGizmo(DebugId id, DebugVec3* scale);

// The gizmo of the context's gizmoKind on the values given (any may be null: that
// gizmo then draws nothing and answers false), or on one transform.
bool gizmo(DebugId id, DebugVec3* position, DebugMat3* rotation, DebugVec3* scale);
bool gizmoMatrix(DebugId id, DebugMat4* transform);

}  // namespace Vyre
