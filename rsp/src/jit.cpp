#include "rsp/jit.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

#include "jit_vector.h"
#include "platform/codegen.h"
#include "platform/fatal_exit.h"
#include "rsp/instruction.h"
#include "rsp/memory_image.h"
#include "rsp/vector_unit.h"

namespace rsp {

namespace {

namespace x86 = platform::codegen::x86;
using namespace isa;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "[rsp] %s\n", what);
  platform::fatal_exit(1);
}

uint32_t imem_word(const uint8_t* imem, uint32_t index) { return image_u32(imem, (index & 1023) * 4); }

// Host registers fixed for all compiled code.
const x86::Gp kState = x86::rbx;
const x86::Gp kDmem = x86::r12;
// The register cache's host registers: slots 0 to 2 are clobbered by calls, 3 to 6 are
// preserved by them.
const x86::Gp kSlotRegs[7] = {x86::r9d, x86::r10d, x86::r11d, x86::ebp, x86::r13d, x86::r14d, x86::r15d};
constexpr int kClobberedSlots = 3;

x86::Mem field(size_t offset) { return x86::dword_ptr(kState, static_cast<int32_t>(offset)); }
x86::Mem sr(uint32_t r) { return field(offsetof(RspCpuState, sr) + 4 * r); }
const x86::Mem kBranchCond = field(offsetof(RspCpuState, branch_cond));
const x86::Mem kPendingFlag = field(offsetof(RspCpuState, pending_flag));
const x86::Mem kPendingTarget = field(offsetof(RspCpuState, pending_target));
const x86::Mem kSavedCond = field(offsetof(RspCpuState, saved_cond));
const x86::Mem kSavedTarget = field(offsetof(RspCpuState, saved_target));
const x86::Mem kJumpTarget = field(offsetof(RspCpuState, jump_target));
const x86::Mem kCyclesLeft = x86::qword_ptr(kState, static_cast<int32_t>(offsetof(RspCpuState, cycles_left)));

// One branch as the generator tracks it between the branch word and its delay slot.
struct Branch {
  bool valid = false;
  bool conditional = false;  // its condition is in the branch-condition word
  bool indirect = false;     // its target is in the state's jump target
  bool in_register = false;  // its condition is in r8b alone (the delay slot cannot leave)
  uint32_t target = 0;       // byte address of a direct target
};

class BlockCompiler {
 public:
  BlockCompiler(const uint8_t* imem, uint32_t s, uint32_t n, const void* dispatch, const void* exit)
      : imem_(imem), s_(s), n_(n), dispatch_(dispatch), exit_(exit) {}

  platform::codegen::Assembly& compile();

 private:
  uint32_t word(uint32_t j) const { return imem_word(imem_, s_ + j); }
  uint32_t pc(uint32_t j) const { return ((s_ + j) * 4) & 0xFFC; }
  bool local(uint32_t target) const { return target / 4 >= s_ && target / 4 < s_ + n_; }

  // --- Register cache: guest registers held in host registers within the block.
  struct Slot {
    uint32_t reg = 0;
    bool live = false;
    bool dirty = false;
    uint32_t stamp = 0;
  };
  int find(uint32_t r) const {
    for (int i = 0; i < 7; ++i) {
      if (slots_[i].live && slots_[i].reg == r)
        return i;
    }
    return -1;
  }
  // A slot for guest register r: the lowest free one, else the least recently used.
  int take_slot(uint32_t r) {
    int chosen = -1;
    for (int i = 0; i < 7 && chosen < 0; ++i) {
      if (!slots_[i].live)
        chosen = i;
    }
    if (chosen < 0) {
      chosen = 0;
      for (int i = 1; i < 7; ++i) {
        if (slots_[i].stamp < slots_[chosen].stamp)
          chosen = i;
      }
      write_back_slot(chosen);
    }
    slots_[chosen] = Slot{r, true, false, ++stamp_};
    return chosen;
  }
  void write_back_slot(int i) {
    if (slots_[i].live && slots_[i].dirty)
      a_.mov(sr(slots_[i].reg), kSlotRegs[i]);
    slots_[i].dirty = false;
  }
  // Stores the dirty slots into the state and keeps them cached (and dirty).
  void store_dirty() {
    for (const Slot& slot : slots_) {
      if (slot.live && slot.dirty)
        a_.mov(sr(slot.reg), kSlotRegs[&slot - slots_.data()]);
    }
  }
  void write_back(int first = 0, int last = 7) {
    for (int i = first; i < last; ++i)
      write_back_slot(i);
  }
  void forget(int first = 0, int last = 7) {
    for (int i = first; i < last; ++i) {
      write_back_slot(i);
      slots_[i].live = false;
    }
  }
  void forget_register(uint32_t r) {
    const int i = find(r);
    if (i >= 0)
      forget(i, i + 1);
  }
  // The host register that holds guest register r (r0 reads as `scratch` set to 0).
  x86::Gp read(uint32_t r, const x86::Gp& scratch) {
    if (r == 0) {
      a_.xor_(scratch, scratch);
      return scratch;
    }
    int i = find(r);
    if (i < 0) {
      i = take_slot(r);
      a_.mov(kSlotRegs[i], sr(r));
    }
    slots_[i].stamp = ++stamp_;
    return kSlotRegs[i];
  }
  void load(const x86::Gp& reg, uint32_t r) {
    const x86::Gp source = read(r, reg);
    if (source != reg)
      a_.mov(reg, source);
  }
  // The host register that guest register r (not r0) is written into; its slot becomes
  // dirty. A register read just before keeps its slot (it is the most recently used).
  x86::Gp dest(uint32_t r) {
    int i = find(r);
    if (i < 0)
      i = take_slot(r);
    slots_[i].dirty = true;
    slots_[i].stamp = ++stamp_;
    return kSlotRegs[i];
  }
  template <class Value>
  void store(uint32_t r, const Value& value) {
    if (r != 0)
      a_.mov(dest(r), value);
  }
  // d = x op y for the commutative operations and subtraction, on cached registers.
  void binary(uint32_t d, uint32_t x, uint32_t y, asmjit::InstId id) {
    const x86::Gp a = read(x, x86::eax);
    const x86::Gp b = read(y, x86::ecx);
    const x86::Gp out = dest(d);
    if (out == a) {
      a_.emit(id, out, b);
    } else if (out != b) {
      a_.mov(out, a);
      a_.emit(id, out, b);
    } else if (id != x86::Inst::kIdSub) {
      a_.emit(id, out, a);
    } else {
      a_.mov(x86::eax, a);
      a_.sub(x86::eax, b);
      a_.mov(out, x86::eax);
    }
  }
  // A helper call; the cache is written back first, and the clobbered slots are lost.
  void call(const void* function) {
    write_back();
    a_.mov(x86::rdi, kState);
    assembly_.call_host(function);
    forget(0, kClobberedSlots);
    vectors_ = {};
  }
  VectorEmitter vector_emitter() { return VectorEmitter(a_, kState, kDmem, vectors_); }
  void jump_to(const void* address) { assembly_.jump_host(address, x86::rcx); }
  void dispatch_to(uint32_t target) {
    a_.mov(x86::eax, target & 0xFFC);
    jump_to(dispatch_);
  }
  // The run's count is charged for the words each visit of the block executes: every
  // exit after word j charges j + 1, and a local jump after word j to word t charges
  // j + 1 - t (a refund when it skips forward), so that a visit that leaves early pays
  // only what it ran. Flags are not kept.
  void charge(int64_t words) {
    if (words > 0)
      a_.sub(kCyclesLeft, static_cast<int32_t>(words));
    if (words < 0)
      a_.add(kCyclesLeft, static_cast<int32_t>(-words));
  }
  void load_target(const Branch& b, const x86::Mem* indirect_slot) {
    if (!b.indirect) {
      a_.mov(x86::eax, b.target);
    } else {
      a_.mov(x86::eax, indirect_slot != nullptr ? *indirect_slot : kJumpTarget);
    }
  }
  // Leaves compiled code with the exit code in edx and next pc in eax; the cache must
  // have been written back.
  void leave(uint32_t j);
  void leave_with_code(uint32_t j, uint32_t code) {
    write_back();
    a_.mov(x86::edx, code);
    leave(j);
  }
  // Calls an exit-capable helper (with nothing cached); continues when it returns 1.
  void call_checked(uint32_t j, const void* function) {
    forget();
    call(function);
    asmjit::Label exit = a_.newLabel();
    a_.cmp(x86::eax, kRspContinue);
    a_.jne(exit);
    deferred_.push_back([this, j, exit] {
      a_.bind(exit);
      a_.mov(x86::edx, x86::eax);
      leave(j);
    });
  }
  void take_branch(uint32_t j, const Branch& b, const x86::Mem* indirect_slot);

