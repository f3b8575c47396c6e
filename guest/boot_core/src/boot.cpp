// The game's entry, the debug port and the entry points of the start-up section.

#include "boot_core/boot.h"

#include "boot_core/heap.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "recomp/main_section.h"
#include "system_library/boot.h"
#include "system_library/print.h"
#include "system_library/sdk.h"

namespace game {

namespace {

GUEST_DATA(guest::kMainSection, 0x80097D30, kDebugHaltFormat, guest::addr_t)

uint32_t read_port_word(guest::Rdram rdram, uint32_t bus_address) {
  guest::Frame frame(rdram);
  // The read delivers its word through a guest address, so four bytes of guest stack receive it;
  // they are loaded before the frame goes out of scope.
  const guest::addr_t word = frame.bytes(4);
  call::osPiReadWord_recomp(rdram, data::cart_handle(rdram), bus_address, word);
  return guest::load<uint32_t>(rdram, word);
}

void write_port_word(guest::Rdram rdram, uint32_t bus_address, uint32_t value) {
  sdk::cart_bus_write_recomp(rdram, data::cart_handle(rdram), bus_address, value);
}

}  // namespace

void boot_entry(guest::Rdram rdram) {
  // The loop clears eight bytes a pass and stops only on equality, so the two bounds must lie a
  // multiple of 8 apart.
  for (guest::addr_t address = kZeroDataStart; address != kZeroDataEnd; address += 8) {
    guest::store<uint32_t>(rdram, address, 0);
    guest::store<uint32_t>(rdram, address + 4, 0);
  }
  // The stack pointer must be set before boot_main, whose frames are taken below it.
  guest::current_context()->r29 = guest::reg_address(data::kBootStack);
  // The guest jumps to boot main; its return is the entry's return to the runtime.
  call::boot_main(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025C00, boot_entry)

void debug_port_init(guest::Rdram rdram) {
  write_port_word(rdram, kDebugPortWriteOffset, 0);
  write_port_word(rdram, kDebugPortReadOffset, 0);
  // The magic word goes last: debug_port_write sends nothing until it reads it back, and by then
  // both offsets are zero.
  write_port_word(rdram, kDebugPortMagic, kDebugPortMagicWord);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025C60, debug_port_init)

void debug_printf(guest::Rdram rdram, guest::addr_t format, guest::VarArgs arguments) {
  // The formatter gets the guest address of debug_port_write as its output routine, which ignores
  // its first argument.
  call::format_to_output(rdram, call::debug_port_write.address, 0, format, arguments.address);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025CC0, debug_printf)

void debug_printf_alt(guest::Rdram rdram, guest::addr_t format, guest::VarArgs arguments) {
  call::format_to_output(rdram, call::debug_port_write.address, 0, format, arguments.address);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025CFC, debug_printf_alt)

// A print that does not fit the ring whole is dropped whole; NUL bytes are not sent.
int32_t debug_port_write(guest::Rdram rdram, guest::addr_t, guest::addr_t buffer, int32_t length) {
  // Every path returns 1, so a caller cannot tell dropped text from sent text.
  if (read_port_word(rdram, kDebugPortMagic) != kDebugPortMagicWord)
    return 1;
  const int32_t read = static_cast<int32_t>(read_port_word(rdram, kDebugPortReadOffset));
  int32_t write = static_cast<int32_t>(read_port_word(rdram, kDebugPortWriteOffset));
  const int32_t end = write + length;
  constexpr int32_t kRing = static_cast<int32_t>(kDebugPortRingSize);
  bool room;
  // A print that reaches the ring's end wraps: with write at kRing - 2 and length 5, wrapped is 3,
  // so read must lie from 3 to kRing - 2.
  if (end > kRing - 1) {
    const int32_t wrapped = end - kRing;
    room = read >= wrapped && read <= write;
  } else {
    // Without a wrap, the reader is either at or behind write, leaving the rest of the ring open,
    // or ahead of it and then no nearer than end.
    room = write >= read || read >= end;
  }
  if (!room)
    return 1;
  for (int32_t i = 0; i < length; ++i) {
    const uint8_t byte = guest::load<uint8_t>(rdram, buffer + static_cast<guest::addr_t>(i));
    // A skipped NUL takes no ring space although the room check counted it, so write may stop
    // short of end.
    if (byte == 0)
      continue;
    const uint32_t word_address = kDebugPortRing + (static_cast<uint32_t>(write) & ~3u);
    // The port moves whole words, so one byte is merged into its word, highest byte first: write 5
    // gives the word at offset 4 and a shift of 16.
    const uint32_t shift = (3 - (static_cast<uint32_t>(write) & 3)) * 8;
    const uint32_t word = read_port_word(rdram, word_address);
    write_port_word(rdram, word_address, (word & ~(0xFFu << shift)) | (uint32_t{byte} << shift));
    write += 1;
    if (write > kRing - 1)
      write -= kRing;
  }
  // The new offset is published once, after all the bytes, so the reader never sees half a print.
  write_port_word(rdram, kDebugPortWriteOffset, static_cast<uint32_t>(write));
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x80025D74, debug_port_write)

void debug_halt(guest::Rdram rdram, int32_t value) {
  // The value is printed first, as the thread then pauses itself.
  call::debug_printf_alt(rdram, data::kDebugHaltFormat, value);
  sdk::pause_self(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80025F44, debug_halt)

void enter_audio_init(guest::Rdram rdram) { call::au_engine_init(rdram); }
// The four enter_ functions are registered in section 13 and only forward; the two heap ones pass
// the callee's result back unchanged.
GUEST_FUNCTION(guest::kSection13, 0x802B2000, enter_audio_init)

void enter_game_init(guest::Rdram rdram) { call::game_init(rdram); }
GUEST_FUNCTION(guest::kSection13, 0x802B203C, enter_game_init)

guest::addr_t enter_general_heap_init(guest::Rdram rdram) { return call::general_heap_init(rdram); }
GUEST_FUNCTION(guest::kSection13, 0x802B2078, enter_general_heap_init)

int32_t enter_battle_heap_init(guest::Rdram rdram) { return call::battle_heap_init(rdram); }
GUEST_FUNCTION(guest::kSection13, 0x802B20B4, enter_battle_heap_init)

}  // namespace game
