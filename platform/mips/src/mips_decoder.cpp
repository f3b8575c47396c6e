/*
 * Decodes in two steps and prints from tables. decode_base uses the opcode, and for some opcodes a
 * second field, to choose a group table and an index in it; pseudo_form may then swap the result
 * for a simpler form. For text, the row's syntax selects a list of operands, which write_operand
 * extracts from the word and hands to a TextWriter. The state shared between calls is the lookup
 * tables, built on first use and constant afterwards, and the atomic mask of pseudo switches.
 */
#include "platform/mips_decoder.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace platform::mips {

namespace {

// Expanded from the same macro as Op, so row i describes the Op with value i without any search.
constexpr OpInfo kOps[] = {
#define MIPS_OP_INFO(id, mnemonic, group, code, syntax, flags) {mnemonic, Group::group, code, Syntax::syntax, flags},
    MIPS_INSTRUCTIONS(MIPS_OP_INFO)
#undef MIPS_OP_INFO
};
static_assert(std::size(kOps) == kOpCount);

// One lookup table per encoding group, filled from the instruction table.
struct DecodeTables {
  std::array<std::array<Op, 64>, static_cast<size_t>(Group::pseudo)> by_group{};

  DecodeTables() {
    // Codes that no row claims stay invalid, which is how reserved encodings are recognized.
    for (auto& table : by_group)
      table.fill(Op::invalid);
    for (size_t i = 0; i < kOpCount; ++i) {
      const OpInfo& info = kOps[i];
      // Pseudo rows and the invalid row have no table; storing them would index past the end. As
      // an example, lw has group primary and code 35, so its Op goes to by_group[0][35].
      if (info.group < Group::pseudo)
        by_group[static_cast<size_t>(info.group)][info.code] = static_cast<Op>(i);
    }
  }

  // The mask keeps the index inside the 64 entries. Five-bit selectors reach only the lower half
  // of their table.
  Op at(Group group, uint32_t code) const { return by_group[static_cast<size_t>(group)][code & 63]; }
};

const DecodeTables& tables() {
  // Built on the first decode; C++ guarantees that a local static is initialized once even if
  // several threads arrive together.
  static const DecodeTables instance;
  return instance;
}

// Seven set bits, one for each Pseudo value.
std::atomic<uint32_t> pseudo_mask{0x7F};

// Relaxed order is enough because the mask guards no other data; a reader just sees the old or the
// new setting.
bool on(Pseudo pseudo) { return (pseudo_mask.load(std::memory_order_relaxed) >> static_cast<uint32_t>(pseudo)) & 1; }

Op decode_base(uint32_t word) {
  const DecodeTables& t = tables();
  const uint32_t opcode = word >> 26, rs = (word >> 21) & 31, rt = (word >> 16) & 31, funct = word & 63;
  switch (opcode) {
    case 0:
      return t.at(Group::special, funct);
    case 1:
      return rt < 32 ? t.at(Group::regimm, rt) : Op::invalid;
    case 16:
      // The top bit of rs separates the two kinds: eret, 0x42000018, has rs 16 and function 24,
      // while mtc0 has rs 4 and is found by rs itself.
      return rs >= 16 ? t.at(Group::cop0_co, funct) : t.at(Group::cop0, rs);
    case 17:
      switch (rs) {
        case 8:
          // Only the true/false and likely bits of rt count; the upper three bits are ignored.
          return t.at(Group::cop1_bc, rt & 3);
        case 16:
          return t.at(Group::fp_s, funct);
        case 17:
          return t.at(Group::fp_d, funct);
        case 20:
          return t.at(Group::fp_w, funct);
        case 21:
          return t.at(Group::fp_l, funct);
        default:
          // The remaining rs values are register moves, such as 4 for mtc1, or unassigned ones
          // that come back invalid.
          return t.at(Group::cop1, rs);
      }
    case 18:
      return t.at(Group::cop2, rs);
    default:
      return t.at(Group::primary, opcode);
  }
}

// The pseudo form a word is reported as, when that form is on.
Op pseudo_form(Op op, uint32_t word) {
  const uint32_t rs = (word >> 21) & 31, rt = (word >> 16) & 31;
  switch (op) {
    case Op::sll:
      // Compares the whole word, so a shift of $zero by a nonzero amount remains sll.
      return word == 0 ? Op::nop : op;
    case Op::beq:
      // Tested before beqz, since a beq of $zero with $zero fits both. With b switched off and
      // beqz on, it is reported as beqz.
      if (rs == 0 && rt == 0 && on(Pseudo::b))
        return Op::b;
      return rt == 0 && on(Pseudo::beqz) ? Op::beqz : op;
    case Op::bne:
      return rt == 0 && on(Pseudo::bnez) ? Op::bnez : op;
    case Op::bgezal:
      // $zero is always at least 0, so the branch is always taken.
      return rs == 0 && on(Pseudo::bal) ? Op::bal : op;
    case Op::or_:
    case Op::addu:
    case Op::daddu:
      // Adding or ORing $zero copies rs. Only rt is tested, so or $a0, $zero, $a1 keeps its own
      // name.
      return rt == 0 && on(Pseudo::move) ? Op::move : op;
    case Op::nor:
      return rt == 0 && on(Pseudo::not_) ? Op::not_ : op;
    case Op::subu:
      return rs == 0 && on(Pseudo::negu) ? Op::negu : op;
    default:
      return op;
  }
}

constexpr const char* kGprNames[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                       "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                       "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

// Appends operands to a string owned by the caller, which must outlive the writer.
class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}
  // Begins every operand and writes a comma from the second one on. An operand that is left out
  // never calls it, so no stray comma appears.
  void separator() {
    if (operands_++ > 0)
      out_ += ", ";
  }
  void gpr(uint32_t r) {
    separator();
    out_ += '$';
    out_ += kGprNames[r];
  }
  void fpr(uint32_t r) {
    separator();
    append("$f%u", r);
  }
  void numbered(uint32_t r) {
    separator();
    append("$%u", r);
  }
  void decimal(uint32_t value) {
    separator();
    append("%u", value);
  }
  void hex(uint32_t value) {
    separator();
    append("0x%x", value);
  }
  void signed_hex(int32_t value) {
    separator();
    if (value < 0) {
      // Widening to 64 bits first lets even the lowest int32_t be negated without overflow; -8
      // prints as -0x8.
      append("-0x%x", static_cast<uint32_t>(-static_cast<int64_t>(value)));
    } else {
      append("0x%x", static_cast<uint32_t>(value));
    }
  }
  // Offset and base count as one operand, as in 0x10($sp), so only the offset goes through
  // separator.
  void memory(int32_t offset, uint32_t base) {
    signed_hex(offset);
    out_ += "($";
    out_ += kGprNames[base];
    out_ += ')';
  }
  void target(uint32_t address, std::string_view replacement) {
    separator();
    if (replacement.empty()) {
      append("0x%08x", address);
    } else {
      out_ += replacement;
    }
  }