  // --- Loops: the guest registers a loop keeps in host registers from one round to the
  // next. Every way into a loop's head, and into the other targets inside the loop,
  // brings them into the same slots, where they count as dirty, so that every way out
  // writes them back.
  using SlotRegisters = std::array<int32_t, 7>;  // the guest register of each slot, -1 for none
  void plan_loops();
  SlotRegisters loop_registers(uint32_t head, uint32_t end) const;
  HeldVectors loop_vectors(uint32_t head, uint32_t end) const;
  // Brings the cache into the slots of `at`: other slots are written back and given up,
  // missing registers are loaded.
  void arrange(const SlotRegisters& at);
  void adopt(const SlotRegisters& at);
  void write_back_all(const SlotRegisters& at);

  // --- The steps of compile(): the words that local branches reach, the test of the
  // run's count, each word with the branch it may follow, the block's
  // end and the entry that finishes a branch pending from the previous block.
  void mark_local_targets();
  void check_count();
  void compile_word(uint32_t j, asmjit::Label pending_tail, bool& pending_check);
  void branch_in_delay_slot(uint32_t j, const Branch& first, const Branch& second);
  void follow_branch(uint32_t j, const Branch& b);
  void close_block();
  void finish_pending_branch(asmjit::Label pending_tail);

  // --- Code of one word, by instruction group.
  Branch emit(uint32_t j);
  // An unconditional jump whose delay slot is also reached from elsewhere sets its
  // condition, so that arrivals from elsewhere (condition 0) do not jump.
  Branch unconditional(uint32_t j, Branch b);
  Branch emit_branch(uint32_t j, uint32_t w);
  void emit_immediate(uint32_t w);
  void emit_vector_memory(uint32_t w);
  Branch emit_special(uint32_t j, uint32_t w);
  Branch emit_regimm(uint32_t j, uint32_t w);
  void emit_memory(uint32_t w);
  void emit_cop0(uint32_t j, uint32_t w);
  void emit_cop2(uint32_t j, uint32_t w);
  // Sets the condition of the conditional branch at word j; returns whether it stays in
  // r8b only.
  bool set_condition(uint32_t j, x86::CondCode cc);
  void store_pending(const Branch& b);

  const uint8_t* imem_;
  uint32_t s_, n_;
  const void* dispatch_;
  const void* exit_;
  std::array<Slot, 7> slots_{};
  uint32_t stamp_ = 0;
  platform::codegen::Assembly assembly_;
  x86::Assembler& a_ = assembly_.as();
  std::vector<asmjit::Label> labels_;
  std::vector<bool> targets_;
  std::vector<Branch> branches_;            // the branch each word is, if any
  std::vector<SlotRegisters> label_slots_;  // per word: the slots' registers where its label is reached
  std::vector<HeldVectors> label_vectors_;  // ... and the vector registers held
  HeldVectors vectors_;
  std::vector<std::function<void()>> deferred_;
};

