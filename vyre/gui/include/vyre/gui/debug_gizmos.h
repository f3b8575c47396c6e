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

}  // namespace Vyre
