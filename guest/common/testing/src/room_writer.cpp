/*
 * Builds a room overlay as one block of big-endian bytes: the setup record, the entry points, then
 * the main script's bytecode. The record holds absolute addresses, so the result fits only the
 * load address given in the overlay. room_main_script computes the script's place from the same
 * layout that room_overlay writes, so the two must change together.
 */
#include "guest/testing/room_writer.h"

#include <bit>
#include <stdexcept>

namespace guest::testing {
namespace {

void append_float(Bytes& out, float value) { append_word(out, std::bit_cast<uint32_t>(value)); }

// Overwrites four bytes that must already exist; it doesn't grow the buffer.
void set_word_at(Bytes& out, size_t at, uint32_t word) {
  for (int b = 0; b < 4; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(word >> (24 - 8 * b));
}

constexpr uint32_t kMainScriptField = 0x10, kEntriesField = 0x14, kEntryCountField = 0x18, kBackgroundField = 0x38;

}  // namespace

// A command takes two words plus one for each argument, so one with three arguments takes 20
// bytes.
Bytes script_bytecode(std::span<const ScriptCommand> commands) {
  Bytes out;
  for (const ScriptCommand& command : commands) {
    append_word(out, command.opcode);
    append_word(out, static_cast<uint32_t>(command.arguments.size()));
    for (const int32_t word : command.arguments)
      append_word(out, static_cast<uint32_t>(word));
  }
  return out;
}

// An entry point is four floats, 16 bytes; with two of them the script starts 32 bytes after the
// record.
addr_t room_main_script(const RoomOverlay& overlay) {
  return overlay.address + kRoomSetupRecordSize + 16 * static_cast<addr_t>(overlay.entries.size());
}

Bytes room_overlay(const RoomOverlay& overlay) {
  if (overlay.main_script.empty())
    throw std::invalid_argument("a room needs a main script: the loader starts it");
  Bytes out(kRoomSetupRecordSize, 0);
  set_word_at(out, kMainScriptField, room_main_script(overlay));
  set_word_at(out, kEntriesField, overlay.address + kRoomSetupRecordSize);
  set_word_at(out, kEntryCountField, static_cast<uint32_t>(overlay.entries.size()));
  set_word_at(out, kBackgroundField, overlay.background);
  for (const RoomEntryPoint& entry : overlay.entries) {
    for (const float value : {entry.x, entry.y, entry.z, entry.facing})
      append_float(out, value);
  }
  const Bytes script = script_bytecode(overlay.main_script);
  out.insert(out.end(), script.begin(), script.end());
  return out;
}

}  // namespace guest::testing