void BlockCompiler::leave(uint32_t j) {
  const uint32_t next = (pc(j) + 4) & 0xFFC;
  charge(j + 1);
  if (j == 0) {
    asmjit::Label normal = a_.newLabel();
    a_.cmp(kPendingFlag, 0);
    a_.je(normal);
    a_.mov(kPendingFlag, 0);
    a_.mov(x86::eax, kPendingTarget);
    jump_to(exit_);
    a_.bind(normal);
  } else if (branches_[j - 1].valid) {
    const Branch& b = branches_[j - 1];
    if (b.conditional) {
      asmjit::Label not_taken = a_.newLabel();
      a_.cmp(kBranchCond, 0);
      a_.je(not_taken);
      load_target(b, nullptr);
      jump_to(exit_);
      a_.bind(not_taken);
    } else {
      load_target(b, nullptr);
      jump_to(exit_);
      return;
    }
  }
  a_.mov(x86::eax, next);
  jump_to(exit_);
}

// After the delay slot: jump to a local label (charging the words between, a loop's
// body when it goes back) or dispatch. A loop whose charge uses up the count leaves at
// its target, charging the words before it that this visit ran as well.
void BlockCompiler::take_branch(uint32_t j, const Branch& b, const x86::Mem* indirect_slot) {
  if (!b.indirect && local(b.target)) {
    const uint32_t t = b.target / 4 - s_;
    // The way not taken goes on with the cache as it is.
    const std::array<Slot, 7> kept = slots_;
    const HeldVectors kept_vectors = vectors_;
    const SlotRegisters at = label_slots_[t];
    arrange(at);
    vector_emitter().arrange(label_vectors_[t]);
    slots_ = kept;
    vectors_ = kept_vectors;
    charge(int64_t{j} + 1 - t);
    if (t <= j) {
      asmjit::Label out = a_.newLabel();
      a_.js(out);
      a_.jmp(labels_[t]);
      deferred_.push_back([this, out, t, at, target = b.target] {
        a_.bind(out);
        write_back_all(at);
        charge(t);
        a_.mov(x86::eax, target);
        a_.mov(x86::edx, kRspCheckStatus);
        jump_to(exit_);
      });
    } else {
      a_.jmp(labels_[t]);
    }
    return;
  }
  charge(j + 1);
  load_target(b, indirect_slot);
  jump_to(dispatch_);
}

void BlockCompiler::store_pending(const Branch& b) {
  if (b.indirect) {
    a_.mov(x86::ecx, kJumpTarget);
    a_.mov(kPendingTarget, x86::ecx);
  } else {
    a_.mov(kPendingTarget, b.target);
  }
}

platform::codegen::Assembly& BlockCompiler::compile() {
  mark_local_targets();
  plan_loops();
  check_count();
  asmjit::Label pending_tail = a_.newLabel();
  bool pending_check = false;
  for (uint32_t j = 0; j < n_; ++j)
    compile_word(j, pending_tail, pending_check);
  close_block();
  if (pending_check)
    finish_pending_branch(pending_tail);
  for (size_t i = 0; i < deferred_.size(); ++i)
    deferred_[i]();
  return assembly_;
}

void BlockCompiler::mark_local_targets() {
  labels_.resize(n_);
  targets_.assign(n_, false);
  branches_.assign(n_, Branch{});
  for (uint32_t j = 0; j < n_; ++j) {
    labels_[j] = a_.newLabel();
    const uint32_t w = word(j);
    if (is_vector_op(w))
      continue;
    uint32_t t = 1024;
    if (is_conditional_branch(w))
      t = (s_ + j + 1 + static_cast<uint32_t>(simm(w))) & 0x3FF;
    if (is_jump(w))
      t = w & 0x3FF;
    if (t >= s_ && t < s_ + n_)
      targets_[t - s_] = true;
  }
}

// Each loop (the words from a target back to the last branch to it, and that branch's
// delay slot) keeps the registers its words name most in host registers: all seven
// slots where nothing in it calls out, else the four that calls preserve. A target inside
// loops takes the registers of the innermost one; the first word and targets outside any
// loop keep none.
void BlockCompiler::plan_loops() {
  std::vector<uint32_t> loop_end(n_, 0);  // per head: the last word of its loop, 0 if none
  for (uint32_t j = 0; j < n_; ++j) {
    const uint32_t w = word(j);
    if (is_vector_op(w))
      continue;
    uint32_t target = 1024;
    if (is_conditional_branch(w))
      target = (s_ + j + 1 + static_cast<uint32_t>(simm(w))) & 0x3FF;
    if (is_jump(w))
      target = w & 0x3FF;
    if (target >= s_ && target <= s_ + j)
      loop_end[target - s_] = std::max(loop_end[target - s_], std::min(j + 1, n_ - 1));
  }
  SlotRegisters none;
  none.fill(-1);
  label_slots_.assign(n_, none);
  label_vectors_.assign(n_, HeldVectors{});
  std::vector<SlotRegisters> of_head(n_, none);
  std::vector<HeldVectors> vectors_of_head(n_);
  for (uint32_t t = 1; t < n_; ++t) {
    if (loop_end[t] != 0) {
      of_head[t] = loop_registers(t, loop_end[t]);
      vectors_of_head[t] = loop_vectors(t, loop_end[t]);
    }
  }
  for (uint32_t l = 1; l < n_; ++l) {
    if (!targets_[l])
      continue;
    uint32_t innermost = 0, size = n_ + 1;
    for (uint32_t t = 1; t <= l; ++t) {
      if (loop_end[t] >= l && loop_end[t] - t < size) {
        innermost = t;
        size = loop_end[t] - t;
      }
    }
    if (innermost != 0) {
      label_slots_[l] = of_head[innermost];
      label_vectors_[l] = vectors_of_head[innermost];
    }
  }
}

