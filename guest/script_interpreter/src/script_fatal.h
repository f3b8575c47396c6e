#pragma once

// The script engine's fatal stops. The game parks its script thread for good on a broken
// table or broken bytecode; here each stop first prints one line that names the
// condition and where it happened, so that a frozen game can be diagnosed.

#include "game_data/script_instance.h"
#include "recomp/guest_memory.h"

namespace game {

// "[script] <condition> (<what> at 0x<address>); the script thread stops here"
[[noreturn]] void stop_script_thread(guest::Rdram rdram, const char* condition, const char* what,
                                     guest::addr_t address);
// The same for a condition met while a script runs: names the record and its command.
[[noreturn]] void stop_script_thread(guest::Rdram rdram, const char* condition, ScriptInstance script);

// Walks the bytecode's commands from `start`. A walk that has passed more commands than
// the 8 MiB of RAM can hold has gone round without meeting what it looks for.
class CommandWalk {
 public:
  static constexpr uint32_t kLimit = 0x100000;

  CommandWalk(guest::Rdram rdram, guest::addr_t start) : rdram_(rdram), at_(start) {}

  guest::addr_t address() const { return at_; }
  uint32_t opcode_word() const { return guest::load<uint32_t>(rdram_, at_); }
  uint32_t count_word() const { return guest::load<uint32_t>(rdram_, at_ + 4); }
  int32_t first_argument() const { return guest::load<int32_t>(rdram_, at_ + 8); }
  guest::addr_t following() const { return at_ + 8 + 4 * count_word(); }
  // Moves to the next command; false once the walk has gone round.
  bool advance() {
    at_ = following();
    return ++steps_ < kLimit;
  }

 private:
  guest::Rdram rdram_;
  guest::addr_t at_;
  uint32_t steps_ = 0;
};

}  // namespace game