 private:
  template <class... Args>
  void append(const char* format, Args... args) {
    char buffer[32];
    // snprintf returns the full length even if it had to cut the text, and that length is used for
    // the copy, so every format must fit in 31 characters.
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    out_.append(buffer, static_cast<size_t>(n));
  }

  std::string& out_;
  int operands_ = 0;
};

// One operand of an instruction's text, in the order the syntax writes them: general
// registers by name (jalr's link register left out when it is $ra), the shift amount in
// decimal, the immediate signed or unsigned, offset(base), floating-point registers,
// coprocessor registers by number, the cache operation in hex, a branch or jump target
// (or the text given for it), syscall's 20-bit code or break's upper 10 bits, and the
// lower 10 bits of break and the traps, left out when zero.
enum class Operand : uint8_t {
  rd,
  rs,
  rt,
  rd_unless_ra,
  sa,
  simm,
  uimm,
  memory,
  ft,
  fs,
  fd,
  rt_number,
  rd_number,
  rt_hex,
  target,
  code,
  low_code,
};

// Unused entries of operands are zero, which equals Operand::rd, so count alone tells where the
// list ends.
struct SyntaxOperands {
  Syntax syntax;
  uint8_t count;
  Operand operands[3];
};

constexpr SyntaxOperands kSyntaxOperands[] = {
    {Syntax::none, 0, {}},
    {Syntax::rd_rs_rt, 3, {Operand::rd, Operand::rs, Operand::rt}},
    {Syntax::rd_rt_rs, 3, {Operand::rd, Operand::rt, Operand::rs}},
    {Syntax::rd_rt_sa, 3, {Operand::rd, Operand::rt, Operand::sa}},
    {Syntax::rd_rs, 2, {Operand::rd, Operand::rs}},
    {Syntax::rd_rt, 2, {Operand::rd, Operand::rt}},
    {Syntax::rd, 1, {Operand::rd}},
    {Syntax::rs, 1, {Operand::rs}},
    {Syntax::rs_rt, 2, {Operand::rs, Operand::rt}},
    {Syntax::rs_imm, 2, {Operand::rs, Operand::simm}},
    {Syntax::jalr, 2, {Operand::rd_unless_ra, Operand::rs}},
    {Syntax::rt_rs_imm, 3, {Operand::rt, Operand::rs, Operand::simm}},
    {Syntax::rt_rs_uimm, 3, {Operand::rt, Operand::rs, Operand::uimm}},
    {Syntax::rt_uimm, 2, {Operand::rt, Operand::uimm}},
    {Syntax::rt_mem, 2, {Operand::rt, Operand::memory}},
    {Syntax::ft_mem, 2, {Operand::ft, Operand::memory}},
    {Syntax::cop2_mem, 2, {Operand::rt_number, Operand::memory}},
    {Syntax::cache_mem, 2, {Operand::rt_hex, Operand::memory}},
    {Syntax::rs_rt_branch, 3, {Operand::rs, Operand::rt, Operand::target}},
    {Syntax::rs_branch, 2, {Operand::rs, Operand::target}},
    {Syntax::branch, 1, {Operand::target}},
    {Syntax::jump, 1, {Operand::target}},
    {Syntax::code, 2, {Operand::code, Operand::low_code}},
    {Syntax::trap_code, 3, {Operand::rs, Operand::rt, Operand::low_code}},
    {Syntax::rt_cop0, 2, {Operand::rt, Operand::rd_number}},
    {Syntax::rt_fs, 2, {Operand::rt, Operand::fs}},
    {Syntax::rt_fcr, 2, {Operand::rt, Operand::rd_number}},
    {Syntax::rt_cop2, 2, {Operand::rt, Operand::rd_number}},
    {Syntax::fd_fs_ft, 3, {Operand::fd, Operand::fs, Operand::ft}},
    {Syntax::fd_fs, 2, {Operand::fd, Operand::fs}},
    {Syntax::fs_ft, 2, {Operand::fs, Operand::ft}},
};