BlockCompiler::SlotRegisters BlockCompiler::loop_registers(uint32_t head, uint32_t end) const {
  std::array<uint32_t, 32> uses{};
  bool calls = false;
  for (uint32_t j = head; j <= end; ++j) {
    const uint32_t w = word(j);
    const uint32_t o = op(w);
    if (is_vector_op(w)) {
      calls |= !VectorEmitter::has_inline_form(w);
      continue;
    }
    const bool scalar =
        (o == kSpecial && !is_break(w)) || o == kRegimm || (o >= kJ && o <= kLui) || o == kLb || o == kLbu || o == kSb;
    const bool quad = (o == kLwc2 || o == kSwc2) && VectorEmitter::has_quad_form(w);
    calls |= !scalar && !quad;
    // The scalar registers each word names: a vector access names its base, a move to
    // or from a coprocessor its rt.
    if (o != kCop0 && o != kCop2)
      ++uses[rs(w)];
    if (o != kLwc2 && o != kSwc2 && o != kRegimm)
      ++uses[rt(w)];
    if (o == kSpecial)
      ++uses[rd(w)];
    if (o == kJal || (o == kRegimm && rt(w) >= kBltzal))
      ++uses[31];
  }
  uses[0] = 0;
  SlotRegisters slots;
  slots.fill(-1);
  for (int slot = calls ? kClobberedSlots : 0; slot < 7; ++slot) {
    const auto most = std::max_element(uses.begin(), uses.end());
    if (*most == 0)
      break;
    slots[slot] = static_cast<int32_t>(most - uses.begin());
    *most = 0;
  }
  return slots;
}

// The vector registers that carry a value from one round of a loop to the next (read
// before they are written, and written) are held, the two read most; none where the
// loop calls out, which does not preserve them.
HeldVectors BlockCompiler::loop_vectors(uint32_t head, uint32_t end) const {
  std::array<uint32_t, 32> reads_first{};
  std::array<bool, 32> written{};
  auto read = [&](uint32_t r) {
    if (!written[r & 31])
      ++reads_first[r & 31];
  };
  for (uint32_t j = head; j <= end; ++j) {
    const uint32_t w = word(j);
    const uint32_t o = op(w);
    if (is_vector_op(w)) {
      if (!VectorEmitter::has_inline_form(w))
        return {};
      read(rd(w));
      read(rt(w));
      written[sa(w)] = true;
    } else if (o == kLwc2 || o == kSwc2) {
      if (!VectorEmitter::has_quad_form(w))
        return {};
      o == kLwc2 ? void(written[rt(w)] = true) : read(rt(w));
    } else if (o == kCop0 || o == kCop2 || (o == kSpecial && is_break(w))) {
      return {};
    }
  }
  HeldVectors held;
  for (int k = 0; k < 2; ++k) {
    int32_t best = -1;
    for (uint32_t r = 0; r < 32; ++r) {
      if (written[r] && reads_first[r] > 0 && (best < 0 || reads_first[r] > reads_first[best]))
        best = static_cast<int32_t>(r);
    }
    if (best < 0)
      break;
    held.held[k] = best;
    reads_first[best] = 0;
  }
  return held;
}

void BlockCompiler::arrange(const SlotRegisters& at) {
  for (int i = 0; i < 7; ++i) {
    if (slots_[i].live && static_cast<int32_t>(slots_[i].reg) != at[i])
      forget(i, i + 1);
  }
  for (int i = 0; i < 7; ++i) {
    if (at[i] < 0 || slots_[i].live)
      continue;
    // Every slot still live holds its register of `at`, so this one is in the state.
    a_.mov(kSlotRegs[i], sr(static_cast<uint32_t>(at[i])));
  }
  adopt(at);
}

void BlockCompiler::adopt(const SlotRegisters& at) {
  for (int i = 0; i < 7; ++i) {
    slots_[i] = at[i] < 0 ? Slot{} : Slot{static_cast<uint32_t>(at[i]), true, true, ++stamp_};
  }
}

void BlockCompiler::write_back_all(const SlotRegisters& at) {
  for (int i = 0; i < 7; ++i) {
    if (at[i] >= 0)
      a_.mov(sr(static_cast<uint32_t>(at[i])), kSlotRegs[i]);
  }
}

// Leaves before the first word when the run's count is used up (a pending branch stays
// in the state for the next entry); the words the visit runs are charged where it leaves.
void BlockCompiler::check_count() {
  asmjit::Label spent = a_.newLabel();
  a_.cmp(kCyclesLeft, 0);
  a_.jl(spent);
  deferred_.push_back([this, spent] {
    a_.bind(spent);
    a_.mov(x86::eax, pc(0));
    a_.mov(x86::edx, kRspCheckStatus);
    jump_to(exit_);
  });
}

void BlockCompiler::compile_word(uint32_t j, asmjit::Label pending_tail, bool& pending_check) {
  const uint32_t w = word(j);
  if (targets_[j]) {
    arrange(label_slots_[j]);
    vector_emitter().arrange(label_vectors_[j]);
    a_.bind(labels_[j]);
    adopt(label_slots_[j]);
    vectors_ = label_vectors_[j];
    vectors_.last = -1;
  }
  const Branch* prev = j > 0 && branches_[j - 1].valid ? &branches_[j - 1] : nullptr;
  const bool delay_branch = prev != nullptr && is_branch(w);
  if (delay_branch) {
    if (prev->conditional) {
      a_.mov(x86::eax, kBranchCond);
      a_.mov(kSavedCond, x86::eax);
    }
    if (prev->indirect) {
      a_.mov(x86::ecx, kJumpTarget);
      a_.mov(kSavedTarget, x86::ecx);
    }
  }
  branches_[j] = emit(j);
  if (delay_branch && branches_[j].valid) {
    branch_in_delay_slot(j, *prev, branches_[j]);
  } else if (prev != nullptr && !is_break(w)) {
    follow_branch(j, *prev);
  } else if (j == 0 && !is_break(w)) {
    pending_check = true;
    write_back();
    a_.cmp(kPendingFlag, 0);
    a_.jne(pending_tail);
  }
}

