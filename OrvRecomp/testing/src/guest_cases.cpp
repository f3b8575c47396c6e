/*
 * Builds the guest programs the tests run, as MIPS machine words with start states, in two suites:
 * hand-written cases per instruction group and programs drawn from a seed. An Asm collects one
 * function's words and patches label references when finished; a SuiteBuilder then lays the
 * functions one after another from a link address and pairs each case with its function's index
 * and its registers, memory and status. An Asm takes its address from the builder's current end,
 * so it must be created after the previous function was added and be added before the next is
 * created.
 */
#include "OrvRecomp/testing/guest_cases.h"

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "platform/mips_encoder.h"
#include "OrvRecomp/testing/mod_image.h"

namespace OrvRecomp::testing {

namespace {

using namespace platform::mips::encode;

// Sign-extends a word to 64 bits, the form in which a MIPS III register holds it: 0x80000000
// becomes 0xFFFFFFFF80000000, while 0x7FFFFFFF keeps a zero upper half.
uint64_t sx(uint32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))); }
uint64_t dbits(double v) { return std::bit_cast<uint64_t>(v); }
// A slot holding two singles: `low` in the even register, `high` in the odd one (32-bit mode).
uint64_t pair(float low, float high) {
  // The second argument lands in bits 32 to 63: pair(1.5f, 7.0f) is 0x40E000003FC00000.
  return (uint64_t{std::bit_cast<uint32_t>(high)} << 32) | std::bit_cast<uint32_t>(low);
}

// Assembles one function with named labels; branches and jumps name their targets, and
// a table of label addresses can follow the code.
class Asm {
 public:
  // The base must be the address the function will be linked at, because jump targets, address
  // halves and table entries are computed from it. Plain branches between labels depend only on
  // the distance.
  explicit Asm(uint32_t base) : base_(base) {}
  Asm& operator()(uint32_t word) {
    words_.push_back(word);
    return *this;
  }
  // Binds the name to the next word to be appended, so a label at the very end points just past
  // the code. Binding a name again replaces the earlier position. Uses may come before the label,
  // since they are resolved in finish().
  Asm& label(const std::string& name) {
    labels_[name] = words_.size();
    return *this;
  }
  // The word comes with a zero offset field, which finish() fills. The delay slot is not added
  // here: the next word the caller appends becomes it.
  Asm& to(uint32_t word, const std::string& name) { return fixup(word, name, Fix::branch); }
  Asm& jump(uint32_t word, const std::string& name) { return fixup(word, name, Fix::jump); }
  Asm& hi(uint32_t word, const std::string& name) { return fixup(word, name, Fix::hi); }
  Asm& lo(uint32_t word, const std::string& name) { return fixup(word, name, Fix::lo); }
  // The table of label addresses that follows the code; its own label is "table".
  Asm& table(std::vector<std::string> entries) {
    table_ = std::move(entries);
    return *this;
  }
  uint32_t base() const { return base_; }

  // Resolves the recorded references and returns the words with the table behind them. It must run
  // after the last word was appended, because "table" means the address just past the code. A name
  // that was never bound makes at() throw std::out_of_range.
  HandFunction finish(const std::string& name) {
    auto address_of = [&](const std::string& label) {
      if (label == "table")
        return base_ + 4 * static_cast<uint32_t>(words_.size());
      return base_ + 4 * static_cast<uint32_t>(labels_.at(label));
    };
    for (const Fixup& f : fixups_) {
      const uint32_t target = address_of(f.label);
      const uint32_t at = base_ + 4 * static_cast<uint32_t>(f.index);
      uint32_t& w = words_[f.index];
      switch (f.kind) {
        case Fix::branch:
          // Branch offsets count words from the delay slot: a branch at index 0 to a label at
          // index 3 gets 2. The mask keeps a negative offset from spilling into the opcode and
          // register fields.
          w = (w & 0xFFFF0000u) | (static_cast<uint32_t>(branch_offset(at, target)) & 0xFFFF);
          break;
        case Fix::jump:
          // A jump carries bits 2 to 27 of its target; the guest takes the upper four from the
          // delay slot's address, so both must lie in the same 256 MB region.
          w = (w & 0xFC000000u) | ((target >> 2) & 0x3FFFFFF);
          break;
        case Fix::hi:
          // The low half is added as a signed number, so the upper half is rounded up to make up
          // for it. For 0x80018004 the halves are 0x8002 and 0x8004, and 0x80020000 - 0x7FFC gives
          // the address back.
          w = (w & 0xFFFF0000u) | (((target + 0x8000) >> 16) & 0xFFFF);
          break;
        case Fix::lo:
          w = (w & 0xFFFF0000u) | (target & 0xFFFF);
          break;
      }
    }
    // Table entries are kept apart from the words as data, so they are not taken for instructions;
    // each is the full 32-bit address of its label.
    HandFunction function{name, words_, {}};
    for (const std::string& entry : table_)
      function.data_after.push_back(address_of(entry));
    return function;
  }

 private:
  enum class Fix { branch, jump, hi, lo };
  struct Fixup {
    size_t index;
    std::string label;
    Fix kind;
  };
  Asm& fixup(uint32_t word, const std::string& name, Fix kind) {
    // The size is read before the word is appended, which makes it the index of that very word.
    fixups_.push_back({words_.size(), name, kind});
    return (*this)(word);
  }

  uint32_t base_;
  std::vector<uint32_t> words_;
  std::map<std::string, size_t> labels_;
  std::vector<Fixup> fixups_;
  std::vector<std::string> table_;
};

class SuiteBuilder {
 public:
  explicit SuiteBuilder(uint32_t link) : link_(link) {}
  // Address of the next function. It holds as long as the functions are laid out back to back in
  // the order they were added.
  uint32_t base() const { return link_ + size_; }
  void helper(const std::string& name, Asm& a) { append(a.finish(name)); }
  void add(const std::string& name, Asm& a, CaseState state = {}) {
    // The function count is read before append(), so it is the index of the function added on the
    // next line. Helpers take up indices too, hence a case's position and its function's index
    // differ.
    cases_.push_back(GuestCase{name, functions_.size(), std::move(state)});
    append(a.finish("case_" + name));
  }
  CaseSuite finish() {
    CaseSuite suite;
    suite.context = hand_assembled_context(link_, functions_);
    // The cases are moved out, so a builder can be finished once.
    suite.cases = std::move(cases_);
    return suite;
  }

 private:
  void append(HandFunction function) {
    // Table words count as well; without them each function after a jump table would be assembled
    // for an address that is too low.
    size_ += 4 * static_cast<uint32_t>(function.words.size() + function.data_after.size());
    functions_.push_back(std::move(function));
  }

  uint32_t link_;
  uint32_t size_ = 0;
  std::vector<HandFunction> functions_;
  std::vector<GuestCase> cases_;
};