// Lets text() index the table directly by Syntax: each row must sit at its own value and none may
// be absent at the end.
constexpr bool syntax_table_in_order() {
  for (size_t i = 0; i < std::size(kSyntaxOperands); ++i) {
    if (kSyntaxOperands[i].syntax != static_cast<Syntax>(i))
      return false;
  }
  return std::size(kSyntaxOperands) == static_cast<size_t>(Syntax::fs_ft) + 1;
}
static_assert(syntax_table_in_order(), "kSyntaxOperands holds every syntax once, in the order of Syntax");

void write_operand(TextWriter& w, const Instruction& in, Operand operand, std::string_view target_text) {
  const uint32_t low_code = (in.word >> 6) & 0x3FF;
  switch (operand) {
    case Operand::rd:
      return w.gpr(in.rd());
    case Operand::rs:
      return w.gpr(in.rs());
    case Operand::rt:
      return w.gpr(in.rt());
    case Operand::rd_unless_ra:
      if (in.rd() != 31)
        w.gpr(in.rd());
      return;
    case Operand::sa:
      return w.decimal(in.sa());
    case Operand::simm:
      return w.signed_hex(in.signed_immediate());
    case Operand::uimm:
      return w.hex(in.immediate());
    case Operand::memory:
      return w.memory(in.signed_immediate(), in.rs());
    case Operand::ft:
      return w.fpr(in.ft());
    case Operand::fs:
      return w.fpr(in.fs());
    case Operand::fd:
      return w.fpr(in.fd());
    case Operand::rt_number:
      return w.numbered(in.rt());
    case Operand::rd_number:
      return w.numbered(in.rd());
    case Operand::rt_hex:
      return w.hex(in.rt());
    case Operand::target:
      return w.target(in.target(), target_text);
    case Operand::code:
      // For syscall, bits 25..6; for break, bits 25..16, so 0x0007000D prints break with 0x7.
      return w.hex(in.op == Op::syscall ? (in.word >> 6) & 0xFFFFF : (in.word >> 16) & 0x3FF);
    case Operand::low_code:
      // syscall's code takes these bits too.
      if (in.op != Op::syscall && low_code != 0)
        w.hex(low_code);
      return;
  }
}

}  // namespace

const OpInfo& op_info(Op op) { return kOps[static_cast<size_t>(op) < kOpCount ? static_cast<size_t>(op) : 0]; }

Instruction decode(uint32_t word, uint32_t address) {
  return Instruction{word, address, pseudo_form(decode_base(word), word)};
}

uint32_t Instruction::target() const {
  // Counted from the delay slot in words: offset -1 at 0x80000400 gives 0x80000400, a branch to
  // itself. Unsigned arithmetic makes a negative offset wrap correctly.
  if (is_branch())
    return address + 4 + (static_cast<uint32_t>(signed_immediate()) << 2);
  // The region is that of the delay slot, which differs from the jump's own when the jump is the
  // last word of a region. jr and jalr give 0, as their target is in a register.
  if (op == Op::j || op == Op::jal)
    return ((address + 4) & 0xF0000000u) | ((word & 0x3FFFFFFu) << 2);
  return 0;
}

std::string Instruction::text(std::string_view target_text) const {
  const OpInfo& info = op_info(op);
  std::string out = info.mnemonic;
  if (info.syntax != Syntax::none) {
    // Pads the mnemonic so operands start at column 10, with at least one space after a longer
    // one.
    out.resize(out.size() < 10 ? 10 : out.size() + 1, ' ');
  }
  TextWriter w(out);
  const SyntaxOperands& operands = kSyntaxOperands[static_cast<size_t>(info.syntax)];
  for (uint8_t i = 0; i < operands.count; ++i) {
    write_operand(w, *this, operands.operands[i], target_text);
  }
  return out;
}

void set_pseudo(Pseudo pseudo, bool enabled) {
  const uint32_t bit = 1u << static_cast<uint32_t>(pseudo);
  if (enabled) {
    // An atomic read-modify-write, so simultaneous changes to different forms do not undo each
    // other.
    pseudo_mask.fetch_or(bit, std::memory_order_relaxed);
  } else {
    pseudo_mask.fetch_and(~bit, std::memory_order_relaxed);
  }
}

bool pseudo_enabled(Pseudo pseudo) { return on(pseudo); }

}  // namespace platform::mips