// A branch in the delay slot of a taken branch becomes the pending branch, and the first
// branch's target runs as its delay slot.
void BlockCompiler::branch_in_delay_slot(uint32_t j, const Branch& first, const Branch& second) {
  write_back();
  asmjit::Label not_taken = a_.newLabel();
  if (first.conditional) {
    a_.mov(x86::eax, kSavedCond);
    a_.mov(kSavedCond, 0);
    a_.test(x86::eax, x86::eax);
    a_.jz(not_taken);
  }
  if (second.conditional) {
    a_.mov(x86::eax, kBranchCond);
    a_.mov(kPendingFlag, x86::eax);
  } else {
    a_.mov(kPendingFlag, 1);
  }
  store_pending(second);
  a_.mov(kBranchCond, 0);
  charge(j + 1);
  load_target(first, &kSavedTarget);
  jump_to(dispatch_);
  a_.bind(not_taken);
}

// After word j, the delay slot of the branch before it: the branch is taken when its
// condition holds.
void BlockCompiler::follow_branch(uint32_t j, const Branch& b) {
  if (b.indirect || !local(b.target))
    write_back();
  if (b.conditional) {
    asmjit::Label fall = a_.newLabel();
    if (b.in_register) {
      a_.test(x86::r8b, x86::r8b);
    } else {
      a_.mov(x86::eax, kBranchCond);
      a_.mov(kBranchCond, 0);
      a_.test(x86::eax, x86::eax);
    }
    a_.jz(fall);
    take_branch(j, b, nullptr);
    a_.bind(fall);
  } else {
    take_branch(j, b, nullptr);
  }
}

// Block end: a branch in the last word leaves its delay slot to the next block.
void BlockCompiler::close_block() {
  write_back();
  const Branch& last = branches_[n_ - 1];
  if (last.valid) {
    asmjit::Label skip = a_.newLabel();
    if (last.conditional) {
      a_.cmp(kBranchCond, 0);
      a_.je(skip);
    }
    a_.mov(kPendingFlag, 1);
    store_pending(last);
    a_.bind(skip);
  }
  charge(n_);
  dispatch_to((s_ + n_) * 4);
}

// Entered with a branch pending from the previous block: the first word was its delay
// slot, so control goes to the pending target (the first word's own branch, if any,
// becomes the pending one).
void BlockCompiler::finish_pending_branch(asmjit::Label pending_tail) {
  a_.bind(pending_tail);
  const Branch& first = branches_[0];
  if (first.valid) {
    if (first.conditional) {
      a_.mov(x86::eax, kBranchCond);
      a_.mov(kPendingFlag, x86::eax);
    } else {
      a_.mov(kPendingFlag, 1);
    }
    a_.mov(x86::eax, kPendingTarget);
    store_pending(first);
    a_.mov(kBranchCond, 0);
  } else {
    a_.mov(kPendingFlag, 0);
    a_.mov(x86::eax, kPendingTarget);
  }
  charge(1);
  jump_to(dispatch_);
}

// A delay slot of plain scalar arithmetic (no helper call, no exit, r8 untouched) that
// only its branch reaches lets the condition stay in r8b: nothing can read it from the
// state in between, and the state's condition stays 0. A branch that is the first word
// (the pending check reads its condition) or sits in another's delay slot keeps it in
// the state.
bool BlockCompiler::set_condition(uint32_t j, x86::CondCode cc) {
  bool plain = false;
  if (j > 0 && !branches_[j - 1].valid && j + 1 < n_ && !targets_[j + 1]) {
    const uint32_t w = word(j + 1);
    const uint32_t f = funct(w);
    plain = (op(w) >= kAddi && op(w) <= kLui) ||
            (op(w) == kSpecial && (f <= kSrav || (f >= kAdd && f <= kSltu)) && f != 1 && f != 5);
  }
  if (plain) {
    a_.set(cc, x86::r8b);
    return true;
  }
  a_.set(cc, x86::cl);
  a_.movzx(x86::ecx, x86::cl);
  a_.mov(kBranchCond, x86::ecx);
  return false;
}

Branch BlockCompiler::unconditional(uint32_t j, Branch b) {
  if (j + 1 < n_ && targets_[j + 1]) {
    a_.mov(kBranchCond, 1);
    b.conditional = true;
  }
  return b;
}

Branch BlockCompiler::emit(uint32_t j) {
  const uint32_t w = word(j);
  switch (op(w)) {
    case kSpecial:
      if (is_indirect_jump(w)) {
        load(x86::eax, rs(w));
        a_.mov(kJumpTarget, x86::eax);
        if (funct(w) == kJalr)
          store(rd(w), asmjit::Imm((pc(j) + 8) & 0xFFC));
        return unconditional(j, Branch{true, false, true, false, 0});
      }
      if (is_break(w)) {
        leave_with_code(j, kRspBreak);
        return {};
      }
      return emit_special(j, w);
    case kRegimm:
      return emit_regimm(j, w);
    case kJ:
    case kJal:
    case kBeq:
    case kBne:
    case kBlez:
    case kBgtz:
      return emit_branch(j, w);
    case kAddi:
    case kAddiu:
    case kSlti:
    case kSltiu:
    case kAndi:
    case kOri:
    case kXori:
    case kLui:
      emit_immediate(w);
      return {};
    case kCop0:
      emit_cop0(j, w);
      return {};
    case kCop2:
      emit_cop2(j, w);
      return {};
    case kLb:
    case kLbu:
    case kLh:
    case kLhu:
    case kLw:
    case kLwu:
    case kSb:
    case kSh:
    case kSw:
      emit_memory(w);
      return {};
    case kLwc2:
    case kSwc2:
      emit_vector_memory(w);
      return {};
    default:
      return {};
  }
}

