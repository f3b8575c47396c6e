// The live back end's data operations: arithmetic, memory, FP, multiply and divide,
// the status register and the FP control word.

#include <cstddef>

#include "OrvRecomp/host_math.h"
#include "live_state.h"

namespace OrvRecomp {

namespace {

using K = CombineKind;
using S = OperandSource;
using T = ValueTransform;
using host::kCondition;
using host::kContext;
using host::kHi;
using host::kLo;
using host::kMemory;

// Returns -1 for a source that names no general register. The generators compare the result with 0
// to drop writes to register 0, so an FP, hi or lo output passes that test and is still emitted.
int gpr_number(S source, const InstructionFields& fields) {
  switch (source) {
    case S::gpr_rd:
      return fields.rd;
    case S::gpr_rs:
      return fields.rs;
    case S::gpr_rt:
      return fields.rt;
    default:
      return -1;
  }
}

bool is_high32(S source) { return source == S::fd_high32 || source == S::fs_high32 || source == S::ft_high32; }
bool is_single(S source) { return source == S::fd_single || source == S::fs_single || source == S::ft_single; }
bool is_double(S source) { return source == S::fd_double || source == S::fs_double || source == S::ft_double; }
bool is_immediate(S source) { return source == S::imm16_signed || source == S::imm16_unsigned; }
// A range test on the enumerators: it holds only while the load kinds sit together in CombineKind,
// from load_dword to load_word_right, with no other kind between them.
bool is_load(K kind) { return kind >= K::load_dword && kind <= K::load_word_right; }

// Where a whole operand value lives while a function runs: a slot of ctx, or a host
// register kept for the whole function. Immediates, the zero and the high halves of FP
// registers have none.
enum class Home { gpr, fpr_bits, fpr_single, fpr_low32, host_register, none };

// load_value and store_value both switch on this result, so a source listed here can be read and
// written by the same rule. The 64-bit and double forms share one home because both are the whole
// 8-byte slot; a single is the low 4 bytes of its own slot, while a low32 operand goes through
// low32_view, which treats odd registers differently.
Home home_of(S source) {
  switch (source) {
    case S::gpr_rd:
    case S::gpr_rs:
    case S::gpr_rt:
      return Home::gpr;
    case S::fd_bits64:
    case S::fs_bits64:
    case S::ft_bits64:
    case S::fd_double:
    case S::fs_double:
    case S::ft_double:
      return Home::fpr_bits;
    case S::fd_single:
    case S::fs_single:
    case S::ft_single:
      return Home::fpr_single;
    case S::fd_low32:
    case S::fs_low32:
    case S::ft_low32:
      return Home::fpr_low32;
    case S::fp_condition:
    case S::hi:
    case S::lo:
      return Home::host_register;
    default:
      return Home::none;
  }
}

// The host register of an operand whose home is one.
const x86::Gp& host_register_of(S source) {
  // The default answers kLo for whatever is not the condition or hi, so call this only after
  // home_of has returned Home::host_register.
  switch (source) {
    case S::fp_condition:
      return kCondition;
    case S::hi:
      return kHi;
    default:
      return kLo;
  }
}

// The integer operations of two registers (a in rax, b in rcx).
struct IntegerOp {
  K kind;
  x86::Inst::Id instruction;
  // Selects 32-bit operands and a sign extension of the 32-bit result afterwards.
  bool word;   // on the low words
  bool shift;  // b is the count in cl
};
// The nor row emits an or, and emit_integer_combine adds the complement. The sar_word row has word
// false on purpose: bits from the upper half of the register must shift into the low word. With
// rax = 0x0000000180000000 and a count of 4, the low word becomes 0x18000000, where a 32-bit shift
// would give 0xF8000000.
constexpr IntegerOp kIntegerOps[] = {
    {K::add_word, x86::Inst::kIdAdd, true, false},   {K::subtract_word, x86::Inst::kIdSub, true, false},
    {K::add_dword, x86::Inst::kIdAdd, false, false}, {K::subtract_dword, x86::Inst::kIdSub, false, false},
    {K::and_dword, x86::Inst::kIdAnd, false, false}, {K::or_dword, x86::Inst::kIdOr, false, false},
    {K::nor_dword, x86::Inst::kIdOr, false, false},  {K::xor_dword, x86::Inst::kIdXor, false, false},
    {K::shl_word, x86::Inst::kIdShl, true, true},    {K::shl_dword, x86::Inst::kIdShl, false, true},
    {K::shr_word, x86::Inst::kIdShr, true, true},    {K::shr_dword, x86::Inst::kIdShr, false, true},
    {K::sar_word, x86::Inst::kIdSar, false, true},   {K::sar_dword, x86::Inst::kIdSar, false, true},
};

// Single and double arithmetic by kind.
struct FpArithmetic {
  K kind;
  x86::Inst::Id instruction;
};
constexpr FpArithmetic kFpArithmetic[] = {
    {K::add_single, x86::Inst::kIdAddss}, {K::subtract_single, x86::Inst::kIdSubss},
    {K::mul_single, x86::Inst::kIdMulss}, {K::div_single, x86::Inst::kIdDivss},
    {K::add_double, x86::Inst::kIdAddsd}, {K::subtract_double, x86::Inst::kIdSubsd},
    {K::mul_double, x86::Inst::kIdMulsd}, {K::div_double, x86::Inst::kIdDivsd},
};

}  // namespace

// Signedness matters only for the ordering kinds: with -1 in rax and 1 in rcx, cmp_lt holds under
// the signed condition kL and fails under the unsigned kB. The default stands for cmp_ge, so a
// caller must have ruled out kinds that are not comparisons.
x86::CondCode comparison_condition(K kind, bool is_signed) {
  switch (kind) {
    case K::cmp_eq:
      return x86::CondCode::kE;
    case K::cmp_ne:
      return x86::CondCode::kNE;
    case K::cmp_lt:
      return is_signed ? x86::CondCode::kL : x86::CondCode::kB;
    case K::cmp_le:
      return is_signed ? x86::CondCode::kLE : x86::CondCode::kBE;
    case K::cmp_gt:
      return is_signed ? x86::CondCode::kG : x86::CondCode::kA;
    default:
      return is_signed ? x86::CondCode::kGE : x86::CondCode::kAE;
  }
}

namespace {

// Host conversion functions by transform, from cvt_w_s on.
struct Conversion {
  T kind;
  const void* function;
  // Decides whether the argument is loaded into xmm0 as 8 bytes or 4.
  bool from_double;
  // When false, only eax of the result counts and the caller sign-extends it.
  bool to_64;
};

const Conversion kConversions[] = {
    {T::cvt_w_s, reinterpret_cast<const void*>(&orv_cvt_w_s), false, false},
    {T::cvt_w_d, reinterpret_cast<const void*>(&orv_cvt_w_d), true, false},
    {T::cvt_l_s, reinterpret_cast<const void*>(&orv_cvt_l_s), false, true},
    {T::cvt_l_d, reinterpret_cast<const void*>(&orv_cvt_l_d), true, true},
    {T::trunc_w_s, reinterpret_cast<const void*>(&orv_trunc_w_s), false, false},
    {T::trunc_w_d, reinterpret_cast<const void*>(&orv_trunc_w_d), true, false},
    {T::trunc_l_s, reinterpret_cast<const void*>(&orv_trunc_l_s), false, true},
    {T::trunc_l_d, reinterpret_cast<const void*>(&orv_trunc_l_d), true, true},
    {T::round_w_s, reinterpret_cast<const void*>(&orv_round_w_s), false, false},
    {T::round_w_d, reinterpret_cast<const void*>(&orv_round_w_d), true, false},
    {T::round_l_s, reinterpret_cast<const void*>(&orv_round_l_s), false, true},
    {T::round_l_d, reinterpret_cast<const void*>(&orv_round_l_d), true, true},
    {T::ceil_w_s, reinterpret_cast<const void*>(&orv_ceil_w_s), false, false},
    {T::ceil_w_d, reinterpret_cast<const void*>(&orv_ceil_w_d), true, false},
    {T::ceil_l_s, reinterpret_cast<const void*>(&orv_ceil_l_s), false, true},
    {T::ceil_l_d, reinterpret_cast<const void*>(&orv_ceil_l_d), true, true},
    {T::floor_w_s, reinterpret_cast<const void*>(&orv_floor_w_s), false, false},
    {T::floor_w_d, reinterpret_cast<const void*>(&orv_floor_w_d), true, false},
    {T::floor_l_s, reinterpret_cast<const void*>(&orv_floor_l_s), false, true},
    {T::floor_l_d, reinterpret_cast<const void*>(&orv_floor_l_d), true, true},
};

// A null result means the transform is not a table conversion; emit_conversion_call, the last
// emitter tried, turns that into a failure.
const Conversion* find_conversion(T kind) {
  for (const Conversion& conversion : kConversions) {
    if (conversion.kind == kind)
      return &conversion;
  }
  return nullptr;
}

}  // namespace

// General registers lie 8 bytes apart from r0, so register 29 is at offset 232 from it. The number
// is not checked: a -1 from gpr_number would address memory before the array.
x86::Mem LiveEmitter::gpr_slot(int reg, uint32_t size) {
  return x86::ptr(kContext, static_cast<int32_t>(offsetof(recomp_context, r0) + 8 * static_cast<size_t>(reg)), size);
}

x86::Mem LiveEmitter::fpr_slot(int fpr, uint32_t size) {
  return x86::ptr(kContext, static_cast<int32_t>(offsetof(recomp_context, f0) + 8 * static_cast<size_t>(fpr)), size);
}

// Gives the operand for a 32-bit view and may emit code to do so. An even register is the low 4
// bytes of its own slot. An odd one is reached through the f_odd pointer, read from ctx when the
// code runs: register 1 is at offset 0 from it, register 5 at 32. For an odd register `pointer` is
// overwritten, and the operand is valid only until that register changes.
x86::Mem LiveEmitter::low32_view(int fpr, const x86::Gp& pointer) {
  if (fpr % 2 == 0)
    return fpr_slot(fpr, 4);
  a_.mov(pointer.r64(), x86::qword_ptr(kContext, static_cast<int32_t>(offsetof(recomp_context, f_odd))));
  return x86::dword_ptr(pointer.r64(), (fpr - 1) * 8);
}

// Fills the full 64-bit dst; the 32-bit moves clear its upper half, so a caller that needs a
// signed word must extend it itself. An odd low32 view also overwrites rsi, so nothing live may be
// kept there across such a load. Returns false, with nothing emitted, for a source it cannot read,
// such as a high half.
bool LiveEmitter::load_value(const x86::Gp& dst, OperandSource source, const InstructionFields& fields) {
  const x86::Gp d = dst.r64();
  switch (home_of(source)) {
    case Home::gpr: {
      const int reg = gpr_number(source, fields);
      if (reg == 0) {
        // Register 0 reads as zero without touching its slot. The xor changes the flags, so a load
        // must not be placed between a compare and the instruction that uses its result.
        a_.xor_(d.r32(), d.r32());
      } else {
        a_.mov(d, gpr_slot(reg));
      }
      return true;
    }
    case Home::fpr_bits:
      a_.mov(d, fpr_slot(fp_register_of(source, fields)));
      return true;
    case Home::fpr_single:
      a_.mov(d.r32(), fpr_slot(fp_register_of(source, fields), 4));
      return true;
    case Home::fpr_low32:
      a_.mov(d.r32(), low32_view(fp_register_of(source, fields), x86::rsi));
      return true;
    case Home::host_register:
      a_.mov(d, host_register_of(source));
      return true;
    case Home::none:
      break;
  }
  switch (source) {
    case S::imm16_unsigned:
      a_.mov(d.r32(), uint32_t{fields.immediate});
      return true;
    case S::imm16_signed:
      // Extended while generating, so 0xFFFC becomes the 64-bit constant -4.
      a_.mov(d, static_cast<int64_t>(static_cast<int16_t>(fields.immediate)));
      return true;
    case S::shift_amount:
      a_.mov(d.r32(), static_cast<uint32_t>(fields.sa));
      return true;
    case S::shift_amount_plus32:
      // The wide shift forms encode the count less 32: an sa of 4 shifts by 36.
      a_.mov(d.r32(), static_cast<uint32_t>(fields.sa + 32));
      return true;
    case S::zero:
      a_.xor_(d.r32(), d.r32());
      return true;
    default:
      return false;
  }
}

// The counterpart of load_value. A GPR or host register takes all 64 bits, so word results must be
// sign-extended before they get here; the single and low32 homes take 4 bytes and leave the rest
// alone. An odd low32 view uses rdx for its pointer, so `value` must not be in rdx. Returns false
// for operands that cannot be written, such as immediates.
bool LiveEmitter::store_value(OperandSource dest, const x86::Gp& value, const InstructionFields& fields) {
  const x86::Gp v = value.r64();
  switch (home_of(dest)) {
    case Home::gpr: {
      const int reg = gpr_number(dest, fields);
      // A write to register 0 is dropped but still counts as success.
      if (reg != 0)
        a_.mov(gpr_slot(reg), v);
      return true;
    }
    case Home::fpr_bits:
      a_.mov(fpr_slot(fp_register_of(dest, fields)), v);
      return true;
    case Home::fpr_single:
      a_.mov(fpr_slot(fp_register_of(dest, fields), 4), v.r32());
      return true;
    case Home::fpr_low32:
      a_.mov(low32_view(fp_register_of(dest, fields), x86::rdx), v.r32());
      return true;
    case Home::host_register:
      a_.mov(host_register_of(dest), v);
      return true;
    case Home::none:
      break;
  }
  return false;
}

// Leaves the run-time address of a relocated symbol in dst, using no other register. The address
// of the table entry is built into the code, so the table must stay in place as long as the code
// can run. Callers then take the half they need from the low 16 bits. A missing table returns
// false before anything is emitted.
bool LiveEmitter::load_section_relative_address(const x86::Gp& dst, const InstructionFields& fields) {
  const uint32_t* table = fields.reloc_is_reference ? inputs_.base_section_addresses : inputs_.local_section_addresses;
  if (table == nullptr)
    return false;
  // The entry is read when the code runs: the mod manager fills the tables after generation.
  a_.mov(dst.r64(), reinterpret_cast<uint64_t>(table + fields.reloc_section));
  a_.mov(dst.r32(), x86::dword_ptr(dst.r64()));
  if (fields.reloc_offset != 0)
    a_.add(dst.r32(), fields.reloc_offset);
  // Guest addresses are kept sign-extended: 0x80129ABC becomes 0xFFFFFFFF80129ABC, the form that
  // the bias in kMemory expects.
  a_.movsxd(dst.r64(), dst.r32());
  return true;
}

// Prepares the unaligned loads and stores. Takes the guest address in rax and leaves there the
// address rounded down to the word or doubleword, the memory content in `old`, and in ecx the
// shift in bits. For a word address ending in 2, the left form gets 2 * 8 = 16 and the right form
// (3 - 2) * 8 = 8. rcx is overwritten, so a value held there must be moved first.
void LiveEmitter::split_unaligned(bool word, bool left, const x86::Gp& old) {
  const uint32_t m = word ? 3 : 7;
  a_.mov(x86::rcx, x86::rax);
  a_.and_(x86::ecx, m);
  a_.and_(x86::rax, ~int32_t(m));
  if (word) {
    a_.movsxd(old.r64(), x86::dword_ptr(kMemory, x86::rax));
  } else {
    a_.mov(old.r64(), x86::qword_ptr(kMemory, x86::rax));
    // The two words of a doubleword are swapped in host memory, so the halves are exchanged to
    // give the guest's value.
    a_.rol(old.r64(), 32);
  }
  // The right forms count their bytes from the other end.
  if (!left) {
    a_.neg(x86::ecx);
    a_.add(x86::ecx, m);
  }
  a_.shl(x86::ecx, 3);
}

// Builds the mask of the bits that come from the shifted part, using the count split_unaligned
// left in cl. The word form extends bit 31 upwards: a mask that covers the sign bit also replaces
// the upper half of the register, and one that does not, such as 0x00FFFFFF, keeps it.
void LiveEmitter::shifted_mask(bool word, bool shift_left, const x86::Gp& mask) {
  if (word) {
    a_.mov(mask.r32(), 0xFFFFFFFFu);
    shift_left ? a_.shl(mask.r32(), x86::cl) : a_.shr(mask.r32(), x86::cl);
    a_.movsxd(mask.r64(), mask.r32());
  } else {
    a_.mov(mask.r64(), -1);
    shift_left ? a_.shl(mask.r64(), x86::cl) : a_.shr(mask.r64(), x86::cl);
  }
}

// Computes into = (into & ~mask) | (part & mask). Both part and mask are destroyed, and the three
// registers must be distinct.
void LiveEmitter::merge(const x86::Gp& into, const x86::Gp& part, const x86::Gp& mask) {
  a_.and_(part.r64(), mask.r64());
  a_.not_(mask.r64());
  a_.and_(into.r64(), mask.r64());
  a_.or_(into.r64(), part.r64());
}

// Arguments follow the System V order: memory in rdi, ctx in rsi, value in rdx. Whatever the
// emitted code holds in caller-saved registers is lost across the call.
void LiveEmitter::call_with_context(const void* function, uint64_t value) {
  rdram_argument(x86::rdi);
  a_.mov(x86::rsi, kContext);
  a_.mov(x86::rdx, value);
  call(function);
}

// Generated functions take the memory base in rdi and ctx in rsi, and move both to registers that
// survive calls. The saved registers have to be pushed before they are overwritten.
void LiveEmitter::prologue() {
  for (const x86::Gp& reg : host::kSaved)
    a_.push(reg);
  a_.mov(kContext, x86::rsi);
  a_.mov(kMemory, x86::rdi);
  // Biases the base so a sign-extended guest address can be used directly as an index:
  // 0xFFFFFFFF80000400 plus 0x80000000 wraps to 0x400. The constant goes through eax, which clears
  // the upper half; as an immediate of a 64-bit add it would be sign-extended to a negative
  // number.
  a_.mov(x86::eax, 0x80000000u);
  a_.add(kMemory, x86::rax);
}

void LiveEmitter::epilogue() {
  // Pops in the reverse order of the pushes. The 4 is the last index of kSaved and must change
  // with its length. Five pushes and the return address make 48 bytes, which keeps the stack on
  // the 16-byte boundary the System V ABI asks for at calls.
  for (int i = 4; i >= 0; --i)
    a_.pop(host::kSaved[i]);
  a_.ret();
}

LiveGenerator::LiveGenerator(size_t function_count, const LiveCodegenInputs& inputs)
    : assembly_(std::make_unique<platform::codegen::Assembly>()), inputs_(inputs), state_(std::make_unique<State>()) {
  state_->entry_labels.resize(function_count);
  state_->begun.assign(function_count, false);
}

// Defined here, where State is a complete type, because destroying a unique_ptr needs the full
// definition.
LiveGenerator::~LiveGenerator() = default;

namespace {

// Whether the live back end emits the combine: no 32-bit views or high halves but a word
// load into an FP register's low word, only a low-half relocation of an immediate in an
// addition or a load, the input transforms it applies, and no constant true.
bool combine_supported(const CombineDesc& desc, const InstructionFields& fields) {
  const S a_source = desc.inputs[0], b_source = desc.inputs[1];
  if (is_low32_view(a_source) || is_low32_view(b_source) || (is_low32_view(desc.output) && desc.kind != K::load_word) ||
      is_high32(a_source) || is_high32(b_source) || is_high32(desc.output))
    return false;
  if (fields.reloc_kind != 0 && !(fields.reloc_kind == R_MIPS_LO16 && is_immediate(b_source) &&
                                  (desc.kind == K::add_word || desc.kind == K::add_dword || is_load(desc.kind))))
    return false;
  const T t0 = desc.input_transforms[0], t1 = desc.input_transforms[1];
  // The accepted transforms need no code of their own. as_signed on the first input picks the
  // comparison's condition, zext_word is met by word operations reading only eax, and the shift
  // masks match what the processor does with cl: 5 bits for a 32-bit operand, 6 for a 64-bit one.
  if (!(t0 == T::none || t0 == T::zext_word || t0 == T::as_signed || t0 == T::as_unsigned) ||
      !(t1 == T::none || t1 == T::as_signed || t1 == T::as_unsigned || t1 == T::mask_shift5 || t1 == T::mask_shift6))
    return false;
  return desc.kind != K::const_true;
}

// Together with is_double_combine this routes a kind to emit_fp_combine, which treats a kind that
// is not single as double. A new FP kind must be added to one of the two lists.
bool is_single_combine(K kind) {
  return kind == K::add_single || kind == K::subtract_single || kind == K::mul_single || kind == K::div_single ||
         kind == K::cmp_eq_single || kind == K::cmp_lt_single || kind == K::cmp_le_single;
}

bool is_double_combine(K kind) {
  return kind == K::add_double || kind == K::subtract_double || kind == K::mul_double || kind == K::div_double ||
         kind == K::cmp_eq_double || kind == K::cmp_lt_double || kind == K::cmp_le_double;
}

// Floating point: the inputs are FP slots; a comparison stores 0 or 1 to the output.
bool emit_fp_combine(LiveEmitter& e, const CombineDesc& desc, const InstructionFields& fields) {
  x86::Assembler& a = e.as();
  const K kind = desc.kind;
  const S a_source = desc.inputs[0], b_source = desc.inputs[1];
  const bool single = is_single_combine(kind);
  // Both inputs must have the format of the operation; this also ensures that fa and fb are FP
  // register numbers before slots are built from them.
  if (!(single ? is_single(a_source) && is_single(b_source) : is_double(a_source) && is_double(b_source)))
    return false;
  const int fa = fp_register_of(a_source, fields), fb = fp_register_of(b_source, fields);
  const uint32_t size = single ? 4 : 8;
  auto load = [&](const x86::Xmm& x, int fpr) {
    single ? a.movss(x, e.fpr_slot(fpr, 4)) : a.movsd(x, e.fpr_slot(fpr));
  };
  if (kind == K::cmp_eq_single || kind == K::cmp_eq_double || kind == K::cmp_lt_single || kind == K::cmp_lt_double ||
      kind == K::cmp_le_single || kind == K::cmp_le_double) {
    // Ordered comparisons: an unordered pair gives 0.
    if (kind == K::cmp_eq_single || kind == K::cmp_eq_double) {
      load(x86::xmm0, fa);
      single ? a.ucomiss(x86::xmm0, e.fpr_slot(fb, 4)) : a.ucomisd(x86::xmm0, e.fpr_slot(fb));
      // An unordered compare sets the zero flag as well as the parity flag, so sete alone would
      // report NaN equal to NaN. The setnp result clears that case.
      a.sete(x86::al);
      a.setnp(x86::cl);
      a.and_(x86::al, x86::cl);
    } else {
      // a < b is tested as b > a because seta and setae need a clear carry flag, and an unordered
      // compare sets it. For 1.0 < 2.0, xmm0 holds 2.0, is above 1.0, and al becomes 1; with a NaN
      // on either side al is 0.
      load(x86::xmm0, fb);  // b > a, b >= a
      single ? a.ucomiss(x86::xmm0, e.fpr_slot(fa, 4)) : a.ucomisd(x86::xmm0, e.fpr_slot(fa));
      (kind == K::cmp_lt_single || kind == K::cmp_lt_double) ? a.seta(x86::al) : a.setae(x86::al);
    }
    // The set instructions write only al, and store_value may store all 64 bits.
    a.movzx(x86::eax, x86::al);
    return e.store_value(desc.output, x86::rax, fields);
  }
  const int fd = fp_register_of(desc.output, fields);
  if (fd < 0 || (single ? !is_single(desc.output) : !is_double(desc.output)))
    return false;
  // The first input goes into xmm0 and the second is applied from memory, which keeps the order
  // for subtraction and division. The output slot is written last, so fd may be the same register
  // as fa or fb.
  load(x86::xmm0, fa);
  for (const FpArithmetic& arithmetic : kFpArithmetic) {
    if (arithmetic.kind == kind)
      a.emit(arithmetic.instruction, x86::xmm0, e.fpr_slot(fb, size));
  }
  single ? a.movss(e.fpr_slot(fd, 4), x86::xmm0) : a.movsd(e.fpr_slot(fd), x86::xmm0);
  return true;
}

// A load from the guest address in rax (its byte or halfword by the byte-order rule);
// the result in rax, unless a word loaded into an FP register's low word was stored
// already (`stored`).
bool emit_load(LiveEmitter& e, const CombineDesc& desc, const InstructionFields& fields, bool& stored) {
  x86::Assembler& a = e.as();
  const K kind = desc.kind;
  switch (kind) {
    case K::load_dword:
      // Guest memory is held as host-order 32-bit words. The doubleword 0x1122334455667788 is
      // stored as the words 0x11223344 and 0x55667788, which a 64-bit host read returns as
      // 0x5566778811223344; rotating by 32 puts the halves right.
      a.mov(x86::rax, x86::ptr(kMemory, x86::rax));
      a.rol(x86::rax, 32);
      return true;
    case K::load_word:
      if (is_low32_view(desc.output)) {
        // Only the word: the rest of the FP slot keeps its value.
        a.mov(x86::eax, x86::dword_ptr(kMemory, x86::rax));
        // Tells the caller that the output is written, so it does not store again.
        stored = true;
        return e.store_value(desc.output, x86::rax, fields);
      }
      a.movsxd(x86::rax, x86::dword_ptr(kMemory, x86::rax));
      return true;
    case K::load_word_u:
      a.mov(x86::eax, x86::dword_ptr(kMemory, x86::rax));
      return true;
    case K::load_half:
    case K::load_half_u:
      // Within a host-order word the halfwords are in reverse order, so guest offset 0 is host
      // offset 2 and the other way round.
      a.xor_(x86::rax, 2);
      kind == K::load_half ? a.movsx(x86::rax, x86::word_ptr(kMemory, x86::rax))
                           : a.movzx(x86::eax, x86::word_ptr(kMemory, x86::rax));
      return true;
    case K::load_byte:
    case K::load_byte_u:
      // Same rule for bytes: in the word 0x11223344, guest byte 0 is 0x11, which the host keeps at
      // offset 3.
      a.xor_(x86::rax, 3);
      kind == K::load_byte ? a.movsx(x86::rax, x86::byte_ptr(kMemory, x86::rax))
                           : a.movzx(x86::eax, x86::byte_ptr(kMemory, x86::rax));
      return true;
    case K::load_dword_left:
    case K::load_dword_right:
    case K::load_word_left:
    case K::load_word_right: {
      // Merges the part of the aligned word (doubleword) that the address selects into
      // the output register's old value.
      const bool word = kind == K::load_word_left || kind == K::load_word_right;
      const bool left = kind == K::load_word_left || kind == K::load_dword_left;
      // Example with memory word 0x11223344 and old register value 0xAABBCCDD. A left load at
      // offset 1 has a count of 8: the part is 0x22334400, the mask covers all but the low byte,
      // and the result is 0x223344DD. A right load at offset 2 also has a count of 8: part
      // 0x00112233, mask 0x00FFFFFF, result 0xAA112233.
      e.split_unaligned(word, left, x86::rdx);
      e.shifted_mask(word, left, x86::rsi);
      left ? a.shl(x86::rdx, x86::cl) : a.shr(x86::rdx, x86::cl);
      // The 64-bit left shift moved bits past bit 31. Extending from the new bit 31 replaces them
      // with the sign a loaded word must have.
      if (kind == K::load_word_left)
        a.movsxd(x86::rdx, x86::edx);
      // The address in rax is finished with by now and gives way to the old register value. rsi
      // must still hold the mask, which relies on combine_supported having rejected low32 outputs
      // here, since loading one could overwrite rsi.
      if (!e.load_value(x86::rax, desc.output, fields))
        return false;
      e.merge(x86::rax, x86::rdx, x86::rsi);
      return true;
    }
    default:
      return false;
  }
}

// Integer kinds and loads: a in rax, b (or the relocated low half) in rcx; the result
// stored to the output.
bool emit_integer_combine(LiveEmitter& e, const CombineDesc& desc, const InstructionFields& fields) {
  x86::Assembler& a = e.as();
  const K kind = desc.kind;
  if (!e.load_value(x86::rax, desc.inputs[0], fields))
    return false;
  // With a relocation the immediate in the instruction is ignored and the symbol's low half takes
  // its place, sign-extended as the processor would extend it. The load uses only rcx, so the
  // first operand in rax survives.
  if (fields.reloc_kind != 0) {
    if (!e.load_section_relative_address(x86::rcx, fields))
      return false;
    a.movsx(x86::rcx, x86::cx);
  } else if (!e.load_value(x86::rcx, desc.inputs[1], fields)) {
    return false;
  }
  if (is_load(kind))
    a.add(x86::rax, x86::rcx);  // the guest address
  for (const IntegerOp& op : kIntegerOps) {
    if (op.kind != kind)
      continue;
    // A word operation works on the low words and sign-extends its result; the word
    // arithmetic shift shifts the whole register by a count below 32 first.
    if (kind == K::sar_word)
      a.and_(x86::ecx, 31);
    const x86::Gp value = op.word ? x86::Gp(x86::eax) : x86::Gp(x86::rax);
    const x86::Gp by = op.shift ? x86::Gp(x86::cl) : op.word ? x86::Gp(x86::ecx) : x86::Gp(x86::rcx);
    a.emit(op.instruction, value, by);
    if (kind == K::nor_dword)
      a.not_(x86::rax);
    // Word results are kept sign-extended in 64-bit registers: 0x7FFFFFFF + 1 gives 0x80000000 in
    // eax and 0xFFFFFFFF80000000 in rax.
    if (op.word || kind == K::sar_word)
      a.movsxd(x86::rax, x86::eax);
    return e.store_value(desc.output, x86::rax, fields);
  }
  switch (kind) {
    case K::cmp_eq:
    case K::cmp_ne:
    case K::cmp_lt:
    case K::cmp_le:
    case K::cmp_gt:
    case K::cmp_ge:
      // Compares all 64 bits, for signed and unsigned alike; the condition chosen next is the sole
      // difference.
      a.cmp(x86::rax, x86::rcx);
      a.set(comparison_condition(kind, desc.input_transforms[0] == T::as_signed), x86::al);
      a.movzx(x86::eax, x86::al);
      break;
    // Every kind left over is passed to emit_load, which rejects those that are not loads.
    default: {
      bool stored = false;
      if (!emit_load(e, desc, fields, stored))
        return false;
      if (stored)
        return true;
      break;
    }
  }
  return e.store_value(desc.output, x86::rax, fields);
}

}  // namespace

void LiveGenerator::gen_combine(const CombineDesc& desc, const InstructionFields& fields) {
  if (failed_)
    return;
  // A result for register 0 has no effect, so nothing is emitted. The test comes before the
  // support check, so an unsupported combine into register 0 does not fail the generation; a load
  // into it makes no memory access.
  if (gpr_number(desc.output, fields) == 0)
    return;
  if (!combine_supported(desc, fields))
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  bool emitted = false;
  if (is_single_combine(desc.kind) || is_double_combine(desc.kind)) {
    emitted = emit_fp_combine(e, desc, fields);
  } else if (desc.kind == K::const_false) {
    e.as().xor_(x86::eax, x86::eax);
    emitted = e.store_value(desc.output, x86::rax, fields);
  } else {
    emitted = emit_integer_combine(e, desc, fields);
  }
  // Some instructions may already have been emitted when a helper gives up, so a false result has
  // to fail the whole generation and not just this operation.
  if (!emitted)
    fail();
}

namespace {

// What an emitter made of a transform: its code, a failure, or nothing (another kind).
enum class Emitted { done, failed, other };

Emitted emitted(bool done) { return done ? Emitted::done : Emitted::failed; }

// A relocated upper half: the high half that, with the sign-extended low half added,
// gives the address.
bool emit_relocated_upper_half(LiveEmitter& e, const TransformDesc& desc, const InstructionFields& fields) {
  x86::Assembler& a = e.as();
  if (!(desc.kind == T::upper_half && desc.input == S::imm16_unsigned && fields.reloc_kind == R_MIPS_HI16))
    return false;
  if (!e.load_section_relative_address(x86::rax, fields))
    return false;
  // Undoes in advance the borrow that a negative low half causes. For 0x80129ABC the low half
  // extends to -0x6544, so the upper part becomes 0x80130000, and adding -0x6544 later gives
  // 0x80129ABC again. The low-half code in emit_integer_combine and gen_store must keep extending
  // with sign for this to hold.
  a.movsx(x86::rcx, x86::ax);
  a.sub(x86::rax, x86::rcx);
  return e.store_value(desc.output, x86::rax, fields);
}

// Moves, word sign extensions and the upper half of an immediate.
Emitted emit_integer_transform(LiveEmitter& e, const TransformDesc& desc, const InstructionFields& fields) {
  x86::Assembler& a = e.as();
  switch (desc.kind) {
    case T::none:
      // Copies bits between any two homes through rax, without converting them. A 32-bit source
      // reaches a GPR with its upper half zero; sext_word is the form that extends it.
      return emitted(e.load_value(x86::rax, desc.input, fields) && e.store_value(desc.output, x86::rax, fields));
    case T::sext_word:
    case T::cast_int32:
      if (!e.load_value(x86::rax, desc.input, fields))
        return Emitted::failed;
      a.movsxd(x86::rax, x86::eax);
      return emitted(e.store_value(desc.output, x86::rax, fields));
    case T::upper_half:
      if (!is_immediate(desc.input))
        return Emitted::failed;
      // The shift is done unsigned, as 0x8012 << 16 would overflow an int; the cast then extends
      // the sign, giving 0xFFFFFFFF80120000. A relocated upper half does not come here, because
      // gen_transform handles it first.
      a.mov(x86::rax, static_cast<int64_t>(static_cast<int32_t>(uint32_t{fields.immediate} << 16)));
      return emitted(e.store_value(desc.output, x86::rax, fields));
    default:
      return Emitted::other;
  }
}

// Negation, absolute value, square root and the exact conversions between FP formats
// and from integers.
Emitted emit_fp_transform(LiveEmitter& e, const TransformDesc& desc, const InstructionFields& fields) {
  x86::Assembler& a = e.as();
  // Read for each kind, but meaningful only for those with FP operands; the integer-input
  // conversions below use only fd.
  const int fd = fp_register_of(desc.output, fields), fs = fp_register_of(desc.input, fields);
  switch (desc.kind) {
    case T::neg_single:
    case T::abs_single:
      if (!is_single(desc.input) || !is_single(desc.output))
        return Emitted::failed;
      a.mov(x86::eax, e.fpr_slot(fs, 4));
      // Changes just the sign bit with integer instructions, so a NaN keeps its payload and no FP
      // exception is raised.
      desc.kind == T::neg_single ? a.xor_(x86::eax, 0x80000000u) : a.and_(x86::eax, 0x7FFFFFFF);
      a.mov(e.fpr_slot(fd, 4), x86::eax);
      return Emitted::done;
    case T::neg_double:
    case T::abs_double:
      if (!is_double(desc.input) || !is_double(desc.output))
        return Emitted::failed;
      a.mov(x86::rax, e.fpr_slot(fs));
      // Single-bit instructions are used because xor and and take no 64-bit immediate.
      desc.kind == T::neg_double ? a.btc(x86::rax, 63) : a.btr(x86::rax, 63);
      a.mov(e.fpr_slot(fd), x86::rax);
      return Emitted::done;
    case T::sqrt_single:
      a.sqrtss(x86::xmm0, e.fpr_slot(fs, 4));
      a.movss(e.fpr_slot(fd, 4), x86::xmm0);
      return Emitted::done;
    case T::sqrt_double:
      a.sqrtsd(x86::xmm0, e.fpr_slot(fs));
      a.movsd(e.fpr_slot(fd), x86::xmm0);
      return Emitted::done;
    case T::cvt_s_w:
    case T::cvt_d_w:
    case T::cvt_s_l:
    case T::cvt_d_l: {
      const bool from_64 = desc.kind == T::cvt_s_l || desc.kind == T::cvt_d_l;
      if (!e.load_value(x86::rax, desc.input, fields))
        return Emitted::failed;
      // cvtsi2ss and cvtsi2sd write only the low part of xmm0, so clearing it first removes the
      // dependency on its earlier content.
      a.xorps(x86::xmm0, x86::xmm0);
      if (desc.kind == T::cvt_s_w || desc.kind == T::cvt_s_l) {
        // The word forms read eax as a signed 32-bit number, so the zero upper half left by a
        // 32-bit load does not matter.
        from_64 ? a.cvtsi2ss(x86::xmm0, x86::rax) : a.cvtsi2ss(x86::xmm0, x86::eax);
        a.movss(e.fpr_slot(fd, 4), x86::xmm0);
      } else {
        from_64 ? a.cvtsi2sd(x86::xmm0, x86::rax) : a.cvtsi2sd(x86::xmm0, x86::eax);
        a.movsd(e.fpr_slot(fd), x86::xmm0);
      }
      return Emitted::done;
    }
    case T::cvt_d_s:
      a.cvtss2sd(x86::xmm0, e.fpr_slot(fs, 4));
      a.movsd(e.fpr_slot(fd), x86::xmm0);
      return Emitted::done;
    case T::cvt_s_d:
      a.cvtsd2ss(x86::xmm0, e.fpr_slot(fs));
      a.movss(e.fpr_slot(fd, 4), x86::xmm0);
      return Emitted::done;
    default:
      return Emitted::other;
  }
}

// A conversion of the table to an integer, through its runtime routine.
bool emit_conversion_call(LiveEmitter& e, const TransformDesc& desc, const InstructionFields& fields) {
  x86::Assembler& a = e.as();
  const int fs = fp_register_of(desc.input, fields);
  const Conversion* conversion = find_conversion(desc.kind);
  if (conversion == nullptr || fs < 0)
    return false;
  conversion->from_double ? a.movsd(x86::xmm0, e.fpr_slot(fs)) : a.movss(x86::xmm0, e.fpr_slot(fs, 4));
  // Argument in xmm0 and integer result in rax, as System V passes them. Guest values are in ctx
  // or in registers kept for the whole function, so nothing needs saving around the call.
  e.call(conversion->function);
  // A 32-bit result is sign-extended into a GPR, stored as a word into a 32-bit view.
  if (!conversion->to_64)
    a.movsxd(x86::rax, x86::eax);
  return e.store_value(desc.output, x86::rax, fields);
}

}  // namespace

void LiveGenerator::gen_transform(const TransformDesc& desc, const InstructionFields& fields) {
  if (failed_)
    return;
  if (gpr_number(desc.output, fields) == 0)
    return;
  if ((is_low32_view(desc.input) && is_low32_view(desc.output)) || is_high32(desc.input) || is_high32(desc.output))
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  // A relocation is handled completely or fails; it must not fall through to the plain transforms,
  // which would use the immediate as it stands.
  if (fields.reloc_kind != 0) {
    if (!emit_relocated_upper_half(e, desc, fields))
      fail();
    return;
  }
  // The emitters are tried in turn until one knows the kind. An emitter may return Emitted::other
  // only if it has emitted nothing, or the next one would add to unfinished code.
  Emitted result = emit_integer_transform(e, desc, fields);
  if (result == Emitted::other)
    result = emit_fp_transform(e, desc, fields);
  if (result == Emitted::other)
    result = emitted(emit_conversion_call(e, desc, fields));
  if (result == Emitted::failed)
    fail();
}

void LiveGenerator::gen_store(const StoreDesc& desc, const InstructionFields& fields) {
  if (failed_)
    return;
  if (is_high32(desc.value))
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  x86::Assembler& a = e.as();
  // The address in rax, the value in rcx.
  if (fields.reloc_kind == 0) {
    // Unlike load_value, this reads the slot of rs even for register 0, so the r0 slot in ctx must
    // hold zero; store_value keeps to that by dropping writes to it.
    a.mov(x86::rax, e.gpr_slot(fields.rs));
    a.add(x86::rax, static_cast<int32_t>(static_cast<int16_t>(fields.immediate)));
  } else if (fields.reloc_kind == R_MIPS_LO16) {
    if (!e.load_section_relative_address(x86::rax, fields))
      return fail();
    a.movsx(x86::rax, x86::ax);
    a.add(x86::rax, e.gpr_slot(fields.rs));
  } else {
    return fail();
  }
  // Loading the value can use rsi but leaves rax alone, so the address is still there for the
  // switch. Register 0 as the value stores zero.
  if (!e.load_value(x86::rcx, desc.value, fields))
    return fail();
  switch (desc.kind) {
    case StoreKind::store_dword:
    case StoreKind::store_fpr_dword:
      // The reverse of the rotation in load_dword, putting the high word at the lower address.
      a.rol(x86::rcx, 32);
      a.mov(x86::qword_ptr(kMemory, x86::rax), x86::rcx);
      return;
    case StoreKind::store_word:
    case StoreKind::store_fpr_word:
      a.mov(x86::dword_ptr(kMemory, x86::rax), x86::ecx);
      return;
    case StoreKind::store_half:
      // The same address adjustments as in emit_load; the two must agree, or a halfword or byte
      // would be read back from another place.
      a.xor_(x86::rax, 2);
      a.mov(x86::word_ptr(kMemory, x86::rax), x86::cx);
      return;
    case StoreKind::store_byte:
      a.xor_(x86::rax, 3);
      a.mov(x86::byte_ptr(kMemory, x86::rax), x86::cl);
      return;
    case StoreKind::store_word_left:
    case StoreKind::store_word_right:
    case StoreKind::store_dword_left:
    case StoreKind::store_dword_right: {
      // Merges the register's part into the aligned word (doubleword) in memory.
      const bool word = desc.kind == StoreKind::store_word_left || desc.kind == StoreKind::store_word_right;
      const bool left = desc.kind == StoreKind::store_word_left || desc.kind == StoreKind::store_dword_left;
      // split_unaligned needs rcx for the shift count, so the value moves out of it first.
      a.mov(x86::rdx, x86::rcx);  // value
      e.split_unaligned(word, left, x86::rdi);
      // Shifts go the opposite way to the loads, as the register's bytes move to their place in
      // memory. Storing 0xAABBCCDD left at offset 1 over 0x11223344 has a count of 8: the mask is
      // 0x00FFFFFF and memory becomes 0x11AABBCC. The mask also drops bits that the 64-bit right
      // shift brings down from the upper half.
      left ? a.shr(x86::rdx, x86::cl) : a.shl(x86::rdx, x86::cl);
      e.shifted_mask(word, !left, x86::rsi);
      e.merge(x86::rdi, x86::rdx, x86::rsi);
      if (word) {
        a.mov(x86::dword_ptr(kMemory, x86::rax), x86::edi);
      } else {
        // split_unaligned exchanged the halves when it read the doubleword, so they are exchanged
        // back before the write.
        a.rol(x86::rdi, 32);
        a.mov(x86::qword_ptr(kMemory, x86::rax), x86::rdi);
      }
      return;
    }
  }
  fail();
}

namespace {

// A multiply or divide operand in `dst`: the register, as a sign- or zero-extended word
// for the word forms.
void load_operand(LiveEmitter& e, const InstructionFields& fields, const x86::Gp& dst, S source, bool word, bool sign) {
  // The 32-bit move of a register to itself is not idle: it clears the upper half, which makes the
  // zero-extended word. Without `word` the 64-bit value is left as loaded and `sign` has no
  // effect.
  x86::Assembler& a = e.as();
  e.load_value(dst, source, fields);
  if (word)
    sign ? a.movsxd(dst.r64(), dst.r32()) : a.mov(dst.r32(), dst.r32());
}

// mult, multu, dmult, dmultu: the product's low and high halves into lo and hi.
void emit_multiply(LiveEmitter& e, const InstructionFields& fields, Op instruction) {
  x86::Assembler& a = e.as();
  if (instruction == Op::mult || instruction == Op::multu) {
    load_operand(e, fields, x86::rax, S::gpr_rs, true, instruction == Op::mult);
    load_operand(e, fields, x86::rcx, S::gpr_rt, true, instruction == Op::mult);
    // One 64-bit multiply serves both word forms, because the operands are already extended and
    // the full product fits in 64 bits. For multu, 0xFFFFFFFF squared is 0xFFFFFFFE00000001: lo
    // becomes 1 and hi becomes 0xFFFFFFFE, sign-extended.
    a.imul(x86::rax, x86::rcx);
    a.movsxd(kLo, x86::eax);
    a.mov(kHi, x86::rax);
    a.sar(kHi, 32);
    return;
  }
  load_operand(e, fields, x86::rax, S::gpr_rs, false, false);
  load_operand(e, fields, x86::rcx, S::gpr_rt, false, false);
  // These forms leave the 128-bit product in rdx:rax; signed and unsigned products differ in the
  // high half, so the two instructions are not interchangeable.
  instruction == Op::dmult ? a.imul(x86::rdx, x86::rax, x86::rcx) : a.mul(x86::rdx, x86::rax, x86::rcx);
  a.mov(kLo, x86::rax);
  a.mov(kHi, x86::rdx);
}

// div, ddiv: a zero divisor leaves the dividend in hi and -1 (or 1 for a negative
// dividend) in lo.
void emit_signed_divide(LiveEmitter& e, const InstructionFields& fields, bool word, asmjit::Label done,
                        asmjit::Label divide) {
  x86::Assembler& a = e.as();
  load_operand(e, fields, x86::rax, S::gpr_rs, word, true);
  load_operand(e, fields, x86::rcx, S::gpr_rt, word, true);
  // The zero test is emitted because idiv would raise a processor exception on a zero divisor. It
  // sees all 64 bits, which is right for words too, as they are already extended.
  a.test(x86::rcx, x86::rcx);
  a.jnz(divide);
  a.mov(kHi, x86::rax);
  a.mov(kLo, -1);
  a.mov(x86::edx, 1);
  a.test(x86::rax, x86::rax);
  // The sign flag comes from the test of the dividend just before. 5 / 0 keeps -1 in lo, and -5 /
  // 0 takes the 1 from rdx.
  a.cmovs(kLo, x86::rdx);
  a.jmp(done);
  e.assembly().bind(divide);
  // This quotient does not fit in 64 bits and idiv would raise an exception. Dividing by 1 instead
  // gives the wanted quotient and remainder. The word form needs no such case: it divides in 64
  // bits, where 0x80000000 fits.
  if (!word) {
    // The most negative value divided by -1 is itself, remainder 0.
    asmjit::Label ordinary = e.assembly().new_label();
    a.cmp(x86::rcx, -1);
    a.jne(ordinary);
    a.mov(x86::rdx, INT64_MIN);
    a.cmp(x86::rax, x86::rdx);
    a.jne(ordinary);
    a.mov(x86::ecx, 1);
    e.assembly().bind(ordinary);
  }
  // Must come after the overflow check, which uses rdx; idiv takes its dividend from rdx:rax.
  a.cqo(x86::rdx, x86::rax);
  a.idiv(x86::rdx, x86::rax, x86::rcx);
  if (word) {
    // For -2147483648 / -1 eax is 0x80000000, which extends to the most negative word, as the
    // guest expects.
    a.movsxd(kLo, x86::eax);
    a.movsxd(kHi, x86::edx);
  } else {
    a.mov(kLo, x86::rax);
    a.mov(kHi, x86::rdx);
  }
  e.assembly().bind(done);
}

// divu, ddivu: a zero divisor leaves the dividend in hi and all ones in lo.
void emit_unsigned_divide(LiveEmitter& e, const InstructionFields& fields, bool word, asmjit::Label done,
                          asmjit::Label divide) {
  x86::Assembler& a = e.as();
  load_operand(e, fields, x86::rax, S::gpr_rs, word, false);
  load_operand(e, fields, x86::rcx, S::gpr_rt, word, false);
  a.test(x86::rcx, x86::rcx);
  a.jnz(divide);
  // The word was loaded zero-extended for the division, but hi holds words sign-extended, so it is
  // extended again here.
  word ? a.movsxd(kHi, x86::eax) : a.mov(kHi, x86::rax);
  a.mov(kLo, -1);
  a.jmp(done);
  e.assembly().bind(divide);
  // div takes edx:eax or rdx:rax as the dividend; a leftover value in rdx would give a wrong
  // quotient or an exception.
  a.xor_(x86::edx, x86::edx);
  if (word) {
    a.div(x86::edx, x86::eax, x86::ecx);
    // Unsigned results are stored sign-extended as well: 0xFFFFFFFE / 1 leaves 0xFFFFFFFFFFFFFFFE
    // in lo.
    a.movsxd(kLo, x86::eax);
    a.movsxd(kHi, x86::edx);
  } else {
    a.div(x86::rdx, x86::rax, x86::rcx);
    a.mov(kLo, x86::rax);
    a.mov(kHi, x86::rdx);
  }
  e.assembly().bind(done);
}

}  // namespace

void LiveGenerator::gen_mul_div(Op instruction, int rs, int rt) {
  if (failed_)
    return;
  LiveEmitter e(*assembly_, inputs_);
  const InstructionFields fields{.rd = 0, .rs = rs, .rt = rt};
  // New labels for each instruction, since a label can be bound only once. The multiplies neither
  // bind them nor jump to them.
  asmjit::Label done = e.assembly().new_label(), divide = e.assembly().new_label();
  switch (instruction) {
    case Op::mult:
    case Op::multu:
    case Op::dmult:
    case Op::dmultu:
      emit_multiply(e, fields, instruction);
      return;
    case Op::div:
    case Op::ddiv:
      emit_signed_divide(e, fields, instruction == Op::div, done, divide);
      return;
    case Op::divu:
    case Op::ddivu:
      emit_unsigned_divide(e, fields, instruction == Op::divu, done, divide);
      return;
    default:
      return;
  }
}

// Reading into register 0 emits no call, and is accepted even when no callback was supplied.
// Otherwise the callback gets ctx and its whole rax is stored, with no extension added here.
void LiveGenerator::gen_status_read(int reg) {
  if (failed_ || reg == 0)
    return;
  if (inputs_.cop0_status_read == nullptr)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  e.as().mov(x86::rdi, kContext);
  e.call(reinterpret_cast<const void*>(inputs_.cop0_status_read));
  e.as().mov(e.gpr_slot(reg), x86::rax);
}

void LiveGenerator::gen_status_write(int reg) {
  if (failed_)
    return;
  if (inputs_.cop0_status_write == nullptr)
    return fail();
  LiveEmitter e(*assembly_, inputs_);
  e.as().mov(x86::rdi, kContext);
  // A write from register 0 still has to happen, so it passes zero instead of being skipped. Only
  // the low word of the register is passed, as the second argument after ctx.
  reg == 0 ? e.as().xor_(x86::esi, x86::esi) : e.as().mov(x86::esi, e.gpr_slot(reg, 4));
  e.call(reinterpret_cast<const void*>(inputs_.cop0_status_write));
}

void LiveGenerator::gen_fp_control_read(int reg) {
  if (failed_ || reg == 0)
    return;
  LiveEmitter e(*assembly_, inputs_);
  // The routine takes no ctx. Its 32-bit result is sign-extended like other words before it fills
  // the register's slot.
  e.call(reinterpret_cast<const void*>(&read_host_rounding_mode));
  e.as().movsxd(x86::rax, x86::eax);
  e.as().mov(e.gpr_slot(reg), x86::rax);
}

void LiveGenerator::gen_fp_control_write(int reg) {
  if (failed_)
    return;
  LiveEmitter e(*assembly_, inputs_);
  // The low word of the register is the only argument, so it goes in edi; register 0 passes zero.
  reg == 0 ? e.as().xor_(x86::edi, x86::edi) : e.as().mov(x86::edi, e.gpr_slot(reg, 4));
  e.call(reinterpret_cast<const void*>(&set_host_rounding_mode));
}

// This hook and the two after it emit nothing and leave failed_ alone, so calling them does not
// change the generated code.
void LiveGenerator::gen_fr_check(int) {}
void LiveGenerator::gen_nan_check(int, bool) {}
void LiveGenerator::gen_comment(const std::string&) {}

}  // namespace OrvRecomp
