#pragma once

// A room for tests, laid out from typed descriptions as the room loader reads it: the
// room's code overlay holds its setup record, its entry list and its scripts in
// bytecode; the asset archive holds its shape (the header the loader copies, then the
// model tree), its collision and its area's textures. The layouts are written here from
// the game's descriptions, apart from the code that reads them.
//
// A description that does not fit its layout (an index past its table, an overlay
// larger than its range) throws std::invalid_argument naming it.

#include <cstdint>
#include <span>
#include <vector>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing {

// One script command: its opcode and argument words.
struct ScriptCommand {
  uint32_t opcode;
  std::vector<int32_t> arguments;
};
// Commands as the interpreter reads them: the opcode word, the argument count, the
// arguments, one command after the other.
Bytes script_bytecode(std::span<const ScriptCommand> commands);

// One way into the room: where the player starts and the way it faces (degrees).
struct RoomEntryPoint {
  float x = 0, y = 0, z = 0, facing = 0;
};

// The room's code overlay, loaded at `address`: the 64-byte setup record at its start,
// the entry list behind it, then the main script.
struct RoomOverlay {
  addr_t address = 0x80240000;
  std::vector<RoomEntryPoint> entries;
  std::vector<ScriptCommand> main_script;
  addr_t background = 0;  // a background descriptor, 0: the default layout
};
inline constexpr uint32_t kRoomSetupRecordSize = 0x40;
Bytes room_overlay(const RoomOverlay& overlay);
// Where the overlay's main script starts.
addr_t room_main_script(const RoomOverlay& overlay);

// The room's collision: one collider set of triangles over whole-unit vertices, each
// collider with its own box. The asset: an 8-byte header (the collider section's offset,
// the zone section's, 0 for none), the section header (collider count and offset,
// vertex count and offset, box-word count and offset), the 12-byte colliders (box index
// in words, next sibling, first child, triangle count, triangle words' offset), the
// 6-byte vertices, the triangle words (three 10-bit vertex indices, bit 30 one-sided)
// and the boxes (minimum and maximum x, y, z, then the flags word).
struct CollisionTriangle {
  uint16_t a, b, c;
  bool one_sided = false;
};
struct CollisionCollider {
  std::vector<CollisionTriangle> triangles;
  uint32_t flags = 0;  // the box's flags word
  int16_t next_sibling = -1, first_child = -1;
};
struct CollisionVertex {
  int16_t x, y, z;
};
struct CollisionDescription {
  std::vector<CollisionVertex> vertices;
  std::vector<CollisionCollider> colliders;
};
Bytes collision_asset(const CollisionDescription& collision);

}  // namespace guest::testing