Branch BlockCompiler::emit_branch(uint32_t j, uint32_t w) {
  const uint32_t here = pc(j);
  const uint32_t o = op(w);
  const uint32_t s = rs(w), t = rt(w);
  switch (o) {
    case kJ:
    case kJal:
      if (o == kJal)
        store(31, asmjit::Imm((here + 8) & 0xFFC));
      return unconditional(j, Branch{true, false, false, false, jump_target(w)});
    case kBeq:
    case kBne: {
      const x86::Gp x = read(s, x86::eax);
      if (t == 0) {
        a_.test(x, x);
      } else {
        a_.cmp(x, read(t, x86::ecx));
      }
      const bool in_register = set_condition(j, o == kBeq ? x86::CondCode::kE : x86::CondCode::kNE);
      return Branch{true, true, false, in_register, branch_target(here, w)};
    }
    case kBlez: {
      if (s == 0)
        return unconditional(j, Branch{true, false, false, false, branch_target(here, w)});
      a_.cmp(read(s, x86::eax), 0);
      const bool in_register = set_condition(j, x86::CondCode::kLE);
      return Branch{true, true, false, in_register, branch_target(here, w)};
    }
    case kBgtz: {
      if (s == 0)
        return {};
      a_.cmp(read(s, x86::eax), 0);
      const bool in_register = set_condition(j, x86::CondCode::kG);
      return Branch{true, true, false, in_register, branch_target(here, w)};
    }
    default:
      return {};
  }
}

void BlockCompiler::emit_immediate(uint32_t w) {
  const uint32_t o = op(w);
  const uint32_t s = rs(w), t = rt(w);
  if (o == kLui) {
    store(t, asmjit::Imm(imm(w) << 16));
    return;
  }
  if (t == 0)
    return;
  if (o != kSlti && o != kSltiu) {
    // ADDI, ADDIU, ANDI, ORI, XORI straight on the cached registers.
    const bool add = o == kAddi || o == kAddiu;
    const int32_t value = add ? simm(w) : static_cast<int32_t>(imm(w));
    if (s == 0) {
      store(t, asmjit::Imm(o == kAndi ? 0 : value));
      return;
    }
    const x86::Gp source = read(s, x86::eax);
    const x86::Gp out = dest(t);
    if (add && out != source) {
      a_.lea(out, x86::ptr(source.r64(), value));
      return;
    }
    if (out != source)
      a_.mov(out, source);
    static constexpr asmjit::InstId kLogic[] = {x86::Inst::kIdAnd, x86::Inst::kIdOr, x86::Inst::kIdXor};
    a_.emit(add ? x86::Inst::kIdAdd : kLogic[o - kAndi], out, asmjit::Imm(value));
    return;
  }
  load(x86::eax, s);
  a_.cmp(x86::eax, simm(w));
  a_.set(o == kSlti ? x86::CondCode::kL : x86::CondCode::kB, x86::cl);
  a_.movzx(x86::ecx, x86::cl);
  store(t, x86::ecx);
}

void BlockCompiler::emit_vector_memory(uint32_t w) {
  const RspVectorMemOp helper = (op(w) == kLwc2 ? kRspVectorLoads : kRspVectorStores)[rd(w) & 15];
  if (helper == nullptr || rd(w) > 15)
    return;
  auto set_arguments = [&] {
    a_.mov(x86::esi, rt(w));
    a_.mov(x86::edx, element(w));
    a_.mov(x86::ecx, voffset(w));
    a_.mov(x86::r8d, rs(w));
  };
  if (!VectorEmitter::has_quad_form(w)) {
    set_arguments();
    call(reinterpret_cast<const void*>(helper));
    return;
  }
  // A quad access at the start of a line moves the whole line inline; any other
  // address calls the helper, with the cache's registers kept around the call.
  load(x86::eax, rs(w));
  if (voffset(w) != 0)
    a_.add(x86::eax, voffset(w) * 16);
  a_.and_(x86::eax, 0xFFF);
  asmjit::Label other = a_.newLabel(), done = a_.newLabel();
  a_.test(x86::eax, 15);
  a_.jnz(other);
  vector_emitter().quad(w, x86::eax);
  a_.jmp(done);
  a_.bind(other);
  store_dirty();
  const x86::Gp kept[4] = {x86::r9, x86::r10, x86::r11, x86::rax};  // an even count keeps the stack aligned
  for (const x86::Gp& reg : kept)
    a_.push(reg);
  set_arguments();
  a_.mov(x86::rdi, kState);
  assembly_.call_host(reinterpret_cast<const void*>(helper));
  for (int i = 3; i >= 0; --i)
    a_.pop(kept[i]);
  vector_emitter().reload();
  a_.bind(done);
}

Branch BlockCompiler::emit_special(uint32_t, uint32_t w) {
  const uint32_t d = rd(w), s = rs(w), t = rt(w);
  const uint32_t f = funct(w);
  if (d == 0)
    return {};
  switch (f) {
    case kSll:
    case kSrl:
    case kSra: {
      const x86::Gp source = read(t, x86::eax);
      const x86::Gp out = dest(d);
      if (out != source)
        a_.mov(out, source);
      a_.emit(f == kSll   ? x86::Inst::kIdShl
              : f == kSrl ? x86::Inst::kIdShr
                          : x86::Inst::kIdSar,
              out, asmjit::Imm(sa(w)));
      return {};
    }
    case kSllv:
    case kSrlv:
    case kSrav:
      load(x86::eax, t);
      load(x86::ecx, s);
      if (f == kSllv)
        a_.shl(x86::eax, x86::cl);
      if (f == kSrlv)
        a_.shr(x86::eax, x86::cl);
      if (f == kSrav)
        a_.sar(x86::eax, x86::cl);
      break;
    case kAdd:
    case kAddu:
    case kSub:
    case kSubu:
    case kAnd:
    case kOr:
    case kXor:
    case kNor: {
      static constexpr asmjit::InstId kIds[] = {x86::Inst::kIdAdd, x86::Inst::kIdAdd, x86::Inst::kIdSub,
                                                x86::Inst::kIdSub, x86::Inst::kIdAnd, x86::Inst::kIdOr,
                                                x86::Inst::kIdXor, x86::Inst::kIdOr};
      binary(d, s, t, kIds[f - kAdd]);
      if (f == kNor)
        a_.not_(dest(d));
      return {};
    }
    case kSlt:
    case kSltu:
      load(x86::eax, s);
      load(x86::ecx, t);
      a_.cmp(x86::eax, x86::ecx);
      a_.set(f == kSlt ? x86::CondCode::kL : x86::CondCode::kB, x86::al);
      a_.movzx(x86::eax, x86::al);
      break;
    default:
      return {};
  }
  store(d, x86::eax);
  return {};
}

