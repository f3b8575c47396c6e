#include "rsp/disassembler.h"

#include <cstdarg>
#include <cstdio>

#include "rsp/instruction.h"
#include "rsp/vector_unit.h"

namespace rsp {

namespace {

using namespace isa;

// Indexed by register number. Coprocessor register fields are printed with these names too, so
// coprocessor 0 register 4 appears as a0.
constexpr const char* kRegisterNames[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2",
                                            "t3",   "t4", "t5", "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5",
                                            "s6",   "s7", "t8", "t9", "k0", "k1", "gp", "sp", "s8", "ra"};

// Indexed by the function field, so the gaps must stay to keep the later names in place: VADD is
// entry 16. A null entry is printed as reserved.
constexpr const char* kVectorOps[64] = {
    "VMULF", "VMULU", nullptr, nullptr, "VMUDL", "VMUDM", "VMUDN", "VMUDH", "VMACF", "VMACU", nullptr, nullptr, "VMADL",
    "VMADM", "VMADN", "VMADH", "VADD",  "VSUB",  nullptr, "VABS",  "VADDC", "VSUBC", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, "VSAR",  nullptr, nullptr, "VLT",   "VEQ",   "VNE",   "VGE",   "VCL",   "VCH",   "VCR",
    "VMRG",  "VAND",  "VNAND", "VOR",   "VNOR",  "VXOR",  "VNXOR", nullptr, nullptr, "VRCP",  "VRCPL", "VRCPH", "VMOV",
    "VRSQ",  "VRSQL", "VRSQH", "VNOP",  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Indexed by the rd field, which selects the kind of access. The two tables differ beyond the
// first letter: entry 9 has a name only among the stores.
constexpr const char* kVectorLoads[16] = {"LBV", "LSV",   "LLV",   "LDV", "LQV",   "LRV",   "LPV",   "LUV",
                                          "LHV", nullptr, nullptr, "LTV", nullptr, nullptr, nullptr, nullptr};
constexpr const char* kVectorStores[16] = {"SBV", "SSV", "SLV",   "SDV", "SQV",   "SRV",   "SPV",   "SUV",
                                           "SHV", "SFV", nullptr, "STV", nullptr, nullptr, nullptr, nullptr};

// Mnemonics by SPECIAL function: shifts, variable shifts and three-register forms.
struct SpecialForm {
  uint32_t funct;
  const char* name;
  // Decides which fields are printed and in which order.
  enum { kShift, kVariableShift, kThreeRegister } shape;
};
// ADD and ADDU share one name, as do SUB and SUBU; the compiler also emits the same operation for
// both of a pair.
constexpr SpecialForm kSpecialForms[] = {
    {kSll, "sll", SpecialForm::kShift},           {kSrl, "srl", SpecialForm::kShift},
    {kSra, "sra", SpecialForm::kShift},           {kSllv, "sllv", SpecialForm::kVariableShift},
    {kSrlv, "srlv", SpecialForm::kVariableShift}, {kSrav, "srav", SpecialForm::kVariableShift},
    {kAdd, "addu", SpecialForm::kThreeRegister},  {kAddu, "addu", SpecialForm::kThreeRegister},
    {kSub, "subu", SpecialForm::kThreeRegister},  {kSubu, "subu", SpecialForm::kThreeRegister},
    {kAnd, "and", SpecialForm::kThreeRegister},   {kOr, "or", SpecialForm::kThreeRegister},
    {kXor, "xor", SpecialForm::kThreeRegister},   {kNor, "nor", SpecialForm::kThreeRegister},
    {kSlt, "slt", SpecialForm::kThreeRegister},   {kSltu, "sltu", SpecialForm::kThreeRegister},
};

// Indexed by opcode minus kAddi. ADDI and ADDIU both print as addi.
constexpr const char* kImmediateNames[8] = {"addi", "addi", "slti", "sltiu", "andi", "ori", "xori", "lui"};
// Indexed by the whole opcode, from lb at 32 to sw at 43. The entries after the last one written
// are null as well.
constexpr const char* kMemoryNames[64] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "lb",
    "lh",    nullptr, "lw",    "lbu",   "lhu",   nullptr, nullptr, "sb",    "sh",    nullptr, "sw"};

// Output longer than 127 characters is cut off. The attribute lets the compiler check the
// arguments against the format.
[[gnu::format(printf, 1, 2)]] std::string text(const char* format, ...) {
  char buffer[128];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The mask keeps every number inside the table, also those that come in through rsp_register_name:
// 33 gives "at".
const char* name(uint32_t reg) { return kRegisterNames[reg & 31]; }

std::string nop(uint32_t pc) { return text("0x%03x   nop", pc); }

std::string special(uint32_t pc, uint32_t w) {
  const uint32_t f = funct(w);
  if (f == kJr || f == kJalr)
    return text("0x%03x   %s %s", pc, f == kJr ? "jr" : "jalr", name(rs(w)));
  if (f == kBreak)
    return text("0x%03x   break %u", pc, 0u);
  for (const SpecialForm& form : kSpecialForms) {
    if (form.funct != f)
      continue;
    if (rd(w) == 0)
      return nop(pc);
    switch (form.shape) {
      case SpecialForm::kShift:
        return text("0x%03x   %s %s, %s, %u", pc, form.name, name(rd(w)), name(rt(w)), sa(w));
      case SpecialForm::kVariableShift:
        // The value to shift is in rt and the amount in rs, so rt is printed first, the reverse of
        // the three-register form.
        return text("0x%03x   %s %s, %s, %s", pc, form.name, name(rd(w)), name(rt(w)), name(rs(w)));
      case SpecialForm::kThreeRegister:
        return text("0x%03x   %s %s, %s, %s", pc, form.name, name(rd(w)), name(rs(w)), name(rt(w)));
    }
  }
  return "???";
}

std::string cop0(uint32_t pc, uint32_t w) {
  // The rs field selects the direction: 0 reads a control register, 4 writes one.
  if (rs(w) != 0 && rs(w) != 4)
    return "???";
  return text("0x%03x   %s %s, %s", pc, rs(w) == 0 ? "mfc0" : "mtc0", name(rt(w)), name(rd(w)));
}

std::string cop2(uint32_t pc, uint32_t w) {
  if (is_vector_op(w)) {
    const char* op_name = kVectorOps[funct(w)];
    if (op_name == nullptr)
      return text("0x%03x   cop2 %u reserved", pc, funct(w));
    // Vector operations keep the destination in the sa field and the sources in rd and rt; the
    // element selector in brackets applies to rt.
    return text("0x%03x   %s v%u, v%u, v%u[%u]", pc, op_name, sa(w), rd(w), rt(w), vsel(w));
  }
  switch (rs(w)) {
    case 0:
      return text("0x%03x   mfc2 %s, %s, %u", pc, name(rt(w)), name(rd(w)), element(w));
    case 4:
      return text("0x%03x   mtc2 %s, %s, %u", pc, name(rt(w)), name(rd(w)), element(w));
    case 2:
      return text("0x%03x   cfc2 %s, %s", pc, name(rt(w)), name(rd(w)));
    case 6:
      return text("0x%03x   ctc2 %s, %s", pc, name(rt(w)), name(rd(w)));
    default:
      return "???";
  }
}

std::string vector_memory(uint32_t pc, uint32_t w, const char* const* names) {
  // The rd field can hold up to 31 but the tables have 16 entries, so it is checked before
  // indexing. Words without a name print as nop, just as the compiler emits nothing for them.
  const char* op_name = rd(w) < 16 ? names[rd(w)] : nullptr;
  if (op_name == nullptr)
    return nop(pc);
  // The offset is printed as encoded, not scaled by the access size: LQV with offset 2 reaches 32
  // bytes past its base but shows 2.
  return text("0x%03x   %s v%u, %u, %d(%s)", pc, op_name, rt(w), element(w), voffset(w), name(rs(w)));
}

}  // namespace

const char* rsp_register_name(uint32_t reg) { return name(reg); }

std::string rsp_disassemble(uint32_t pc, uint32_t w) {
  const uint32_t o = op(w);
  // Worked out for every word but meaningful only in the branch cases below.
  const uint32_t branch = branch_target(pc, w);
  switch (o) {
    case kSpecial:
      return special(pc, w);
    case kRegimm: {
      constexpr struct {
        uint32_t rt;
        const char* name;
      } kForms[] = {{kBltz, "bltz"}, {kBgez, "bgez"}, {kBltzal, "bltzal"}, {kBgezal, "bgezal"}};
      // REGIMM branches share one opcode and are told apart by the rt field.
      for (const auto& form : kForms) {
        if (form.rt == rt(w))
          return text("0x%03x   %s %s, 0x%03x", pc, form.name, name(rs(w)), branch);
      }
      return "???";
    }
    case kJ:
    case kJal:
      // The jump field counts words, and only 12 bits of the byte address are kept: field 0x401
      // gives 0x004.
      return text("0x%03x   %s 0x%03x", pc, o == kJ ? "j" : "jal", (w * 4) & 0xFFC);
    case kBeq:
    case kBne:
      return text("0x%03x   %s %s, %s, 0x%03x", pc, o == kBeq ? "beq" : "bne", name(rs(w)), name(rt(w)), branch);
    case kBlez:
    case kBgtz:
      return text("0x%03x   %s %s, 0x%03x", pc, o == kBlez ? "blez" : "bgtz", name(rs(w)), branch);
    case kCop0:
      return cop0(pc, w);
    case kCop2:
      return cop2(pc, w);
    case kLwc2:
      return vector_memory(pc, w, kVectorLoads);
    case kSwc2:
      return vector_memory(pc, w, kVectorStores);
    default:
      break;
  }
  if (o >= kAddi && o <= kLui) {
    if (rt(w) == 0)
      return nop(pc);
    const char* op_name = kImmediateNames[o - kAddi];
    // These immediates are shown signed, so 0xFFFF prints as -1; the ones formatted at the end of
    // this block show it as 65535.
    if (o == kAddi || o == kAddiu || o == kSlti)
      return text("0x%03x   %s %s, %s, %d", pc, op_name, name(rt(w)), name(rs(w)), simm(w));
    // Shows the 16-bit field itself, signed and before its shift into the upper half: 0x8000
    // prints as -32768.
    if (o == kLui)
      return text("0x%03x   lui %s, %d", pc, name(rt(w)), simm(w));
    return text("0x%03x   %s %s, %s, %d", pc, op_name, name(rt(w)), name(rs(w)), static_cast<int>(imm(w)));
  }
  if (kMemoryNames[o] != nullptr) {
    // Only loads become nop. A store from register zero still writes zeros to memory, so it is
    // printed in full.
    if (o < kSb && rt(w) == 0)
      return nop(pc);
    return text("0x%03x   %s %s, %d(%s)", pc, kMemoryNames[o], name(rt(w)), simm(w), name(rs(w)));
  }
  return "???";
}

void rsp_dump_state(const RspCpuState& state) {
  std::printf("RSP state:\n");
  std::printf("  PC: 0x%03x\n", state.pc);
  // Starts at 1, since register zero always reads as 0.
  for (uint32_t r = 1; r < 32; ++r)
    std::printf("  SR[%s] = 0x%08x\n", name(r), state.sr[r]);
  std::printf("\n");
  for (uint32_t r = 0; r < 32; ++r) {
    const uint16_t* v = state.vr[r];
    std::printf("  VR[%02u] = { 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x }\n", r, v[0], v[1],
                v[2], v[3], v[4], v[5], v[6], v[7]);
  }
  std::printf("\n");
  // Each lane's accumulator is 48 bits wide and kept as three 16-bit parts, so lane 0 is the first
  // value of the three rows read from high to low.
  const struct {
    const char* name;
    const uint16_t* lanes;
  } accumulators[] = {{"ACC_HI", state.acc_hi}, {"ACC_MD", state.acc_md}, {"ACC_LO", state.acc_lo}};
  for (const auto& acc : accumulators) {
    const uint16_t* v = acc.lanes;
    std::printf("  %s = { 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x, 0x%04x }\n", acc.name, v[0], v[1],
                v[2], v[3], v[4], v[5], v[6], v[7]);
  }
  std::printf("\n");
  // The order must match the index that rsp_flag_word takes.
  const char* flags[] = {"VCO", "VCC", "VCE"};
  for (uint32_t i = 0; i < 3; ++i)
    std::printf("  %s = 0x%04x\n", flags[i], rsp_flag_word(state, i));
  std::printf("\n");
  std::printf("  Div Out = 0x%04x\n", static_cast<uint32_t>(static_cast<int32_t>(state.div_out)));
  std::printf("  Div In  = 0x%04x\n", static_cast<uint32_t>(static_cast<int32_t>(state.div_in)));
  // The flag is widened as a signed byte, and the 4 in the format is only a minimum width: 1
  // prints as 0x0001, but 0xFF would print as 0xffffffff.
  std::printf("  DP flag = 0x%04x\n",
              static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(state.div_pending))));
}

}  // namespace rsp
