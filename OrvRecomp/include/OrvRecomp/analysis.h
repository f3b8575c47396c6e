#pragma once

// Function analysis: before a function is translated, find the jump tables its
// indirect jumps dispatch through and how many entries each has. The scan follows, in
// address order and without following branches, what each general register and each
// word of the stack frame is known to hold, and recognises the compilers' switch
// lowering: load a table address, add the scaled index, load the entry, jump to it.

#include <cstdint>
#include <optional>
#include <vector>

#include "OrvRecomp/context.h"
#include "platform/mips_decoder.h"

namespace OrvRecomp {

struct CaseTable {
  uint32_t table_address = 0;
  uint32_t index_reg = 0;  // holds the scaled index
  uint32_t table_image_offset = 0;
  uint32_t load_at = 0;  // the lw that loads the entry
  uint32_t add_at = 0;   // the addu that adds the index
  uint32_t jump_at = 0;  // the jr
  uint16_t section = 0;
  std::optional<uint32_t> got_slot_offset;  // a table reached through the GOT
  std::vector<uint32_t> targets;
};

// What the scan knows a register or a stack word holds; all clear when nothing is known.
struct TrackedValue {
  uint32_t hi_value = 0;
  uint32_t lo_value = 0;
  uint32_t add_at = 0;
  uint8_t index_reg = 0;
  uint32_t got_slot_offset = 0;
  bool has_hi = false;
  bool has_lo = false;
  bool has_index = false;
  bool has_got_slot = false;
  uint32_t load_at = 0;
  uint32_t loaded_add_at = 0;
  uint32_t table_address = 0;
  uint8_t loaded_index_reg = 0;
  bool has_table_word = false;
  bool has_got_table_word = false;
};

// Finds and sizes the function's jump tables. False when the function cannot be
// recompiled (its message already printed).
bool scan_function(const RecompilerContext& context, const ModFunction& function,
                   const std::vector<platform::mips::Instruction>& instructions, std::vector<CaseTable>& tables);

// One step of the scan; false on a stack offset it cannot follow.
bool track_instruction(const platform::mips::Instruction& instruction, const ModFunction& function,
                       std::vector<CaseTable>& tables, TrackedValue (&registers)[32],
                       std::vector<TrackedValue>& stack_slots, bool section_has_gp);

}  // namespace OrvRecomp