Branch BlockCompiler::emit_regimm(uint32_t j, uint32_t w) {
  const uint32_t r = rt(w);
  if (r != kBltz && r != kBgez && r != kBltzal && r != kBgezal)
    return {};
  const uint32_t here = pc(j);
  a_.cmp(read(rs(w), x86::eax), 0);
  const bool in_register = set_condition(j, (r == kBltz || r == kBltzal) ? x86::CondCode::kL : x86::CondCode::kGE);
  if (r == kBltzal || r == kBgezal)
    store(31, asmjit::Imm((here + 8) & 0xFFC));
  return Branch{true, true, false, in_register, branch_target(here, w)};
}

void BlockCompiler::emit_memory(uint32_t w) {
  const uint32_t o = op(w), t = rt(w);
  const bool is_load = o < kSb;
  if (is_load && t == 0)
    return;
  load(x86::eax, rs(w));
  a_.add(x86::eax, simm(w));
  a_.and_(x86::eax, 0xFFF);
  const x86::Gp address = x86::rax;
  if (o == kLb || o == kLbu || o == kSb) {
    a_.xor_(x86::eax, 3);
    if (o == kSb) {
      load(x86::ecx, t);
      a_.mov(x86::byte_ptr(kDmem, address), x86::cl);
    } else {
      if (o == kLb)
        a_.movsx(x86::ecx, x86::byte_ptr(kDmem, address));
      if (o == kLbu)
        a_.movzx(x86::ecx, x86::byte_ptr(kDmem, address));
      store(t, x86::ecx);
    }
    return;
  }
  const bool half = o == kLh || o == kLhu || o == kSh;
  // Both paths meet with the same cache: it is written back, rt is read or written in
  // the state, and the slots the helper path clobbers are given up.
  write_back();
  if (is_load)
    forget_register(t);
  forget(0, kClobberedSlots);
  asmjit::Label unaligned = a_.newLabel(), done = a_.newLabel();
  a_.test(x86::eax, half ? 1 : 3);
  a_.jnz(unaligned);
  if (half)
    a_.xor_(x86::eax, 2);
  if (is_load) {
    if (o == kLh)
      a_.movsx(x86::ecx, x86::word_ptr(kDmem, address));
    if (o == kLhu)
      a_.movzx(x86::ecx, x86::word_ptr(kDmem, address));
    if (!half)
      a_.mov(x86::ecx, x86::dword_ptr(kDmem, address));
    a_.mov(sr(t), x86::ecx);
  } else {
    a_.mov(x86::ecx, sr(t));
    if (half) {
      a_.mov(x86::word_ptr(kDmem, address), x86::cx);
    } else {
      a_.mov(x86::dword_ptr(kDmem, address), x86::ecx);
    }
  }
  a_.jmp(done);
  a_.bind(unaligned);
  a_.mov(x86::edx, x86::eax);
  a_.mov(x86::esi, t);
  a_.mov(x86::ecx, o);
  a_.mov(x86::rdi, kState);
  a_.mov(x86::rax, reinterpret_cast<uint64_t>(is_load ? rsp_load_unaligned : rsp_store_unaligned));
  a_.call(x86::rax);
  vector_emitter().reload();
  a_.bind(done);
}

void BlockCompiler::emit_cop0(uint32_t j, uint32_t w) {
  const uint32_t s = rs(w);
  if (s != 0 && s != 4)
    return;
  if (s == 0) {
    a_.mov(x86::esi, rt(w));
    a_.mov(x86::edx, rd(w));
    call_checked(j, reinterpret_cast<const void*>(rsp_mfc0));
  } else {
    a_.mov(x86::esi, rd(w));
    a_.mov(x86::edx, rt(w));
    call_checked(j, reinterpret_cast<const void*>(rsp_mtc0));
  }
}

void BlockCompiler::emit_cop2(uint32_t j, uint32_t w) {
  // Accumulator parts that the next word writes need no store where it surely runs
  // next: this word is not a delay slot and not the first (which may be one).
  const bool next_follows = j > 0 && j + 1 < n_ && !branches_[j - 1].valid && is_vector_op(word(j + 1));
  const uint32_t dead = next_follows ? VectorEmitter::overwritten_parts(word(j + 1)) : 0;
  if (is_vector_op(w) && vector_emitter().operation(w, dead))
    return;
  if (is_vector_op(w)) {
    a_.mov(x86::esi, sa(w));
    a_.mov(x86::edx, rd(w));
    a_.mov(x86::ecx, rt(w));
    a_.mov(x86::r8d, vsel(w));
    call(reinterpret_cast<const void*>(kRspVectorOpsByElement[funct(w)][vsel(w) & 15]));
    return;
  }
  const uint32_t s = rs(w);
  if (s == 0 || s == 2)
    forget_register(rt(w));  // MFC2 and CFC2 write rt in the state
  a_.mov(x86::esi, rt(w));
  a_.mov(x86::edx, rd(w));
  switch (s) {
    case 0:
      a_.mov(x86::ecx, element(w));
      call(reinterpret_cast<const void*>(rsp_mfc2));
      break;
    case 4:
      a_.mov(x86::ecx, element(w));
      call(reinterpret_cast<const void*>(rsp_mtc2));
      break;
    case 2:
      call(reinterpret_cast<const void*>(rsp_cfc2));
      break;
    case 6:
      call(reinterpret_cast<const void*>(rsp_ctc2));
      break;
    default:
      break;
  }
}

}  // namespace