void ret(Asm& a) { a(jr(ra))(kNop); }
// Emits two words whatever the value, which callers that count words rely on. The lower half goes
// in with ori, which zero-extends, so the upper half needs no rounding here.
void li(Asm& a, uint32_t reg, uint32_t value) { a(lui(reg, value >> 16))(ori(reg, reg, value & 0xFFFF)); }

void helpers(SuiteBuilder& b) {
  Asm add_fn(b.base());
  // The sum is computed in the delay slot of the return. The two nops behind it are not reached;
  // they pad the function to four words, so the next helper starts 16 bytes further on.
  add_fn(jr(ra))(addu(v0, a0, a1))(kNop)(kNop);
  b.helper("helper_add", add_fn);
  Asm twice(b.base());
  // Returns 2 * (a0 + a1). The inner call overwrites ra, so it is kept on the stack, and the frame
  // is released in the delay slot of the return. Neither helper changes a0 or a1, so a caller may
  // reuse them.
  twice(addiu(sp, sp, -24))(sw(ra, 20, sp))(jal(kHelperAdd))(kNop)(addu(v0, v0, v0))(lw(ra, 20, sp))(jr(ra))(
      addiu(sp, sp, 24));
  b.helper("helper_twice", twice);
}

void integer_cases(SuiteBuilder& b) {
  {
    Asm a(b.base());
    // a2 and a3 have upper halves that do not extend their low words, so the results show that
    // word arithmetic uses the low words: add gives -1 + 2 = 1. The operands of the trapping add,
    // sub and addi do not overflow; the overflow of 0x7FFFFFFF - 0x80000000 is left to subu. The
    // write to register zero must have no effect.
    a(addu(v0, a0, a1))(subu(v1, a0, a1))(add(t0, a2, a3))(sub(t1, a2, a3))(addiu(t2, a0, -8))(addi(t3, a2, 0x7FFF))(
        subu(t4, zero, a1))(addiu(t5, zero, -0x8000))(addu(zero, a0, a1))(addu(t6, a0, zero));
    ret(a);
    b.add("add_and_subtract", a,
          {{{a0, sx(0x7FFFFFFF)}, {a1, sx(0x80000000)}, {a2, 0x00000001FFFFFFFFull}, {a3, 0xFFFFFFFF00000002ull}}});
  }
  {
    Asm a(b.base());
    // Logic works on all 64 bits, and its immediates are zero-extended: xori with 0x8000 turns
    // 0x5678 into 0xD678 and leaves the upper bits alone. The two lui values differ in the sign
    // they spread into the upper half.
    a(and_(v0, a0, a1))(or_(v1, a0, a1))(xor_(t0, a0, a1))(nor(t1, a0, a1))(andi(t2, a0, 0x8001))(ori(t3, a1, 0xFFFF))(
        xori(t4, a0, 0x8000))(lui(t5, 0x8000))(lui(t6, 0x7FFF))(nor(t7, a0, zero))(or_(s0, a1, zero));
    ret(a);
    b.add("logic", a, {{{a0, 0xF0F0F0F012345678ull}, {a1, 0x0FF00FF0DEADBEEFull}}});
  }
  {
    // Word shifts of values whose upper half is not a sign extension, counts above 31.
    Asm a(b.base());
    // The sra of a0 by 4 tells whether bits above 31 are shifted in: the result is 0x18000000 if
    // they are and 0xF8000000 if the low word alone is used. Variable counts use five bits, so 36
    // shifts by 4 and 63 by 31.
    a(sll(v0, a0, 4))(srl(v1, a0, 4))(sra(t0, a0, 4))(sll(t1, a1, 31))(srl(t2, a1, 0))(sra(t3, a1, 31))(
        sllv(t4, a0, a2))(srlv(t5, a0, a2))(srav(t6, a0, a2))(srav(t7, a1, a3))(sllv(s0, a1, a3))(sra(s1, a2, 4));
    ret(a);
    b.add("word_shifts", a, {{{a0, 0x0000000180000000ull}, {a1, 0xFFFFFFFF80000001ull}, {a2, 36}, {a3, 63}}});
  }
  {
    Asm a(b.base());
    // The forms ending in 32 add 32 to their count, so dsrl32 by 31 shifts by 63 and leaves just
    // the top bit, 1. Variable counts use six bits here: 68 shifts by 4 and 127 by 63.
    a(dsll(v0, a0, 4))(dsrl(v1, a0, 4))(dsra(t0, a0, 4))(dsll32(t1, a0, 3))(dsrl32(t2, a0, 31))(dsra32(t3, a0, 0))(
        dsllv(t4, a0, a2))(dsrlv(t5, a0, a2))(dsrav(t6, a0, a2))(dsrav(t7, a0, a3));
    ret(a);
    b.add("doubleword_shifts", a, {{{a0, 0x8123456789ABCDEFull}, {a2, 68}, {a3, 127}}});
  }
  {
    Asm a(b.base());
    // sltiu sign-extends its immediate and then compares without sign. With a0 = -6, comparing
    // against -1 gives 1, and a2 against -0x8000 compares equal values and gives 0.
    a(slt(v0, a0, a1))(sltu(v1, a0, a1))(slti(t0, a0, -1))(sltiu(t1, a0, -1))(slti(t2, a1, 0x7FFF))(sltiu(t3, a1, 5))(
        slt(t4, a1, a0))(sltu(t5, a1, a0))(sltiu(t6, a2, -0x8000))(slt(t7, a0, a0));
    ret(a);
    b.add("set_less_than", a, {{{a0, ~0ull - 5}, {a1, 3}, {a2, 0xFFFFFFFFFFFF8000ull}}});
  }
  {
    Asm a(b.base());
    // daddu wraps past the largest signed value to 0x80000000FFFFFFFE. The trapping forms dadd,
    // dsub and daddi get operands whose results still fit.
    a(daddu(v0, a0, a1))(dsubu(v1, a0, a1))(dadd(t0, a1, a1))(dsub(t1, zero, a0))(daddiu(t2, a0, -1))(
        daddi(t3, a1, 0x7FFF))(daddiu(t4, zero, -2));
    ret(a);
    b.add("doubleword_arithmetic", a, {{{a0, 0x7FFFFFFFFFFFFFFFull}, {a1, 0x00000000FFFFFFFFull}}});
  }
  {
    Asm a(b.base());
    // Both result registers are read after each multiply, since the next one overwrites them.
    // 0x80000000 * 2 tells the signed and unsigned forms apart: lo is 0 in both, but hi is -1 for
    // mult and 1 for multu.
    a(mult(a0, a1))(mflo(v0))(mfhi(v1))(multu(a0, a1))(mflo(t0))(mfhi(t1))(dmult(a2, a3))(mflo(t2))(mfhi(t3))(
        dmultu(a2, a3))(mflo(t4))(mfhi(t5))(mult(a2, a0))(mflo(t6))(mfhi(t7))(multu(a3, a3))(mflo(s0))(mfhi(s1));
    ret(a);
    b.add("multiply", a, {{{a0, sx(0x80000000)}, {a1, 2}, {a2, 0xFFFFFFFF00000007ull}, {a3, 0x8000000000000003ull}}});
  }
  {
    // Zero divisors, the most negative word by -1, negative operands.
    Asm a(b.base());
    // Division rounds toward zero and the remainder takes the sign of the dividend: -7 / 2 leaves
    // -3 in lo and -1 in hi. A zero divisor raises no exception on the guest, so execution must go
    // on to the moves.
    a(div(a0, a1))(mflo(v0))(mfhi(v1))(div(a0, zero))(mflo(t0))(mfhi(t1))(div(a2, zero))(mflo(t2))(mfhi(t3))(
        divu(a0, zero))(mflo(t4))(mfhi(t5))(divu(a2, a1))(mflo(t6))(mfhi(t7))(div(a3, s0))(mflo(s1))(mfhi(s2));
    ret(a);
    b.add("word_division", a,
          {{{a0, sx(0xFFFFFFF9)}, {a1, 2}, {a2, sx(0x80000000)}, {a3, sx(0x80000000)}, {s0, ~0ull}}});
  }
  {
    Asm a(b.base());
    // The same shapes in 64 bits. Read without sign, a0 / 2 gives 0x7FFFFFFFFFFFFFFC with
    // remainder 1, where the signed form gives -3 and -1.
    a(ddiv(a0, a1))(mflo(v0))(mfhi(v1))(ddiv(a2, a3))(mflo(t0))(mfhi(t1))(ddiv(a0, zero))(mflo(t2))(mfhi(t3))(
        ddivu(a0, zero))(mflo(t4))(mfhi(t5))(ddivu(a0, a1))(mflo(t6))(mfhi(t7))(ddiv(s0, zero))(mflo(s1))(mfhi(s2));
    ret(a);
    b.add("doubleword_division", a,
          {{{a0, 0xFFFFFFFFFFFFFFF9ull}, {a1, 2}, {a2, 0x8000000000000000ull}, {a3, ~0ull}, {s0, 5}}});
  }
  {
    Asm a(b.base());
    a(mthi(a0))(mtlo(a1))(mfhi(v0))(mflo(v1))(mthi(zero))(mfhi(t0));
    ret(a);
    b.add("hi_lo_moves", a, {{{a0, 0x1122334455667788ull}, {a1, 0x99AABBCCDDEEFF00ull}}});
  }
}

