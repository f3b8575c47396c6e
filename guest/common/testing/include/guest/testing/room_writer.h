#pragma once

// A room's code overlay for tests, laid out from a typed description as the room loader
// reads it: its setup record, its entry list and its main script in bytecode. The
// layouts are written here as the game lays them out, apart from the code that reads
// them. A room without a main script is refused with std::invalid_argument.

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

}  // namespace guest::testing
