/*
 * Turns a function's decoded instructions into a list of jump tables with their targets, in two
 * phases. First track_instruction steps through the instructions, updating 32 register records and
 * a growing list of stack words; lui, addiu, addu and lw build a record up, and a jr through a
 * loaded table word turns it into a CaseTable that has no targets yet. Then scan_function resolves
 * GOT tables to guest addresses, sorts the list and reads entries from the code image. Sorting
 * must follow resolving and precede reading, because the start of the next table bounds the one
 * before it.
 */
#include "OrvRecomp/analysis.h"

#include <algorithm>
#include <cstdio>

#include <fmt/core.h>

namespace OrvRecomp {

namespace {

using platform::mips::Op;

constexpr uint32_t kGp = 28, kSp = 29, kRa = 31;

// Joins four bytes as a big-endian word without a bounds check; scan_function tests each address
// with its readable lambda first.
uint32_t image_word(const std::vector<uint8_t>& image, size_t offset) {
  return (uint32_t{image[offset]} << 24) | (uint32_t{image[offset + 1]} << 16) | (uint32_t{image[offset + 2]} << 8) |
         image[offset + 3];
}

// The stack word an sp-relative lw or sw names, grown on demand; null on an offset the
// scan cannot follow (its message printed).
TrackedValue* stack_slot(std::vector<TrackedValue>& slots, int32_t offset, const char* access) {
  if (offset % 4 != 0) {
    fmt::print(stderr, "Invalid alignment on offset for {}: {}\n", access, offset);
    return nullptr;
  }
  if (offset < 0) {
    fmt::print(stderr, "Negative offset for {}: {}\n", access, offset);
    return nullptr;
  }
  const size_t index = static_cast<size_t>(offset) / 4;
  // Growing may move the slots, so a returned pointer holds only until the next call; callers copy
  // through it at once. Offset 0x18 is word 6 and grows an empty list to seven.
  if (index >= slots.size())
    slots.resize(index + 1);
  return &slots[index];
}

// An or, addu or daddu with register zero as an operand is a move, so the record is copied whole;
// two real operands give an unknown result. With both operands zero, rd gets the clear record of
// register zero.
void move_rule(TrackedValue (&registers)[32], uint32_t rd, uint32_t rs, uint32_t rt) {
  if (rs != 0 && rt != 0) {
    registers[rd] = TrackedValue{};
  } else {
    registers[rd] = registers[rs != 0 ? rs : rt];
  }
}

// rd := the value of `from` with the other operand recorded as the index added at `at`.
void add_index(TrackedValue (&registers)[32], uint32_t rd, uint32_t from, uint32_t index, uint32_t at) {
  // Copied before the write, since rd is often the same register as `from`.
  TrackedValue value = registers[from];
  value.index_reg = static_cast<uint8_t>(index);
  value.has_index = true;
  value.add_at = at;
  registers[rd] = value;
}

// addu: a table index added to a table base (or a GOT slot, or a GOT table word through
// gp), else the move rule.
void track_addu(const platform::mips::Instruction& in, TrackedValue (&registers)[32]) {
  const uint32_t rs = in.rs(), rt = in.rt(), rd = in.rd();
  const TrackedValue &a = registers[rs], &b = registers[rt];
  if (a.has_got_slot != b.has_got_slot) {
    a.has_got_slot ? add_index(registers, rd, rs, rt, in.address) : add_index(registers, rd, rt, rs, in.address);
  } else if ((rs == kGp || rt == kGp) && a.has_got_table_word != b.has_got_table_word) {
    // Entries of a GOT table are relative to gp. Adding gp leaves the record as it is here, and
    // scan_function adds the gp value to each entry when it reads the table.
    registers[rd] = a.has_got_table_word ? a : b;
  } else if (a.has_hi != b.has_hi) {
    a.has_hi ? add_index(registers, rd, rs, rt, in.address) : add_index(registers, rd, rt, rs, in.address);
  } else {
    move_rule(registers, rd, rs, rt);
  }
}

// lw: a stack slot's value, a word of a jump table (direct or through the GOT), a GOT
// slot through gp; false when the stack slot is out of reach.
bool track_lw(const platform::mips::Instruction& in, TrackedValue (&registers)[32],
              std::vector<TrackedValue>& stack_slots, bool section_has_gp) {
  const uint32_t rs = in.rs(), rt = in.rt();
  const int32_t imm = in.signed_immediate();
  const TrackedValue& base = registers[rs];
  if (rs == kSp) {
    TrackedValue* slot = stack_slot(stack_slots, imm, "lw from stack");
    if (slot == nullptr)
      return false;
    registers[rt] = *slot;
  } else if (base.has_hi && base.has_index) {
    // The low half of the table address comes either from an earlier addiu or from this load's
    // offset. When both are present the record is dropped and the load is not taken for a table
    // read.
    if (imm != 0 && base.has_lo) {
      registers[rt] = TrackedValue{};
      return true;
    }
    // Built apart from registers[rt], because `base` refers to that same record when the load
    // overwrites its own base register.
    TrackedValue value{};
    value.has_table_word = true;
    // The low half is sign-extended and the sum wraps: 0x80120000 with offset -0x7000 gives
    // 0x80119000.
    value.table_address = imm == 0 ? base.hi_value + base.lo_value : base.hi_value + static_cast<uint32_t>(imm);
    value.load_at = in.address;
    value.loaded_index_reg = base.index_reg;
    value.loaded_add_at = base.add_at;
    registers[rt] = value;
  } else if (base.has_got_slot && base.has_index) {
    TrackedValue value{};
    value.has_got_table_word = true;
    // Only the load's offset is known at this point; scan_function adds the GOT slot's word and
    // the section's link address.
    value.table_address = static_cast<uint32_t>(imm);
    value.load_at = in.address;
    value.loaded_index_reg = base.index_reg;
    value.loaded_add_at = base.add_at;
    value.got_slot_offset = base.got_slot_offset;
    registers[rt] = value;
  } else if (rs == kGp && section_has_gp) {
    registers[rt] = TrackedValue{};
    registers[rt].has_got_slot = true;
    registers[rt].got_slot_offset = static_cast<uint32_t>(imm);
  } else {
    registers[rt] = TrackedValue{};
  }
  return true;
}

// jr through a loaded table word: the jump table it reads.
void track_jump_table(const platform::mips::Instruction& in, const TrackedValue (&registers)[32],
                      std::vector<CaseTable>& tables) {
  const uint32_t rs = in.rs();
  const TrackedValue& target = registers[rs];
  // A jr through ra is a return, and a jr through a register with no loaded table word is left out
  // of the list without failing the scan.
  if (rs == kRa || (!target.has_table_word && !target.has_got_table_word))
    return;
  CaseTable table;
  table.table_address = target.table_address;
  table.index_reg = target.loaded_index_reg;
  table.load_at = target.load_at;
  table.add_at = target.loaded_add_at;
  table.jump_at = in.address;
  if (target.has_got_table_word)
    table.got_slot_offset = target.got_slot_offset;
  tables.push_back(std::move(table));
}

}  // namespace

bool track_instruction(const platform::mips::Instruction& in, const ModFunction&, std::vector<CaseTable>& tables,
                       TrackedValue (&registers)[32], std::vector<TrackedValue>& stack_slots, bool section_has_gp) {
  const uint32_t rs = in.rs(), rt = in.rt(), rd = in.rd();
  const int32_t imm = in.signed_immediate();
  switch (in.op) {
    case Op::lui:
      registers[rt] = TrackedValue{};
      registers[rt].hi_value = uint32_t{in.immediate()} << 16;
      registers[rt].has_hi = true;
      break;
    case Op::addiu:
      registers[rt] = registers[rs];
      // One addiu supplies the low half; a second one on the same value clears the record instead
      // of summing the two.
      if (registers[rt].has_lo) {
        registers[rt] = TrackedValue{};
      } else {
        registers[rt].lo_value = static_cast<uint32_t>(imm);
        registers[rt].has_lo = true;
      }
      break;
    case Op::addu:
      track_addu(in, registers);
      break;
    case Op::or_:
    case Op::daddu:
      move_rule(registers, rd, rs, rt);
      break;
    case Op::lw:
      if (!track_lw(in, registers, stack_slots, section_has_gp))
        return false;
      break;
    case Op::sw:
      // Spilling a register to the frame keeps its record, so a table address stored there and
      // reloaded later is still recognised. Stores through other base registers change no record.
      if (rs == kSp) {
        TrackedValue* slot = stack_slot(stack_slots, imm, "sw to stack");
        if (slot == nullptr)
          return false;
        *slot = registers[rt];
      }
      break;
    case Op::jr:
      track_jump_table(in, registers, tables);
      break;
    default:
      if (in.writes_rd())
        registers[rd] = TrackedValue{};
      if (in.writes_rt())
        registers[rt] = TrackedValue{};
      break;
  }
  // Register zero never holds a table value.
  registers[0] = TrackedValue{};
  return true;
}

bool scan_function(const RecompilerContext& context, const ModFunction& function,
                   const std::vector<platform::mips::Instruction>& instructions, std::vector<CaseTable>& tables) {
  TrackedValue registers[32]{};
  std::vector<TrackedValue> stack_slots;
  // Stays null when the section index is out of range; has_gp is then false and no GOT slot is
  // ever tracked, so the later uses of `section` are not reached.
  const ModSection* section =
      function.section < context.mod_sections.size() ? &context.mod_sections[function.section] : nullptr;
  const bool has_gp = section != nullptr && section->gp_value.has_value();
  tables.clear();
  for (const platform::mips::Instruction& in : instructions) {
    if (!track_instruction(in, function, tables, registers, stack_slots, has_gp))
      return false;
  }
  // Image offsets of guest addresses in the function's section.
  const uint32_t image_base = function.image_offset - function.entry_address;
  const std::vector<uint8_t>& image = context.code_image;
  // The offset is widened before 4 is added, so the test itself cannot overflow. An address just
  // below the image wraps to a huge offset and is refused.
  auto readable = [&](uint32_t address) { return uint64_t{image_base + address} + 4 <= image.size(); };
  if (has_gp) {
    for (CaseTable& table : tables) {
      if (!table.got_slot_offset)
        continue;
      const uint32_t slot = *section->gp_value + *table.got_slot_offset;
      if (!readable(slot)) {
        fmt::print("Failed to determine size of jump table at 0x{:08X} for instruction at 0x{:08X}\n",
                   table.table_address, table.jump_at);
        return false;
      }
      table.table_address += image_word(image, image_base + slot) + section->link_address;
    }
  }
  // The result is in table address order, not jump order, so a table has to be matched to its jr
  // by jump_at.
  std::sort(tables.begin(), tables.end(),
            [](const CaseTable& a, const CaseTable& b) { return a.table_address < b.table_address; });
  const uint32_t function_end = function.entry_address + 4 * static_cast<uint32_t>(function.code_words.size());
  for (size_t i = 0; i < tables.size(); ++i) {
    CaseTable& table = tables[i];
    table.table_image_offset = function.image_offset + (table.table_address - function.entry_address);
    table.section = function.section;
    const uint32_t end = i + 1 < tables.size() ? tables[i + 1].table_address : 0xFFFFFFFFu;
    // A table also ends where the image does.
    for (uint32_t address = table.table_address; address < end && readable(address); address += 4) {
      uint32_t target = image_word(image, image_base + address);
      // Must come before the range test, which compares full guest addresses.
      if (table.got_slot_offset && has_gp)
        target += *section->gp_value;
      // The first word that is not an address inside the function ends the table. For a function
      // of 0x20 words at 0x80A00010 the end is 0x80A00090: an entry of 0x80A00040 counts, while
      // 0x80A00090 stops the loop.
      if (target < function.entry_address || target >= function_end)
        break;
      table.targets.push_back(target);
      // Another step of 4 would wrap the address to 0, which is below `end`, and the loop would go
      // on from there.
      if (address > 0xFFFFFFFBu)
        break;
    }
    // A table without a single valid entry fails the whole function. `tables` may then hold
    // entries that are only partly filled.
    if (table.targets.empty()) {
      fmt::print("Failed to determine size of jump table at 0x{:08X} for instruction at 0x{:08X}\n",
                 table.table_address, table.jump_at);
      return false;
    }
  }
  return true;
}

}  // namespace OrvRecomp