void memory_cases(SuiteBuilder& b) {
  {
    Asm a(b.base());
    // The offsets match the listed words when a0 holds kDataBase, which the state does not set.
    // Byte 1 of 0x80FF7F01 is 0xFF, so lb gives -1 and lbu 255. The last loads read back around
    // the stores: 0x5C holds the low word of the doubleword stored at 0x58, and 0x23 is a
    // neighbour the byte store at 0x21 must leave alone.
    a(lb(v0, 1, a0))(lbu(v1, 1, a0))(lh(t0, 2, a0))(lhu(t1, 2, a0))(lw(t2, 4, a0))(lwu(t3, 4, a0))(ld(t4, 8, a0))(
        lb(t5, -1, a1))(lh(t6, -2, a1))(sb(a2, 0x21, a0))(sh(a2, 0x32, a0))(sw(a2, 0x44, a0))(sd(a2, 0x58, a0))(
        sd(a2, -8, a1))(lwu(t7, 0x5C, a0))(lhu(s0, 0x3E, a0))(lbu(s1, 0x23, a0));
    ret(a);
    b.add("aligned_loads_and_stores", a,
          {{{a1, sx(kDataBase + 0x100)}, {a2, 0xCAFEBABE12345678ull}},
           {},
           {{kDataBase, 0x80FF7F01},
            {kDataBase + 4, 0x8000FFFF},
            {kDataBase + 8, 0x01234567},
            {kDataBase + 12, 0x89ABCDEF},
            {kDataBase + 0xFC, 0xA5B6C7D8}}});
  }
  // Unaligned word loads and stores at each byte of a word, over register values whose
  // upper half is set.
  for (int k = 0; k < 4; ++k) {
    Asm a(b.base());
    // The start values show which register bytes survive. For k = 1 the first lwl loads 99 AA BB
    // and keeps the lowest byte, so the low word is 0x99AABB11. The swl at 0x21 writes B1 B2 B3,
    // and the pair at 0x20 and 0x23 reads the whole word back as 0x01B1B2B3.
    a(lwl(v0, 0x10 + k, a0))(lwr(v1, 0x10 + k, a0))(lwl(t0, 0x13 + k, a0))(lwr(t0, 0x10 + k, a0))(
        swl(a1, 0x20 + k, a0))(swr(a1, 0x30 + k, a0))(swl(a1, 0x43 - k, a0))(swr(a1, 0x40 + k, a0))(lwl(t1, 0x20, a0))(
        lwr(t1, 0x23, a0))(lwr(t2, 0x10 + k, a0));
    ret(a);
    b.add("unaligned_words_" + std::to_string(k), a,
          {{{v0, 0x1111111111111111ull},
            {v1, 0x2222222222222222ull},
            {t2, 0x3333333333333333ull},
            {a1, 0xA1A2A3A4B1B2B3B4ull}},
           {},
           {{kDataBase + 0x10, 0x8899AABB},
            {kDataBase + 0x14, 0xCCDDEEFF},
            {kDataBase + 0x20, 0x01020304},
            {kDataBase + 0x30, 0x05060708},
            {kDataBase + 0x40, 0x090A0B0C}}});
  }
  for (int k = 0; k < 8; ++k) {
    Asm a(b.base());
    // For k = 3 the first ldl takes the five bytes from 0x13 to 0x17 and keeps three of the
    // register: 0xBBCCDDEEFF111111.
    a(ldl(v0, 0x10 + k, a0))(ldr(v1, 0x10 + k, a0))(ldl(t0, 0x17 + k, a0))(ldr(t0, 0x10 + k, a0))(
        sdl(a1, 0x20 + k, a0))(sdr(a1, 0x30 + k, a0))(sdl(a1, 0x47 - k, a0))(sdr(a1, 0x40 + k, a0));
    ret(a);
    b.add("unaligned_doublewords_" + std::to_string(k), a,
          {{{v0, 0x1111111111111111ull}, {v1, 0x2222222222222222ull}, {a1, 0xA1A2A3A4B1B2B3B4ull}},
           {},
           {{kDataBase + 0x10, 0x8899AABB},
            {kDataBase + 0x14, 0xCCDDEEFF},
            {kDataBase + 0x18, 0x10203040},
            {kDataBase + 0x1C, 0x50607080}}});
  }
}

