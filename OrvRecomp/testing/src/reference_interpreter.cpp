/*
 * Runs guest MIPS code one instruction at a time, straight from guest memory, as a reference for
 * other ways of running it. call() fetches words and owns the program counter, while execute()
 * carries out one instruction on the context and reports any change of flow in a Step. Integer
 * results come partly from the shared reference helpers, and floating-point work uses the host's
 * arithmetic under the guest's rounding mode. HI, LO, the FP condition and the rounding field live
 * in the interpreter; the other registers live in the context.
 */
#include "OrvRecomp/testing/reference_interpreter.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/mips_reference.h"

namespace OrvRecomp::testing {

namespace {

namespace reference = platform::mips::reference;

// 32-bit results are kept sign-extended in 64-bit registers, so 0x80000000 becomes
// 0xFFFFFFFF80000000.
constexpr uint64_t sext32(uint64_t v) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))); }
constexpr uint64_t sext16(uint32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(v))); }

__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

// Indexed by the guest's two-bit rounding field.
constexpr int kModes[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};

// Float to integer as the guest FPU converts with its invalid-operation trap off:
// NaN and values outside the integer's range give its largest value.
template <class I, class F>
I to_integer(F value, int mode) {
  // nearbyint follows the thread's rounding mode, so the mode is switched for this one call and
  // put back for the arithmetic that follows.
  const int saved = std::fegetround();
  std::fesetround(mode);
  const F rounded = std::nearbyint(value);
  std::fesetround(saved);
  // 2^31 or 2^63, which is exact even in a float, whereas the largest integer itself may not be.
  // The range test comes after rounding: 2147483647.6 rounded to nearest is 2^31, so it is out of
  // range for 32 bits.
  const F bound = std::ldexp(F(1), std::numeric_limits<I>::digits);
  if (std::isnan(rounded) || rounded >= bound || rounded < -bound)
    return std::numeric_limits<I>::max();
  return static_cast<I>(rounded);
}

// The IEEE predicate of c.cond: bit 0 unordered, bit 1 equal, bit 2 less.
bool compare(double a, double b, uint32_t cond) {
  // Combined bits are alternatives: cond 6 means less or equal and is false for a NaN, while cond
  // 7 is true for it.
  const bool unordered = std::isnan(a) || std::isnan(b);
  return ((cond & 1) && unordered) || ((cond & 2) && !unordered && a == b) || ((cond & 4) && !unordered && a < b);
}

}  // namespace

// Tells call() where to go after an instruction. The default means the next word. stop is looked
// at first, then leaves, then jumps.
struct ReferenceInterpreter::Step {
  bool jumps = false;       // the delay slot runs, then execution goes to target
  bool skip_delay = false;  // a likely branch not taken
  bool leaves = false;      // goes to target at once (no delay slot)
  uint32_t target = 0;
  bool stop = false;
  InterpreterStop reason = InterpreterStop::returned;
};

// Expects a sign-extended address, so that the addition wraps to an offset: 0xFFFFFFFF80000004
// becomes 4. Guest words are kept in host byte order, hence the ^ 3, which finds guest byte 0 of a
// word at host byte 3.
uint8_t ReferenceInterpreter::load8(uint64_t address) const {
  const uint64_t offset = address + 0x80000000u;
  return rdram_[offset ^ 3];
}

void ReferenceInterpreter::store8(uint64_t address, uint8_t value) {
  const uint64_t offset = address + 0x80000000u;
  rdram_[offset ^ 3] = value;
}

// Big-endian bytes from `address` on, the first byte the most significant.
uint64_t ReferenceInterpreter::load_be(uint64_t address, int bytes) const {
  uint64_t value = 0;
  // Going byte by byte lets the ^ 3 in load8 apply to each one, so no alignment is needed.
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | load8(address + static_cast<uint64_t>(i));
  return value;
}

