#include "platform/mips_decoder.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace platform::mips {

namespace {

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
    for (auto& table : by_group)
      table.fill(Op::invalid);
    for (size_t i = 0; i < kOpCount; ++i) {
      const OpInfo& info = kOps[i];
      if (info.group < Group::pseudo)
        by_group[static_cast<size_t>(info.group)][info.code] = static_cast<Op>(i);
    }
  }

  Op at(Group group, uint32_t code) const { return by_group[static_cast<size_t>(group)][code & 63]; }
};

const DecodeTables& tables() {
  static const DecodeTables instance;
  return instance;
}

std::atomic<uint32_t> pseudo_mask{0x7F};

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
      return rs >= 16 ? t.at(Group::cop0_co, funct) : t.at(Group::cop0, rs);
    case 17:
      switch (rs) {
        case 8:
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
      return word == 0 ? Op::nop : op;
    case Op::beq:
      if (rs == 0 && rt == 0 && on(Pseudo::b))
        return Op::b;
      return rt == 0 && on(Pseudo::beqz) ? Op::beqz : op;
    case Op::bne:
      return rt == 0 && on(Pseudo::bnez) ? Op::bnez : op;
    case Op::bgezal:
      return rs == 0 && on(Pseudo::bal) ? Op::bal : op;
    case Op::or_:
    case Op::addu:
    case Op::daddu:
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

class TextWriter {
 public:
  explicit TextWriter(std::string& out) : out_(out) {}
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
      append("-0x%x", static_cast<uint32_t>(-static_cast<int64_t>(value)));
    } else {
      append("0x%x", static_cast<uint32_t>(value));
    }
  }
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
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    out_.append(buffer, static_cast<size_t>(n));
  }

  std::string& out_;
  int operands_ = 0;
};

}  // namespace

const OpInfo& op_info(Op op) { return kOps[static_cast<size_t>(op) < kOpCount ? static_cast<size_t>(op) : 0]; }

Instruction decode(uint32_t word, uint32_t address) {
  return Instruction{word, address, pseudo_form(decode_base(word), word)};
}

uint32_t Instruction::target() const {
  if (is_branch())
    return address + 4 + (static_cast<uint32_t>(signed_immediate()) << 2);
  if (op == Op::j || op == Op::jal)
    return ((address + 4) & 0xF0000000u) | ((word & 0x3FFFFFFu) << 2);
  return 0;
}

std::string Instruction::text(std::string_view target_text) const {
  const OpInfo& info = op_info(op);
  std::string out = info.mnemonic;
  if (info.syntax != Syntax::none) {
    out.resize(out.size() < 10 ? 10 : out.size() + 1, ' ');
  }
  TextWriter w(out);
  switch (info.syntax) {
    case Syntax::none:
      break;
    case Syntax::rd_rs_rt:
      w.gpr(rd()), w.gpr(rs()), w.gpr(rt());
      break;
    case Syntax::rd_rt_rs:
      w.gpr(rd()), w.gpr(rt()), w.gpr(rs());
      break;
    case Syntax::rd_rt_sa:
      w.gpr(rd()), w.gpr(rt()), w.decimal(sa());
      break;
    case Syntax::rd_rs:
      w.gpr(rd()), w.gpr(rs());
      break;
    case Syntax::rd_rt:
      w.gpr(rd()), w.gpr(rt());
      break;
    case Syntax::rd:
      w.gpr(rd());
      break;
    case Syntax::rs:
      w.gpr(rs());
      break;
    case Syntax::rs_rt:
      w.gpr(rs()), w.gpr(rt());
      break;
    case Syntax::rs_imm:
      w.gpr(rs()), w.signed_hex(signed_immediate());
      break;
    case Syntax::jalr:
      if (rd() != 31)
        w.gpr(rd());
      w.gpr(rs());
      break;
    case Syntax::rt_rs_imm:
      w.gpr(rt()), w.gpr(rs()), w.signed_hex(signed_immediate());
      break;
    case Syntax::rt_rs_uimm:
      w.gpr(rt()), w.gpr(rs()), w.hex(immediate());
      break;
    case Syntax::rt_uimm:
      w.gpr(rt()), w.hex(immediate());
      break;
    case Syntax::rt_mem:
      w.gpr(rt()), w.memory(signed_immediate(), rs());
      break;
    case Syntax::ft_mem:
      w.fpr(ft()), w.memory(signed_immediate(), rs());
      break;
    case Syntax::cop2_mem:
      w.numbered(rt()), w.memory(signed_immediate(), rs());
      break;
    case Syntax::cache_mem:
      w.hex(rt()), w.memory(signed_immediate(), rs());
      break;
    case Syntax::rs_rt_branch:
      w.gpr(rs()), w.gpr(rt()), w.target(target(), target_text);
      break;
    case Syntax::rs_branch:
      w.gpr(rs()), w.target(target(), target_text);
      break;
    case Syntax::branch:
    case Syntax::jump:
      w.target(target(), target_text);
      break;
    case Syntax::code:
      if (op == Op::syscall) {
        w.hex((word >> 6) & 0xFFFFF);
      } else {
        w.hex((word >> 16) & 0x3FF);
        if (((word >> 6) & 0x3FF) != 0)
          w.hex((word >> 6) & 0x3FF);
      }
      break;
    case Syntax::trap_code:
      w.gpr(rs()), w.gpr(rt());
      if (((word >> 6) & 0x3FF) != 0)
        w.hex((word >> 6) & 0x3FF);
      break;
    case Syntax::rt_cop0:
    case Syntax::rt_fcr:
    case Syntax::rt_cop2:
      w.gpr(rt()), w.numbered(rd());
      break;
    case Syntax::rt_fs:
      w.gpr(rt()), w.fpr(fs());
      break;
    case Syntax::fd_fs_ft:
      w.fpr(fd()), w.fpr(fs()), w.fpr(ft());
      break;
    case Syntax::fd_fs:
      w.fpr(fd()), w.fpr(fs());
      break;
    case Syntax::fs_ft:
      w.fpr(fs()), w.fpr(ft());
      break;
  }
  return out;
}

void set_pseudo(Pseudo pseudo, bool enabled) {
  const uint32_t bit = 1u << static_cast<uint32_t>(pseudo);
  if (enabled) {
    pseudo_mask.fetch_or(bit, std::memory_order_relaxed);
  } else {
    pseudo_mask.fetch_and(~bit, std::memory_order_relaxed);
  }
}

bool pseudo_enabled(Pseudo pseudo) { return on(pseudo); }

}  // namespace platform::mips