void control_cases(SuiteBuilder& b) {
  {
    // Every delay slot runs on both paths; a taken branch skips one instruction. The
    // last branch lands on another branch's delay slot.
    Asm a(b.base());
    // Each group is a branch, its delay slot and the instruction a taken branch skips. As a0
    // equals a1, beq is taken and v1 keeps its start value; the bne below falls through and sets
    // both t0 and t1.
    a.to(beq(a0, a1, 0), "1")(addiu(v0, zero, 1))(addiu(v1, zero, 1)).label("1");
    a.to(bne(a0, a1, 0), "2")(addiu(t0, zero, 2))(addiu(t1, zero, 2)).label("2");
    a.to(blez(a2, 0), "3")(addiu(t2, t2, 3))(addiu(t3, zero, 3)).label("3");
    a.to(bgtz(a2, 0), "4")(addiu(t4, t4, 4))(addiu(t5, zero, 4)).label("4");
    a.to(bltz(a2, 0), "5")(addiu(t6, t6, 5))(addiu(t7, zero, 5)).label("5");
    a.to(bgez(a3, 0), "6")(addiu(s0, s0, 6))(addiu(s1, zero, 6)).label("6");
    a.to(beq(zero, zero, 0), "7")(addiu(s2, s2, 7))(addiu(s3, zero, 7)).label("7");
    a.to(bne(a0, zero, 0), "slot")(kNop)(addiu(s4, zero, 8));
    // The add to s5 is both this branch's delay slot and the target of the bne above. On the path
    // taken here the beq itself does not run, so the add must also exist as ordinary code and must
    // run once.
    a.to(beq(zero, zero, 0), "end").label("slot")(addiu(s5, s5, 9)).label("end");
    ret(a);
    b.add("branches", a, {{{a0, 5}, {a1, 5}, {a2, ~0ull}, {a3, 0}}});
  }
  for (int taken = 0; taken < 2; ++taken) {
    // Likely branches run their delay slot only when they branch.
    Asm a(b.base());
    // With a1 = 8 beql does not branch: its delay slot is dropped, v0 keeps its start value and v1
    // becomes 1. With a1 = 9 it is the other way round. The slots add to their registers, so
    // running one twice would show too.
    a.to(beql(a0, a1, 0), "1")(addiu(v0, v0, 1))(addiu(v1, zero, 1)).label("1");
    a.to(bnel(a0, a2, 0), "2")(addiu(t0, t0, 2))(addiu(t1, zero, 2)).label("2");
    a.to(blezl(a3, 0), "3")(addiu(t2, t2, 3))(addiu(t3, zero, 3)).label("3");
    a.to(bgtzl(a2, 0), "4")(addiu(t4, t4, 4))(addiu(t5, zero, 4)).label("4");
    a.to(bltzl(a3, 0), "5")(addiu(t6, t6, 5))(addiu(t7, zero, 5)).label("5");
    a.to(bgezl(a2, 0), "6")(addiu(s0, s0, 6))(addiu(s1, zero, 6)).label("6");
    ret(a);
    b.add(taken ? "likely_taken" : "likely_not_taken", a,
          {{{a0, 9}, {a1, taken ? 9u : 8u}, {a2, taken ? 4u : 9u}, {a3, taken ? ~0ull : 1}}});
  }
  {
    // A loop whose backward branch's delay slot also counts.
    Asm a(b.base());
    // From a0 = 10 the body runs ten times: v0 sums 9 down to 0, which is 45, and v1 ends at 10
    // because the delay slot also runs on the last pass, when the branch falls through.
    a(addiu(v0, zero, 0)).label("loop")(addiu(a0, a0, -1))(addu(v0, v0, a0)).to(bgtz(a0, 0), "loop")(addiu(v1, v1, 1));
    ret(a);
    b.add("loop", a, {{{a0, 10}, {v1, 0}}});
  }
  {
    // Calls whose delay slot sets an argument; the code after a call skips the delay
    // slot's second copy.
    Asm a(b.base());
    // The delay slots run before the callee: the first call adds 100 + 7 for s0 = 107; the second
    // sees a0 = 101 and the a1 left from before, for s1 = 2 * 108 = 216.
    a(addiu(sp, sp, -32))(sw(ra, 28, sp))(jal(kHelperAdd))(addiu(a1, zero, 7))(addu(s0, v0, zero))(jal(kHelperTwice))(
        addiu(a0, a0, 1))(addu(s1, v0, zero))(lw(ra, 28, sp))(jr(ra))(addiu(sp, sp, 32));
    b.add("calls", a, {{{a0, 100}}});
  }
  {
    // A call through a register (the lookup) and and-link branches taken and not.
    Asm a(b.base());
    a(addiu(sp, sp, -32))(sw(ra, 28, sp));
    li(a, t9, kHelperAdd);
    a(jalr(t9))(addiu(a1, zero, 3))(addu(s0, v0, zero));
    // Seven words come before this branch: two for the frame, two from li() and three for the
    // first call. The helper has no label in this Asm, so the offset is computed by hand, and any
    // word added above must be counted here.
    const uint32_t first = a.base() + 4 * 7;
    a(bgezal(a2, branch_offset(first, kHelperAdd)))(addiu(a1, zero, 9))(addu(s1, v0, zero));
    const uint32_t second = first + 12;
    // With a2 = 0 the bgezal above calls and gives 1009. This branch is not taken, yet its delay
    // slot sets a1 to 11 and it writes ra all the same; s2 copies the 1009 still in v0.
    a(bltzal(a2, branch_offset(second, kHelperAdd)))(addiu(a1, zero, 11))(addu(s2, v0, zero));
    const uint32_t third = second + 12;
    // A likely branch that is not taken drops its delay slot, so a1 stays 11 instead of becoming
    // 13.
    a(bgezall(a3, branch_offset(third, kHelperAdd)))(addiu(a1, zero, 13))(addu(s3, v0, zero));
    a(lw(ra, 28, sp))(jr(ra))(addiu(sp, sp, 32));
    b.add("register_and_branch_calls", a, {{{a0, 1000}, {a2, 0}, {a3, ~0ull}}});
  }
  {
    // A jump over code, then a tail call into a helper.
    Asm a(b.base());
    // The last jump leaves ra alone, so the helper returns straight to the caller of this function
    // and no return follows here. The slot raises a1 to 23, giving v0 = 43; v1 is 1, since the
    // second write is jumped over.
    a.jump(j(0), "over")(addiu(v1, zero, 1))(addiu(v1, zero, 2))
        .label("over")(addiu(t0, zero, 3))(j(kHelperAdd))(addiu(a1, a1, 1));
    b.add("jump_and_tail_call", a, {{{a0, 20}, {a1, 22}, {v1, 0}}});
  }
  for (uint32_t index : {0u, 2u, 3u, 7u}) {
    // A switch through a table that follows the function.
    Asm a(b.base());
    // The comparison is unsigned, so one test bounds the index on both sides. The shift in the
    // delay slot runs for index 7 too, but its result is unused on the default path.
    a(sltiu(at, a0, 4))
        .to(beq(at, zero, 0), "default")(sll(t0, a0, 2))
        .hi(lui(t1, 0), "table")
        .lo(addiu(t1, t1, 0), "table");
    a(addu(t0, t0, t1))(lw(t0, 0, t0))(jr(t0))(kNop);
    a.label("c0").jump(j(0), "end")(addiu(v0, zero, 10));
    a.label("c1")(addiu(v0, zero, 11))(addiu(v1, zero, 1));
    // This entry adds to v0 rather than setting it: index 2 turns the starting 100 into 112, while
    // 0, 3 and 7 end with 10, 13 and -1.
    a.label("c2")(addiu(v0, v0, 12)).to(beq(zero, zero, 0), "end")(kNop);
    a.label("c3")(addiu(v0, zero, 13)).to(beq(zero, zero, 0), "end")(kNop);
    // The register the entry was loaded into is dead after the jump: the live code leaves
    // the entry's address there.
    a.label("default")(addiu(v0, zero, -1)).label("end")(or_(t0, zero, zero));
    ret(a);
    // The entry order is the index order, and the count must match the bound of 4 tested at the
    // start of the function.
    a.table({"c0", "c1", "c2", "c3"});
    b.add("jump_table_" + std::to_string(index), a, {{{a0, index}, {v0, 100}}});
  }
}