uint64_t rsp_block_hash(const uint8_t* imem, uint32_t s, uint32_t n) {
  constexpr uint64_t kPrime = 0x100000001B3ull;
  uint64_t h = ((0xAF63BD4C8601B7DFull ^ s) * kPrime) ^ n;
  for (uint32_t i = 0; i < n; ++i)
    h = (h * kPrime) ^ imem_word(imem, s + i);
  return h;
}

uint32_t rsp_block_bound(uint32_t pc) { return std::min<uint32_t>((((pc & 0xFFF) + 0x200) >> 2) & ~63u, 1024); }

uint32_t rsp_find_block_end(const uint8_t* imem, uint32_t s, uint32_t bound) {
  uint32_t reach = s + 1;
  for (uint32_t i = s; i < bound; ++i) {
    const uint32_t w = imem_word(imem, i);
    reach = std::max(reach, i + 1);
    if (is_vector_op(w))
      continue;
    const bool nothing_beyond = reach <= i + 1;
    if (is_conditional_branch(w)) {
      const uint32_t t = (i + 1 + static_cast<uint32_t>(simm(w))) & 0x3FF;
      if (t >= s && t < bound)
        reach = std::max(reach, t + 1);
    } else if (is_jump(w)) {
      if (nothing_beyond)
        return std::min(std::max(reach, i + 2), bound);
      const uint32_t t = w & 0x3FF;
      if (t >= s && t < bound)
        reach = std::max(reach, t + 1);
    } else if (is_indirect_jump(w)) {
      if (nothing_beyond)
        return std::min(std::max(reach, i + 2), bound);
    } else if (is_break(w)) {
      if (nothing_beyond)
        return std::min(reach, bound);
    }
  }
  return std::min(reach, bound);
}

const void* rsp_lookup_block(RspCpuState* state, uint32_t pc) { return state->cpu->jit().lookup_block(*state, pc); }

RspJit::RspJit(RspCpu& cpu, size_t code_range)
    : cpu_(cpu), code_(std::make_unique<platform::codegen::ExecutableArena>(code_range)), entry_memory_(4096) {
  generate_entry();
}

RspJit::~RspJit() = default;

void RspJit::generate_entry() {
  platform::codegen::Assembly assembly;
  x86::Assembler& a = assembly.as();
  asmjit::Label dispatch = assembly.new_label(), exit = assembly.new_label();
  for (const x86::Gp& reg : {x86::rbx, x86::rbp, x86::r12, x86::r13, x86::r14, x86::r15})
    a.push(reg);
  a.sub(x86::rsp, 8);
  a.mov(kState, x86::rdi);
  a.mov(kDmem, x86::qword_ptr(kState, static_cast<int32_t>(offsetof(RspCpuState, dmem))));
  a.mov(x86::eax, field(offsetof(RspCpuState, pc)));
  assembly.bind(dispatch);
  a.mov(x86::rdi, kState);
  a.mov(x86::esi, x86::eax);
  assembly.call_host(reinterpret_cast<const void*>(&rsp_lookup_block));
  a.mov(kSavedCond, 0);
  a.mov(kBranchCond, 0);
  a.jmp(x86::rax);
  assembly.bind(exit);
  a.mov(field(offsetof(RspCpuState, pc)), x86::eax);
  a.mov(x86::eax, x86::edx);
  a.add(x86::rsp, 8);
  for (const x86::Gp& reg : {x86::r15, x86::r14, x86::r13, x86::r12, x86::rbp, x86::rbx})
    a.pop(reg);
  a.ret();
  size_t size = 0;
  uint8_t* memory = entry_memory_.place(assembly, size);
  if (memory == nullptr)
    fail("Could not generate the RSP entry code.");
  entry_ = reinterpret_cast<uint32_t (*)(RspCpuState*)>(memory);
  dispatch_ = memory + assembly.label_offset(dispatch);
  exit_ = memory + assembly.label_offset(exit);
}

RspExit RspJit::enter(RspCpuState& state) { return static_cast<RspExit>(entry_(&state)); }

const void* RspJit::lookup_block(RspCpuState& state, uint32_t pc) {
  const uint32_t s = (pc & 0xFFF) >> 2;
  if (table_[s] != nullptr)
    return table_[s];
  const uint32_t end = rsp_find_block_end(state.imem, s, rsp_block_bound(pc));
  const uint32_t n = end - s;
  const uint64_t h = rsp_block_hash(state.imem, s, n);
  auto found = maps_[s].find(h);
  const void* block = found != maps_[s].end() ? found->second : nullptr;
  if (block == nullptr) {
    block = compile_block(s, n);
    maps_[s][h] = block;
  }
  table_[s] = block;
  return block;
}

void RspJit::drop_chunk(uint32_t chunk) { std::fill_n(table_.begin() + 64 * (chunk & 15), 64, nullptr); }

void RspJit::flush() {
  std::fprintf(stderr, "[rsp] Compiled-code memory is full; dropping all compiled RSP blocks.\n");
  table_.fill(nullptr);
  for (auto& map : maps_)
    map.clear();
  code_->reset();
  ++flushes_;
}

void RspJit::set_code_range(size_t bytes) {
  table_.fill(nullptr);
  for (auto& map : maps_)
    map.clear();
  code_ = std::make_unique<platform::codegen::ExecutableArena>(bytes);
}

const void* RspJit::compile_block(uint32_t s, uint32_t n) {
  BlockCompiler compiler(cpu_.state.imem, s, n, dispatch_, exit_);
  platform::codegen::Assembly& assembly = compiler.compile();
  if (assembly.layout() == 0)
    fail("Could not link a compiled RSP block.");
  size_t size = 0;
  uint8_t* memory = code_->place(assembly, size);
  if (memory == nullptr) {
    flush();
    memory = code_->place(assembly, size);
    if (memory == nullptr)
      fail("A compiled RSP block does not fit into the code memory.");
  }
  ++compiled_;
  return memory;
}

}  // namespace rsp