void ReferenceInterpreter::store_be(uint64_t address, uint64_t value, int bytes) {
  // Works from the last byte back, taking the lowest bits first. Bits above the stored size are
  // ignored, so callers can pass a whole register.
  for (int i = bytes - 1; i >= 0; --i) {
    store8(address + static_cast<uint64_t>(i), static_cast<uint8_t>(value));
    value >>= 8;
  }
}

// With FR clear, an odd single register is the upper half of the even slot before it: f5 is read
// from bits 63 to 32 of slot 4.
uint32_t ReferenceInterpreter::read_fpr32(uint32_t n) const {
  const uint64_t* slots = &ctx_.f0.u64;
  if (fr() || n % 2 == 0)
    return static_cast<uint32_t>(slots[n]);
  return static_cast<uint32_t>(slots[n - 1] >> 32);
}

// Replaces one half of a slot and keeps the other, which may belong to a neighbouring register
// when FR is clear.
void ReferenceInterpreter::write_fpr32(uint32_t n, uint32_t v) {
  uint64_t* slots = &ctx_.f0.u64;
  if (fr() || n % 2 == 0) {
    slots[n] = (slots[n] & 0xFFFFFFFF00000000ull) | v;
  } else {
    slots[n - 1] = (slots[n - 1] & 0xFFFFFFFFull) | (uint64_t{v} << 32);
  }
}

// With FR clear, an odd number falls back to the even register below it, so 5 means 4.
uint64_t ReferenceInterpreter::read_fpr64(uint32_t n) const { return (&ctx_.f0.u64)[fr() ? n : n & ~1u]; }
void ReferenceInterpreter::write_fpr64(uint32_t n, uint64_t v) { (&ctx_.f0.u64)[fr() ? n : n & ~1u] = v; }

float ReferenceInterpreter::read_single(uint32_t n) const {
  const uint32_t bits = read_fpr32(n);
  float v;
  // Copies the bit pattern; a cast would convert the number instead.
  std::memcpy(&v, &bits, 4);
  return v;
}

void ReferenceInterpreter::write_single(uint32_t n, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  write_fpr32(n, bits);
}