void float_cases(SuiteBuilder& b) {
  {
    // Single precision in 32-bit register mode: even registers, the odd ones above
    // them keep their values.
    Asm a(b.base());
    // Register 0 receives 1.5 - 0.375 = 1.125, while the 123.0 in the upper half of its slot must
    // survive. The last division, 1.5 / 0, gives infinity.
    a(fpu(fmt_s, fp_add, 0, 2, 4))(fpu(fmt_s, fp_sub, 6, 2, 4))(fpu(fmt_s, fp_mul, 8, 2, 4))(
        fpu(fmt_s, fp_div, 10, 2, 4))(fpu(fmt_s, fp_sqrt, 12, 2))(fpu(fmt_s, fp_abs, 14, 16))(
        fpu(fmt_s, fp_neg, 18, 16))(fpu(fmt_s, fp_mov, 20, 2))(fpu(fmt_s, fp_div, 22, 2, 24));
    ret(a);
    b.add("single_arithmetic", a,
          {{},
           {{2, pair(1.5f, 7.0f)},
            {4, pair(-0.375f, 3.0f)},
            {16, pair(-2.25f, 9.0f)},
            {24, pair(0.0f, 1.0f)},
            {0, pair(0, 123.0f)},
            {20, pair(0, -5.0f)}}});
  }
  for (uint32_t mode64 = 0; mode64 < 2; ++mode64) {
    Asm a(b.base());
    const uint32_t r = mode64 ? 1 : 0;  // odd registers in 64-bit mode
    // Adding r moves all operands to odd registers, which hold doubles of their own just in 64-bit
    // mode. The -0.0 in register 16 + r checks that abs and neg work on the sign bit: both give
    // +0.0.
    a(fpu(fmt_d, fp_add, 0 + r, 2 + r, 4 + r))(fpu(fmt_d, fp_sub, 6 + r, 2 + r, 4 + r))(
        fpu(fmt_d, fp_mul, 8 + r, 2 + r, 4 + r))(fpu(fmt_d, fp_div, 10 + r, 2 + r, 4 + r))(
        fpu(fmt_d, fp_sqrt, 12 + r, 2 + r))(fpu(fmt_d, fp_abs, 14 + r, 16 + r))(fpu(fmt_d, fp_neg, 18 + r, 16 + r))(
        fpu(fmt_d, fp_mov, 20 + r, 4 + r))(fpu(fmt_s, fp_add, 22 + r, 24 + r, 26 + r));
    ret(a);
    b.add(mode64 ? "double_arithmetic_64bit_mode" : "double_arithmetic", a,
          {{},
           {{2 + r, dbits(1.0 / 3.0)},
            {4 + r, dbits(-1e300)},
            {16 + r, dbits(-0.0)},
            {24 + r, pair(2.0f, 0)},
            {26 + r, pair(0.25f, 0)}},
           {},
           mode64 ? kStatusFr : 0});
  }
  // Conversions to integers: ties, negative halves, out-of-range values and NaN.
  const double values[] = {2.5, -2.5, 3.5, -0.5, 1.75, -1.75, 1e10, -3e9, std::numeric_limits<double>::quiet_NaN()};
  for (size_t i = 0; i < std::size(values); ++i) {
    Asm a(b.base());
    // A tie separates the rounding rules: 2.5 becomes 2 by truncation, floor and round (to even)
    // but 3 by ceil. 1e10 and -3e9 do not fit a word yet fit the 64-bit conversions. The moves at
    // the end bring some results into integer registers as well.
    a(fpu(fmt_d, fp_cvt_w, 6, 2))(fpu(fmt_d, fp_trunc_w, 8, 2))(fpu(fmt_d, fp_round_w, 10, 2))(
        fpu(fmt_d, fp_ceil_w, 12, 2))(fpu(fmt_d, fp_floor_w, 14, 2))(fpu(fmt_s, fp_cvt_w, 16, 4))(
        fpu(fmt_s, fp_trunc_w, 18, 4))(fpu(fmt_s, fp_round_w, 20, 4))(fpu(fmt_s, fp_ceil_w, 22, 4))(
        fpu(fmt_s, fp_floor_w, 24, 4))(fpu(fmt_d, fp_cvt_l, 26, 2))(fpu(fmt_s, fp_cvt_l, 28, 4))(
        fpu(fmt_d, fp_cvt_s, 30, 2))(fpu(fmt_s, fp_cvt_d, 0, 4))(mfc1(v0, 10))(mfc1(v1, 20))(dmfc1(t0, 26));
    ret(a);
    // Cases are named by position, so inserting a value in the middle of the list renames those
    // after it.
    b.add("float_to_integer_" + std::to_string(i), a,
          {{}, {{2, dbits(values[i])}, {4, pair(static_cast<float>(values[i]), 0)}}});
  }
  {
    Asm a(b.base());
    // 16777217 is 2^24 + 1, one more than a single can hold exactly, so the conversion must round
    // to 16777216. The 64-bit values near the limits likewise need more bits than a double has.
    a(fpu(fmt_w, fp_cvt_s, 0, 2))(fpu(fmt_w, fp_cvt_d, 4, 2))(fpu(fmt_l, fp_cvt_s, 6, 8))(fpu(fmt_l, fp_cvt_d, 10, 8))(
        fpu(fmt_w, fp_cvt_s, 12, 14))(fpu(fmt_l, fp_cvt_d, 16, 18));
    ret(a);
    b.add("integer_to_float", a,
          {{}, {{2, 0xFFFFFFFF80000001ull}, {8, 0x7FFFFFFFFFFFFFFFull}, {14, 16777217}, {18, 0x8000000000000001ull}}});
  }
  // The rounding modes: each case sets one through the FP control word, reads it back,
  // rounds with it and restores nearest.
  for (uint32_t mode = 0; mode < 4; ++mode) {
    Asm a(b.base());
    // The low two bits of the control word select the mode: 0 nearest, 1 toward zero, 2 up, 3
    // down. The 6 used for mode 2 also sets a bit above them, so the mode has to be masked out.
    // For -2.5, cvt_w gives -3 when rounding down and -2 otherwise; round_w gives -2 in each mode.
    a(ori(t0, zero, mode == 2 ? 6 : mode))(ctc1(t0, 31))(cfc1(v0, 31))(fpu(fmt_s, fp_cvt_w, 6, 2))(
        fpu(fmt_s, fp_add, 8, 2, 4))(fpu(fmt_d, fp_cvt_s, 10, 12))(fpu(fmt_w, fp_cvt_s, 14, 16))(
        fpu(fmt_d, fp_div, 18, 20, 22))(fpu(fmt_s, fp_round_w, 24, 2))(ctc1(zero, 31))(cfc1(v1, 31));
    ret(a);
    // The value in register 12 lies just above the midpoint between 1 and the next single: nearest
    // and up give 1 + 2^-23, the other two modes give 1.
    b.add("rounding_mode_" + std::to_string(mode), a,
          {{},
           {{2, pair(-2.5f, 0)},
            {4, pair(std::ldexp(1.0f, -23) * 1.5f, 0)},
            {12, dbits(1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40))},
            {16, 16777217},
            {20, dbits(1.0)},
            {22, dbits(3.0)}}});
  }
  {
    // FP comparisons and the branches on their condition, likely forms included.
    Asm a(b.base());
    a(fp_compare(fmt_s, c_eq, 2, 4)).to(bc1t(0), "1")(addiu(v0, v0, 1))(addiu(v1, zero, 1)).label("1");
    a(fp_compare(fmt_d, c_lt, 6, 8)).to(bc1f(0), "2")(addiu(t0, t0, 2))(addiu(t1, zero, 2)).label("2");
    a(fp_compare(fmt_s, c_le, 4, 2)).to(bc1tl(0), "3")(addiu(t2, t2, 3))(addiu(t3, zero, 3)).label("3");
    a(fp_compare(fmt_d, c_ole, 8, 6)).to(bc1fl(0), "4")(addiu(t4, t4, 4))(addiu(t5, zero, 4)).label("4");
    a(fp_compare(fmt_s, c_f, 2, 2)).to(bc1f(0), "5")(addiu(t6, t6, 5))(addiu(t7, zero, 5)).label("5");
    a(fp_compare(fmt_d, c_un, 6, 8)).to(bc1t(0), "6")(addiu(s0, s0, 6))(addiu(s1, zero, 6)).label("6");
    a(fp_compare(fmt_d, c_ueq, 6, 6)).to(bc1tl(0), "7")(addiu(s2, s2, 7))(addiu(s3, zero, 7)).label("7");
    // Two compares in a row: the branch sees the second result. Both are false for 1.0 against
    // 1.0, so bc1t falls through and s4 and s5 both change.
    a(fp_compare(fmt_s, c_nge, 2, 4))(fp_compare(fmt_s, c_ult, 4, 2))
        .to(bc1t(0), "8")(addiu(s4, s4, 8))(addiu(s5, zero, 8))
        .label("8");
    ret(a);
    b.add("fp_compares", a, {{}, {{2, pair(1.0f, 0)}, {4, pair(1.0f, 0)}, {6, dbits(-2.0)}, {8, dbits(4.0)}}});
  }
  for (uint32_t mode64 = 0; mode64 < 2; ++mode64) {
    // Moves and memory of FP registers: in 32-bit mode an odd register is the upper half
    // of the even one below it.
    Asm a(b.base());
    // The mode decides what an odd register means: reading 3 gives the upper half of slot 2,
    // 0x33333333, in 32-bit mode, and storing 7 writes 0x55555555 there but 0x88888888 in 64-bit
    // mode. mfc1 sign-extends, so 0xDEADBEEF arrives with its upper half set.
    a(mtc1(a0, 1))(mtc1(a1, 2))(mfc1(v0, 1))(mfc1(v1, 3))(lwc1(5, 0, a2))(swc1(7, 4, a2))(ldc1(8, 8, a2))(
        sdc1(10, 16, a2))(dmtc1(a3, 12))(dmfc1(t0, 14))(lwc1(16, 24, a2))(swc1(17, 28, a2))(mfc1(t1, 16));
    ret(a);
    b.add(mode64 ? "fp_moves_64bit_mode" : "fp_moves_32bit_mode", a,
          {{{a0, 0x11111111DEADBEEFull},
            {a1, 0x2222222280000001ull},
            {a2, sx(kDataBase + 0x200)},
            {a3, 0x0123456789ABCDEFull}},
           {{2, 0x3333333344444444ull},
            {6, 0x5555555566666666ull},
            {7, 0x7777777788888888ull},
            {10, 0x99999999AAAAAAAAull},
            {14, 0xBBBBBBBBCCCCCCCCull},
            {16, 0xDDDDDDDDEEEEEEEEull}},
           {{kDataBase + 0x200, 0x3F800000},
            {kDataBase + 0x208, 0x40000000},
            {kDataBase + 0x20C, 0x00000001},
            {kDataBase + 0x218, 0xC0490FDB}},
           mode64 ? kStatusFr : 0});
  }
  {
    // The register mode switched inside a function through the status register.
    Asm a(b.base());
    // The lui value is bit 26 of the status register, the register mode. While it is set, the
    // writes to 1 and 3 go to slots of their own. After the old status is restored, 5 means the
    // upper half of slot 4, and reading 1 gives the upper half of slot 0, which is 1 and not
    // 0xA0A0A0A0.
    a(mfc0(t0, 12))(lui(t1, 0x0400))(or_(t2, t0, t1))(mtc0(t2, 12))(mtc1(a0, 1))(mtc1(a1, 3))(mfc0(v0, 12))(
        mtc0(t0, 12))(mtc1(a2, 5))(mfc1(v1, 1))(mfc0(t3, 12));
    ret(a);
    b.add("register_mode_switch", a,
          {{{a0, 0xA0A0A0A0}, {a1, 0xB1B1B1B1}, {a2, 0xC2C2C2C2}},
           {{0, 0x0000000100000002ull}, {1, 0x0000000300000004ull}, {4, 0x0000000500000006ull}}});
  }
}

void trap_cases(SuiteBuilder& b) {
  {
    Asm a(b.base());
    // v1 = 2 shows that execution went on after the break.
    a(addiu(v0, zero, 1))(break_(7))(addiu(v1, zero, 2));
    ret(a);
    b.add("break_then_continue", a);
  }
  {
    // A syscall returns from the function that makes it.
    Asm a(b.base());
    // v0 tells the outcomes apart: 5 if the syscall ended the function, 6 if execution ran past
    // it.
    a(addiu(v0, zero, 5))(syscall(0))(addiu(v0, zero, 6));
    ret(a);
    b.add("syscall_returns", a);
  }
}

}  // namespace

CaseSuite instruction_cases() {
  // The helpers must be the first functions: the cases call them at the fixed addresses kHelperAdd
  // and kHelperTwice, and anything placed in front would move them.
  SuiteBuilder b(kCaseLink);
  helpers(b);
  integer_cases(b);
  memory_cases(b);
  control_cases(b);
  float_cases(b);
  trap_cases(b);
  return b.finish();
}

namespace {

// One random program: straight-line operations on a pool of registers with forward
// branches, memory inside the data area and FP operations that read finite sources.
class RandomProgram {
 public:
  // The seed determines the program and its start state, and odd seeds run in 64-bit register
  // mode. Adding, removing or reordering draws changes what existing seeds produce, and
  // std::uniform_int_distribution may map the same numbers differently in another standard
  // library.
  RandomProgram(uint32_t seed, uint32_t base) : rng_(seed), a_(base), mode64_(seed % 2 == 1) {}