double ReferenceInterpreter::read_double(uint32_t n) const {
  const uint64_t bits = read_fpr64(n);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void ReferenceInterpreter::write_double(uint32_t n, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  write_fpr64(n, bits);
}

// Runs from entry until control reaches return_address or something stops it. A jump together with
// its delay slot counts as one step, and so does a call of a host function. With a limit of 0
// nothing runs, and the result is step_limit.
InterpreterStop ReferenceInterpreter::call(uint32_t entry, uint32_t return_address, uint64_t step_limit) {
  uint32_t pc = entry;
  for (uint64_t steps = 0; steps < step_limit; ++steps) {
    // Tested before anything is fetched, so no code has to exist at the return address.
    if (pc == return_address)
      return InterpreterStop::returned;
    // A host function stands in for the guest code at its address. r31 is read after it has run,
    // so execution goes on at the caller.
    const auto external = host_.external.find(pc);
    if (external != host_.external.end()) {
      external->second(rdram_, &ctx_);
      pc = static_cast<uint32_t>(read_gpr(31));
      continue;
    }
    if (pc < 0x80000000u || pc >= 0x90000000u) {
      fault_ = "jump to an address outside the code";
      return InterpreterStop::bad_address;
    }
    uint32_t word;
    // A plain copy yields the instruction value because guest words are stored in host order.
    std::memcpy(&word, rdram_ + (pc - 0x80000000u), 4);
    Step step;
    if (!execute(pc, word, step))
      return InterpreterStop::unknown_instruction;
    if (step.stop)
      return step.reason;
    if (step.leaves) {
      pc = step.target;
    } else if (step.jumps) {
      // The target was fixed before the delay slot runs, so a change to the jump's register there
      // has no effect on it. Only the register and memory effects of the slot count, since
      // delay_step is not examined.
      uint32_t delay;
      std::memcpy(&delay, rdram_ + (pc + 4 - 0x80000000u), 4);
      Step delay_step;
      if (!execute(pc + 4, delay, delay_step))
        return InterpreterStop::unknown_instruction;
      pc = step.target;
    } else {
      // A likely branch that is not taken cancels its delay slot, so both words are passed.
      pc += step.skip_delay ? 8 : 4;
    }
  }
  return InterpreterStop::step_limit;
}

// Returns false for an instruction it does not know, which call() reports as unknown_instruction.
// pc is the instruction's own address, also for one in a delay slot.
bool ReferenceInterpreter::execute(uint32_t pc, uint32_t w, Step& step) {
  const uint32_t op = w >> 26, rs = (w >> 21) & 31, rt = (w >> 16) & 31, rd = (w >> 11) & 31, sa = (w >> 6) & 31,
                 funct = w & 63;
  // Both sources are read before anything is written, so an instruction may use one register as
  // source and destination.
  const uint64_t s = read_gpr(rs), t = read_gpr(rt);
  const uint64_t simm = sext16(w & 0xFFFF);
  // The offset counts words from the delay slot, so an immediate of 0xFFFF (-1) leads back to the
  // branch itself.
  const uint32_t branch_target = pc + 4 + static_cast<uint32_t>(simm << 2);
  auto branch = [&](bool taken, bool likely) {
    if (taken) {
      step.jumps = true;
      step.target = branch_target;
    } else if (likely) {
      step.skip_delay = true;
    }
  };
  const uint64_t address = s + simm;
  switch (op) {
    case 0:  // SPECIAL
      // The helper is asked first; the cases below serve only functions it gives no result for.
      if (const std::optional<uint64_t> result = reference::special_result(funct, s, t, sa)) {
        write_gpr(rd, *result);
        return true;
      }
      switch (funct) {
        case 8:
          step.jumps = true;
          step.target = static_cast<uint32_t>(s);
          return true;
        case 9:
          step.jumps = true;
          step.target = static_cast<uint32_t>(s);
          // The link skips the delay slot. The target comes from s, read earlier, so rd may equal
          // rs.
          write_gpr(rd, sext32(pc + 8));
          return true;
        // Ends the current guest function after the optional callback: control goes to r31 at
        // once, and the word after the syscall is not run.
        case 12:
          if (host_.on_syscall)
            host_.on_syscall(pc);
          step.leaves = true;
          step.target = static_cast<uint32_t>(read_gpr(31));
          return true;
        // Only reported; execution goes on with the next word.
        case 13:
          if (host_.on_break)
            host_.on_break(pc);
          return true;
        case 16:
          write_gpr(rd, hi_);
          return true;
        case 17:
          hi_ = s;
          return true;
        case 18:
          write_gpr(rd, lo_);
          return true;
        case 19:
          lo_ = s;
          return true;
        // Only the low six bits of the count are used, which also keeps the host shift below 64.
        case 20:
          write_gpr(rd, t << (s & 63));
          return true;
        case 22:
          write_gpr(rd, t >> (s & 63));
          return true;
        case 23:
          write_gpr(rd, static_cast<uint64_t>(static_cast<int64_t>(t) >> (s & 63)));
          return true;
        case 24: {
          // Each half of the 64-bit product is sign-extended on its own: -1 times 2 gives LO
          // 0xFFFFFFFFFFFFFFFE and HI all ones.
          const int64_t p = int64_t{static_cast<int32_t>(s)} * int64_t{static_cast<int32_t>(t)};
          lo_ = sext32(static_cast<uint64_t>(p));
          hi_ = sext32(static_cast<uint64_t>(p) >> 32);
          return true;
        }
        case 25: {
          const uint64_t p = uint64_t{static_cast<uint32_t>(s)} * uint64_t{static_cast<uint32_t>(t)};
          lo_ = sext32(p);
          hi_ = sext32(p >> 32);
          return true;
        }
        case 26: {
          const int32_t n = static_cast<int32_t>(s), d = static_cast<int32_t>(t);
          // Division by zero does not trap on the guest but is undefined in C++, so the result is
          // set by hand: 7 / 0 gives LO -1 and HI 7, and -7 / 0 gives LO 1 and HI -7.
          if (d == 0) {
            lo_ = n >= 0 ? ~0ull : 1;
            hi_ = sext32(static_cast<uint32_t>(n));
          } else if (n == std::numeric_limits<int32_t>::min() && d == -1) {
            // The quotient 2^31 does not fit and the host division would be undefined; the
            // dividend is kept, with remainder 0.
            lo_ = sext32(static_cast<uint32_t>(n));
            hi_ = 0;
          } else {
            lo_ = sext32(static_cast<uint32_t>(n / d));
            hi_ = sext32(static_cast<uint32_t>(n % d));
          }
          return true;
        }
        case 27: {
          const uint32_t n = static_cast<uint32_t>(s), d = static_cast<uint32_t>(t);
          // Here a zero divisor gives all ones in LO and the sign-extended dividend in HI.
          lo_ = d == 0 ? ~0ull : sext32(n / d);
          hi_ = d == 0 ? sext32(n) : sext32(n % d);
          return true;
        }
        case 28:
        case 29: {
          // One operand is widened before multiplying, so that the upper 64 bits for HI are not
          // lost.
          const uint128 p = funct == 28
                                ? static_cast<uint128>(int128{static_cast<int64_t>(s)} * static_cast<int64_t>(t))
                                : uint128{s} * t;
          lo_ = static_cast<uint64_t>(p);
          hi_ = static_cast<uint64_t>(p >> 64);
          return true;
        }
        case 30: {
          const int64_t n = static_cast<int64_t>(s), d = static_cast<int64_t>(t);
          // The same two special cases as the 32-bit division, on whole registers.
          if (d == 0) {
            lo_ = n >= 0 ? ~0ull : 1;
            hi_ = static_cast<uint64_t>(n);
          } else if (n == std::numeric_limits<int64_t>::min() && d == -1) {
            lo_ = static_cast<uint64_t>(n);
            hi_ = 0;
          } else {
            lo_ = static_cast<uint64_t>(n / d);
            hi_ = static_cast<uint64_t>(n % d);
          }
          return true;
        }
        case 31:
          lo_ = t == 0 ? ~0ull : s / t;
          hi_ = t == 0 ? s : s % t;
          return true;
        // The trapping and the non-trapping form share one wrapping addition, so overflow raises
        // nothing.
        case 44:
        case 45:
          write_gpr(rd, s + t);
          return true;
        case 46:
        case 47:
          write_gpr(rd, s - t);
          return true;
        case 56:
          write_gpr(rd, t << sa);
          return true;
        case 58:
          write_gpr(rd, t >> sa);
          return true;
        case 59:
          write_gpr(rd, static_cast<uint64_t>(static_cast<int64_t>(t) >> sa));
          return true;
        // These forms reach shifts of 32 to 63, which the five-bit sa field cannot hold alone.
        case 60:
          write_gpr(rd, t << (sa + 32));
          return true;
        case 62:
          write_gpr(rd, t >> (sa + 32));
          return true;
        case 63:
          write_gpr(rd, static_cast<uint64_t>(static_cast<int64_t>(t) >> (sa + 32)));
          return true;
        default:
          return false;
      }
    case 1: {  // REGIMM
      // In this group rt is part of the opcode and selects the condition. s was read before r31 is
      // written below, so a test of r31 sees its old value.
      const std::optional<bool> taken = reference::branch_taken(op, rt, s, t);
      if (!taken)
        return false;
      if ((rt & 0x1C) == 0x10)  // and-link forms write ra whether or not they branch
        write_gpr(31, sext32(pc + 8));
      // Bit 1 of rt marks the likely forms.
      branch(*taken, (rt & 2) != 0);
      return true;
    }
    case 2:
    case 3: {
      const uint32_t target = ((pc + 4) & 0xF0000000u) | ((w & 0x3FFFFFF) << 2);
      // A jump to itself can never leave, so it is reported as a pause instead of using up the
      // step limit.
      if (op == 2 && target == pc) {
        step.stop = true;
        step.reason = InterpreterStop::paused;
        return true;
      }
      if (op == 3)
        write_gpr(31, sext32(pc + 8));
      step.jumps = true;
      step.target = target;
      return true;
    }
    case 4:
    case 20:
      // The branch form of the same endless loop: r0 compared with itself, with an offset back to
      // the branch.
      if (op == 4 && rs == 0 && rt == 0 && branch_target == pc) {
        step.stop = true;
        step.reason = InterpreterStop::paused;
        return true;
      }
      [[fallthrough]];
    case 5:
    case 21:
    case 6:
    case 22:
    case 7:
    case 23:
      // Opcodes 20 to 23 are the likely versions of 4 to 7.
      branch(*reference::branch_taken(op, rt, s, t), op >= 20);
      return true;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // The immediate is passed as its raw 16 bits, leaving any extension to the helper.
      write_gpr(rt, *reference::immediate_result(op, s, w & 0xFFFF));
      return true;
    case 16:  // COP0: the status register only
      if (rs == 0 && rd == 12) {
        write_gpr(rt, sext32(ctx_.status_reg));
        return true;
      }
      if (rs == 4 && rd == 12) {
        const uint32_t value = static_cast<uint32_t>(t);
        // Bit 26 is FR. It is compared with the old status, so this must come before the new value
        // is stored; the register mode is touched only when the bit changes.
        if (((value ^ ctx_.status_reg) >> 26) & 1)
          recomp::set_float_register_mode(ctx_, (value >> 26) & 1);
        ctx_.status_reg = value;
        return true;
      }
      return false;
    case 17:  // COP1
      switch (rs) {
        case 0:
          write_gpr(rt, sext32(read_fpr32(rd)));
          return true;
        case 1:
          write_gpr(rt, read_fpr64(rd));
          return true;
        case 2:
          if (rd != 31)
            return false;
          // Only the rounding field of the control register is kept, so the other bits read as
          // zero.
          write_gpr(rt, rounding_);
          return true;
        case 4:
          write_fpr32(rd, static_cast<uint32_t>(t));
          return true;
        case 5:
          write_fpr64(rd, t);
          return true;
        case 6:
          if (rd != 31)
            return false;
          rounding_ = static_cast<uint32_t>(t) & 3;
          // Makes ordinary host arithmetic round as the guest asks. The setting affects the whole
          // thread and is not undone when call() returns.
          std::fesetround(kModes[rounding_]);
          return true;
        case 8:
          // Bit 0 of rt says which value of the condition branches, and bit 1 marks the likely
          // form.
          branch(((rt & 1) != 0) == condition_, (rt & 2) != 0);
          return true;
        default:
          break;
      }
      {
        const uint32_t fs = rd, ft = rt, fd = sa;
        const int mode = kModes[rounding_];
        if (rs == 16 || rs == 17) {
          const bool dbl = rs == 17;
          // Widening a single to double is exact, so a and b can serve the comparisons and the
          // conversion to double for both formats.
          const double a = dbl ? read_double(fs) : double{read_single(fs)};
          const double b = dbl ? read_double(ft) : double{read_single(ft)};
          // Arithmetic in the format's own precision.
          switch (funct) {
            case 0:
              dbl ? write_double(fd, a + b) : write_single(fd, read_single(fs) + read_single(ft));
              return true;
            case 1:
              dbl ? write_double(fd, a - b) : write_single(fd, read_single(fs) - read_single(ft));
              return true;
            case 2:
              dbl ? write_double(fd, a * b) : write_single(fd, read_single(fs) * read_single(ft));
              return true;
            case 3:
              dbl ? write_double(fd, a / b) : write_single(fd, read_single(fs) / read_single(ft));
              return true;
            case 4:
              dbl ? write_double(fd, std::sqrt(a)) : write_single(fd, std::sqrt(read_single(fs)));
              return true;
            case 5:
              // Absolute value, move and negate work on bits, so a NaN keeps its payload and no
              // rounding takes place.
              dbl ? write_fpr64(fd, read_fpr64(fs) & ~(1ull << 63)) : write_fpr32(fd, read_fpr32(fs) & 0x7FFFFFFFu);
              return true;
            case 6:
              dbl ? write_fpr64(fd, read_fpr64(fs)) : write_fpr32(fd, read_fpr32(fs));
              return true;
            case 7:
              dbl ? write_fpr64(fd, read_fpr64(fs) ^ (1ull << 63)) : write_fpr32(fd, read_fpr32(fs) ^ 0x80000000u);
              return true;
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
            case 15:
            case 36:
            case 37: {
              // round, trunc, ceil, floor; cvt in the current mode.
              const int rounding_of[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};
              // For funct 13 the low two bits are 1, which is truncation, and 13 is not below 12,
              // so the result has 32 bits. Functs 36 and 37 use the current mode, with 37 giving
              // 64 bits.
              const int m = funct >= 36 ? mode : rounding_of[funct & 3];
              const bool to_64 = funct >= 36 ? funct == 37 : funct < 12;
              if (to_64) {
                write_fpr64(fd, static_cast<uint64_t>(dbl ? to_integer<int64_t>(a, m)
                                                          : to_integer<int64_t>(read_single(fs), m)));
              } else {
                write_fpr32(fd, static_cast<uint32_t>(dbl ? to_integer<int32_t>(a, m)
                                                          : to_integer<int32_t>(read_single(fs), m)));
              }
              return true;
            }
            case 32:
              if (!dbl)
                return false;
              // The cast rounds in the host mode, which the guest's control register write has
              // set.
              write_single(fd, static_cast<float>(a));
              return true;
            case 33:
              if (dbl)
                return false;
              write_double(fd, a);
              return true;
            default:
              if (funct >= 48) {
                // Functs 48 to 63 are the sixteen comparisons. Bit 3 only concerns signalling on
                // NaNs and is dropped, so 60 gives the same condition as 52.
                condition_ = compare(a, b, funct & 7);
                return true;
              }
              return false;
          }
        }
        if (rs == 20 || rs == 21) {
          const int64_t value =
              rs == 20 ? int64_t{static_cast<int32_t>(read_fpr32(fs))} : static_cast<int64_t>(read_fpr64(fs));
          if (funct == 32) {
            // Converts straight from the integer, so a 64-bit value is rounded once; going through
            // double could round it twice.
            write_single(fd, rs == 20 ? static_cast<float>(static_cast<int32_t>(value)) : static_cast<float>(value));
            return true;
          }
          if (funct == 33) {
            write_double(fd, rs == 20 ? static_cast<double>(static_cast<int32_t>(value)) : static_cast<double>(value));
            return true;
          }
        }
        return false;
      }
    case 24:
    case 25:
      write_gpr(rt, s + simm);
      return true;
    case 26:
    case 27: {
      // ldl: bytes from the address to the doubleword's end into the high end of rt;
      // ldr: bytes from the doubleword's start to the address into the low end.
      uint64_t value = t;
      const uint32_t k = static_cast<uint32_t>(address) & 7;
      if (op == 26) {
        // With k = 3, five bytes go into bits 63 to 24 and the low three bytes of rt stay.
        for (uint32_t i = 0; i < 8 - k; ++i) {
          const uint32_t shift_bits = 56 - 8 * i;
          value = (value & ~(0xFFull << shift_bits)) | (uint64_t{load8(address + i)} << shift_bits);
        }
      } else {
        // With k = 3, four bytes go into bits 31 to 0, the byte at the address being the lowest.
        for (uint32_t i = 0; i <= k; ++i) {
          const uint32_t shift_bits = 8 * i;
          value = (value & ~(0xFFull << shift_bits)) | (uint64_t{load8(address - i)} << shift_bits);
        }
      }
      write_gpr(rt, value);
      return true;
    }
    case 32:
      write_gpr(rt, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(load8(address)))));
      return true;
    case 33:
      write_gpr(rt, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(load_be(address, 2)))));
      return true;
    case 34:
    case 38: {
      // lwl and lwr on the low word of rt; lwl always sign-extends, lwr only when it
      // loads the whole word (the upper half stays otherwise).
      uint32_t value = static_cast<uint32_t>(t);
      const uint32_t k = static_cast<uint32_t>(address) & 3;
      if (op == 34) {
        // With k = 1, three bytes go into bits 31 to 8 and the lowest byte stays.
        for (uint32_t i = 0; i < 4 - k; ++i) {
          const uint32_t shift_bits = 24 - 8 * i;
          value = (value & ~(0xFFu << shift_bits)) | (uint32_t{load8(address + i)} << shift_bits);
        }
        write_gpr(rt, sext32(value));
      } else {
        for (uint32_t i = 0; i <= k; ++i) {
          const uint32_t shift_bits = 8 * i;
          value = (value & ~(0xFFu << shift_bits)) | (uint32_t{load8(address - i)} << shift_bits);
        }
        write_gpr(rt, k == 3 ? sext32(value) : (t & 0xFFFFFFFF00000000ull) | value);
      }
      return true;
    }
    case 35:
      write_gpr(rt, sext32(load_be(address, 4)));
      return true;
    case 36:
      write_gpr(rt, load8(address));
      return true;
    case 37:
      write_gpr(rt, load_be(address, 2));
      return true;
    // Zero-extends, unlike opcode 35, which sign-extends the same four bytes.
    case 39:
      write_gpr(rt, load_be(address, 4));
      return true;
    case 40:
      store8(address, static_cast<uint8_t>(t));
      return true;
    case 41:
      store_be(address, t, 2);
      return true;
    // Stores the upper bytes of the low word, up to the word's end: with k = 1, bits 31 to 8 go to
    // three bytes starting at the address.
    case 42: {
      const uint32_t k = static_cast<uint32_t>(address) & 3;
      for (uint32_t i = 0; i < 4 - k; ++i)
        store8(address + i, static_cast<uint8_t>(t >> (24 - 8 * i)));
      return true;
    }
    case 43:
      store_be(address, t, 4);
      return true;
    // The doubleword counterpart: 8 - k bytes from the top of rt, from the address upwards.
    case 44: {
      const uint32_t k = static_cast<uint32_t>(address) & 7;
      for (uint32_t i = 0; i < 8 - k; ++i)
        store8(address + i, static_cast<uint8_t>(t >> (56 - 8 * i)));
      return true;
    }
    // Goes down from the address to the doubleword's start: with k = 2, the low three bytes of rt
    // are stored, the lowest at the address itself.
    case 45: {
      const uint32_t k = static_cast<uint32_t>(address) & 7;
      for (uint32_t i = 0; i <= k; ++i)
        store8(address - i, static_cast<uint8_t>(t >> (8 * i)));
      return true;
    }
    // The same within a word, so at most four bytes are written.
    case 46: {
      const uint32_t k = static_cast<uint32_t>(address) & 3;
      for (uint32_t i = 0; i <= k; ++i)
        store8(address - i, static_cast<uint8_t>(t >> (8 * i)));
      return true;
    }
    // With FR clear this changes only half of a slot, so loading f4 and then f5 fills both halves
    // of slot 4.
    case 49:
      write_fpr32(rt, static_cast<uint32_t>(load_be(address, 4)));
      return true;
    case 53:
      write_fpr64(rt, load_be(address, 8));
      return true;
    case 55:
      write_gpr(rt, load_be(address, 8));
      return true;
    case 57:
      store_be(address, read_fpr32(rt), 4);
      return true;
    case 61:
      store_be(address, read_fpr64(rt), 8);
      return true;
    case 63:
      store_be(address, t, 8);
      return true;
    default:
      return false;
  }
}

}  // namespace OrvRecomp::testing