  Asm& build(CaseState& state) {
    const int length = 30 + static_cast<int>(pick(30));
    int pending_label = -1, label_at = 0;
    // hi, lo and the FP condition hold nothing defined until a function writes them.
    a_(mthi(zero))(mtlo(zero))(fp_compare(fmt_s, c_f, 0, 0));
    for (int i = 0; i < length; ++i) {
      if (pending_label >= 0 && i == label_at) {
        a_.label("L" + std::to_string(pending_label));
        pending_label = -1;
      }
      // One label is pending at a time, so branches do not overlap. The length check leaves room
      // for the farthest label: label_at is at most i + 4, still inside the loop.
      if (pending_label < 0 && i + 4 < length && pick(6) == 0) {
        pending_label = i;
        // With i = 10 and a draw of 0 the label goes in front of operation 12, so a taken branch
        // skips operation 11. Larger draws skip two or three.
        label_at = i + 2 + static_cast<int>(pick(3));
        branch("L" + std::to_string(i));
        // operation() emits no branches, so a delay slot does not hold one. When it emits two
        // words, the first is the slot and the second belongs to the skipped part.
        operation();  // its delay slot
        continue;
      }
      operation();
    }
    if (pending_label >= 0)
      a_.label("L" + std::to_string(pending_label));
    // The final hi and lo are copied to general registers, so a difference in them shows in the
    // register results.
    a_(mflo(v0))(mfhi(v1));
    a_(jr(ra))(kNop);
    for (uint32_t r : kPool)
      state.gprs.emplace_back(r, value());
    for (uint32_t f = 0; f < 16; f += 2)
      state.fprs.emplace_back(f, source_fpr_value());
    if (mode64_) {
      for (uint32_t f = 1; f < 16; f += 2)
        state.fprs.emplace_back(f, source_fpr_value());
    }
    state.status = mode64_ ? kStatusFr : 0;
    return a_;
  }

 private:
  // a0 is left out because it is the base of the memory accesses, and ra because the final return
  // needs it; a program must not overwrite either.
  static constexpr uint32_t kPool[] = {v0, v1, a1, a2, a3, t0, t1, t2, t3, t4, t5, t6, t7, s0, s1, s2, s3};

  // Gives 0 to n - 1. n must not be zero, as n - 1 would wrap to the largest value.
  uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
  uint32_t reg() { return kPool[pick(std::size(kPool))]; }
  uint64_t value() {
    // Mixes sign-extended words, small numbers that also serve as shift counts, the neighbours of
    // the most negative word, full 64-bit values whose upper half extends nothing, and -1 to -8.
    // The third kind includes 0xFFFFFFFF7FFFFFFF, which is no sign-extended word.
    switch (pick(5)) {
      case 0:
        return sx(static_cast<uint32_t>(rng_()));
      case 1:
        return pick(64);
      case 2:
        return sx(0x80000000u) + pick(3) - 1;
      case 3:
        return (uint64_t{rng_()} << 32) | rng_();
      default:
        return ~0ull - pick(8);
    }
  }
  // Few significant bits, so that a double's low word is also a finite single (zero).
  uint64_t source_fpr_value() {
    // A half-integer from -999.5 to 999.5, scaled by 2^-10 to 2^10: it is never zero and has at
    // most 11 significant bits, so the conversion to single below is exact.
    const double v = std::ldexp(static_cast<double>(pick(2000)) - 999.5, static_cast<int>(pick(21)) - 10);
    if (pick(2) == 0)
      return dbits(v);
    return pair(static_cast<float>(v), static_cast<float>(v * 3 + 1));
  }
  // FP registers: sources are never written, destinations are.
  uint32_t source_fpr() { return mode64_ ? pick(16) : 2 * pick(8); }
  // Sources lie in registers 0 to 15 and destinations in 16 to 31, so no result becomes the input
  // of a later arithmetic operation and values cannot grow into NaNs step by step. In 32-bit mode
  // both use even registers.
  uint32_t dest_fpr() { return mode64_ ? 16 + pick(16) : 16 + 2 * pick(8); }

  void branch(const std::string& label) {
    // The label lies ahead of the branch, so no program can loop. The FP forms may be drawn before
    // any random compare; the compare at the start of the program gives them a defined condition.
    const uint32_t r1 = reg(), r2 = reg();
    const uint32_t ops[] = {beq(r1, r2, 0),  bne(r1, r2, 0),  blez(r1, 0),  bgtz(r1, 0),  bltz(r1, 0),  bgez(r1, 0),
                            beql(r1, r2, 0), bnel(r1, r2, 0), blezl(r1, 0), bgtzl(r1, 0), bltzl(r1, 0), bgezl(r1, 0),
                            bc1t(0),         bc1f(0),         bc1tl(0),     bc1fl(0)};
    a_.to(ops[pick(std::size(ops))], label);
  }

  void operation() {
    // The registers are drawn independently, so a destination may also be a source; an operation
    // must read its operands before it writes.
    const uint32_t d = reg(), s = reg(), t = reg();
    // Covers the signed 16-bit range, -32768 to 32767. The logical forms and lui take the same
    // bits masked to 16, as their immediates are unsigned.
    const int32_t imm = static_cast<int32_t>(pick(65536)) - 32768;
    const uint32_t sa = pick(32);
    // Memory and FP arithmetic have two labels each and so twice the weight of the others; 11 < n
    // < 16 goes to the default, a quarter of the draws.
    switch (pick(16)) {
      case 0: {
        const uint32_t ops[] = {addu(d, s, t), subu(d, s, t), and_(d, s, t), or_(d, s, t),   xor_(d, s, t),
                                nor(d, s, t),  slt(d, s, t),  sltu(d, s, t), daddu(d, s, t), dsubu(d, s, t),
                                add(d, s, t),  sub(d, s, t),  dadd(d, s, t), dsub(d, s, t)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 1: {
        const uint32_t ops[] = {addiu(d, s, imm),         slti(d, s, imm),         sltiu(d, s, imm),
                                andi(d, s, imm & 0xFFFF), ori(d, s, imm & 0xFFFF), xori(d, s, imm & 0xFFFF),
                                lui(d, imm & 0xFFFF),     daddiu(d, s, imm),       addi(d, s, imm),
                                daddi(d, s, imm)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 2: {
        const uint32_t ops[] = {sll(d, t, sa),    srl(d, t, sa),    sra(d, t, sa),  sllv(d, t, s),  srlv(d, t, s),
                                srav(d, t, s),    dsll(d, t, sa),   dsrl(d, t, sa), dsra(d, t, sa), dsll32(d, t, sa),
                                dsrl32(d, t, sa), dsra32(d, t, sa), dsllv(d, t, s), dsrlv(d, t, s), dsrav(d, t, s)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 3: {
        const uint32_t ops[] = {mult(s, t),  multu(s, t),  div(s, t),  divu(s, t),
                                dmult(s, t), dmultu(s, t), ddiv(s, t), ddivu(s, t)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 4: {
        const uint32_t ops[] = {mfhi(d), mflo(d), mthi(s), mtlo(s)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 5:
      case 6: {
        // Loads and stores inside the data area, at any alignment for the partial forms.
        const int32_t aligned = static_cast<int32_t>(pick(0x800)) * 8;
        // Offsets reach 0x3FFF, so the data area must span 0x4000 bytes from a0. The largest
        // aligned offset is 0x3FF8, and the additions below keep each access within its
        // doubleword; partial forms do not leave the doubleword they point into.
        const int32_t any = static_cast<int32_t>(pick(0x4000));
        const uint32_t ops[] = {
            lb(d, any, a0),         lbu(d, any, a0),        lh(d, aligned + 2, a0), lhu(d, aligned, a0),
            lw(d, aligned + 4, a0), lwu(d, aligned, a0),    ld(d, aligned, a0),     lwl(d, any, a0),
            lwr(d, any, a0),        ldl(d, any, a0),        ldr(d, any, a0),        sb(t, any, a0),
            sh(t, aligned + 6, a0), sw(t, aligned + 4, a0), sd(t, aligned, a0),     swl(t, any, a0),
            swr(t, any, a0),        sdl(t, any, a0),        sdr(t, any, a0)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 7:
      case 8: {
        const uint32_t fd = dest_fpr(), fs = source_fpr(), ft = source_fpr();
        const uint32_t fmt = pick(2) ? fmt_d : fmt_s;
        const uint32_t functs[] = {fp_add, fp_sub, fp_mul, fp_div, fp_abs, fp_neg, fp_mov, fp_sqrt};
        const uint32_t funct = functs[pick(std::size(functs))];
        // sqrt of a negative source would be NaN: take it of the absolute value's square.
        if (funct == fp_sqrt) {
          // fd holds the square in between, so the source stays unwritten, and a number times
          // itself is not negative.
          a_(fpu(fmt, fp_mul, fd, fs, fs))(fpu(fmt, fp_sqrt, fd, fd));
        } else {
          a_(fpu(fmt, funct, fd, fs, ft));
        }
        break;
      }
      case 9: {
        const uint32_t fd = dest_fpr(), fs = source_fpr();
        // The fmt_w and fmt_l forms read the source's bits as an integer, for which each pattern
        // is valid.
        const uint32_t ops[] = {
            fpu(fmt_d, fp_cvt_w, fd, fs),   fpu(fmt_s, fp_cvt_w, fd, fs),  fpu(fmt_d, fp_trunc_w, fd, fs),
            fpu(fmt_s, fp_round_w, fd, fs), fpu(fmt_d, fp_ceil_w, fd, fs), fpu(fmt_s, fp_floor_w, fd, fs),
            fpu(fmt_d, fp_cvt_s, fd, fs),   fpu(fmt_s, fp_cvt_d, fd, fs),  fpu(fmt_d, fp_cvt_l, fd, fs),
            fpu(fmt_w, fp_cvt_s, fd, fs),   fpu(fmt_w, fp_cvt_d, fd, fs),  fpu(fmt_l, fp_cvt_d, fd, fs)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      case 10: {
        const uint32_t fs = source_fpr(), ft = source_fpr();
        // The 16 draws cover all the conditions a compare can encode.
        a_(fp_compare(pick(2) ? fmt_d : fmt_s, pick(16), fs, ft));
        break;
      }
      case 11: {
        const uint32_t f = dest_fpr();
        const int32_t at = static_cast<int32_t>(pick(0x800)) * 8;
        // Doubleword moves clear the lowest register bit, because in 32-bit mode a doubleword
        // needs an even register. 16 is even, so a destination stays in the destination range.
        const uint32_t ops[] = {
            mtc1(t, f),           mfc1(d, f),          mfc1(d, source_fpr()), dmfc1(d, source_fpr() & ~1u),
            dmtc1(t, f & ~1u),    lwc1(f, at + 4, a0), swc1(f, at, a0),       ldc1(f & ~1u, at, a0),
            sdc1(f & ~1u, at, a0)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
      default: {
        // Register copies, a negation and a nop: plain forms in which one operand is register zero
        // or the shift count is 0.
        const uint32_t ops[] = {addu(d, s, zero), or_(d, zero, t), sll(d, t, 0), kNop, subu(d, zero, t)};
        a_(ops[pick(std::size(ops))]);
        break;
      }
    }
  }

  std::mt19937 rng_;
  Asm a_;
  bool mode64_;
};

}  // namespace

CaseSuite random_cases(uint32_t first_seed, uint32_t count) {
  SuiteBuilder b(kRandomLink);
  // A count of 0 gives an empty suite. first_seed + count must not exceed the 32-bit range, or the
  // sum wraps and the loop ends early.
  for (uint32_t seed = first_seed; seed < first_seed + count; ++seed) {
    CaseState state;
    RandomProgram program(seed, b.base());
    // The reference points into program, which must live until add() has finished the function.
    Asm& a = program.build(state);
    // The name carries the seed, so random_cases(seed, 1) rebuilds a single case; its words are
    // the same at another address, since its branches are relative.
    b.add("random_" + std::to_string(seed), a, std::move(state));
  }
  return b.finish();
}

}  // namespace OrvRecomp::testing
