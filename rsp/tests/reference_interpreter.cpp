/*
 * Runs RSP code one instruction at a time on a CPU state that holds the registers, the pc and both
 * memory images. The loop fetches a word, passes it to a dispatcher that changes registers and
 * data memory directly, and gets back a small record of any branch or exit. The loop alone moves
 * the pc, so delay slots are handled in one place. Scalar results come from the shared MIPS
 * reference, while vector operations, control registers and unaligned halfword and word accesses
 * go to helpers that work on the same state.
 */
#include "reference_interpreter.h"

#include <optional>

#include "platform/mips_reference.h"

#include "rsp/instruction.h"
#include "rsp/memory_image.h"
#include "rsp/vector_unit.h"

namespace rsp::testing {

namespace {

using namespace isa;
namespace reference = platform::mips::reference;

struct Step {
  RspExit exit = kRspContinue;
  bool branch = false;
  bool taken = false;
  uint32_t target = 0;
};

void memory_access(RspCpuState& st, uint32_t w) {
  const uint32_t o = op(w), t = rt(w);
  // The address wraps within 4 KiB: base 0xFFE plus offset 4 reaches 0x002.
  const uint32_t a = (st.sr[rs(w)] + static_cast<uint32_t>(simm(w))) & 0xFFF;
  uint32_t value = 0;
  switch (o) {
    case kLb:
      value = static_cast<uint32_t>(static_cast<int8_t>(image_u8(st.dmem, a)));
      break;
    case kLbu:
      value = image_u8(st.dmem, a);
      break;
    case kSb:
      set_image_u8(st.dmem, a, static_cast<uint8_t>(st.sr[t]));
      return;
    case kLh:
    case kLhu:
      // Register zero leaves before the alignment test, so the unaligned helper never gets it as a
      // destination.
      if (t == 0)
        return;
      if (a & 1)
        return rsp_load_unaligned(&st, t, a, o);
      value = image_u16(st.dmem, a);
      if (o == kLh)
        value = static_cast<uint32_t>(static_cast<int16_t>(value));
      break;
    case kLw:
    case kLwu:
      if (t == 0)
        return;
      if (a & 3)
        return rsp_load_unaligned(&st, t, a, o);
      value = image_u32(st.dmem, a);
      break;
    case kSh:
      if (a & 1)
        return rsp_store_unaligned(&st, t, a, o);
      set_image_u16(st.dmem, a, static_cast<uint16_t>(st.sr[t]));
      return;
    case kSw:
      if (a & 3)
        return rsp_store_unaligned(&st, t, a, o);
      set_image_u32(st.dmem, a, st.sr[t]);
      return;
    default:
      return;
  }
  if (t != 0)
    st.sr[t] = value;
}

void set_register(RspCpuState& st, uint32_t reg, uint32_t value) {
  if (reg != 0)
    st.sr[reg] = value;
}

void branch(Step& step, bool taken, uint32_t target) {
  step.branch = true;
  step.taken = taken;
  // Targets are cut to a word-aligned 12-bit address, so 0x1006 becomes 0x004.
  step.target = target & 0xFFC;
}

// The register-to-register group: shifts, arithmetic and logic (the scalar MIPS
// rules), the indirect jumps and BREAK.
void execute_special(RspCpuState& st, uint32_t pc, uint32_t w, Step& step) {
  // Both operands are copied before any write, so a JALR whose link register is also its source
  // still jumps to the old value.
  const uint32_t s = st.sr[rs(w)], t = st.sr[rt(w)];
  // An empty result means the function is not plain arithmetic, which leaves the jumps and BREAK
  // to the switch.
  if (const std::optional<uint32_t> result = reference::special_result(funct(w), s, t, sa(w))) {
    set_register(st, rd(w), *result);
    return;
  }
  switch (funct(w)) {
    case kJr:
      branch(step, true, s);
      break;
    case kJalr:
      branch(step, true, s);
      set_register(st, rd(w), (pc + 8) & 0xFFC);
      break;
    case kBreak:
      step.exit = kRspBreak;
      break;
    default:
      break;
  }
}

// The coprocessor group: control registers through COP0, vector operations and moves
// through COP2, and the vector loads and stores.
void execute_coprocessor(RspCpuState& st, uint32_t w, Step& step) {
  switch (op(w)) {
    case kCop0:
      if (rs(w) == 0)
        step.exit = rsp_mfc0(&st, rt(w), rd(w));
      if (rs(w) == 4)
        step.exit = rsp_mtc0(&st, rd(w), rt(w));
      break;
    case kCop2:
      if (is_vector_op(w)) {
        // A vector word keeps vd in the shift-amount field and vs in the rd field, hence the order
        // sa, rd, rt.
        kRspVectorOps[funct(w)](&st, sa(w), rd(w), rt(w), vsel(w));
      } else if (rs(w) == 0) {
        rsp_mfc2(&st, rt(w), rd(w), element(w));
      } else if (rs(w) == 4) {
        rsp_mtc2(&st, rt(w), rd(w), element(w));
      } else if (rs(w) == 2) {
        rsp_cfc2(&st, rt(w), rd(w));
      } else if (rs(w) == 6) {
        rsp_ctc2(&st, rt(w), rd(w));
      }
      break;
    case kLwc2:
    case kSwc2: {
      // The rd field picks the kind of transfer; kinds from 16 up, and empty table entries, do
      // nothing.
      const RspVectorMemOp helper = rd(w) < 16 ? (op(w) == kLwc2 ? kRspVectorLoads : kRspVectorStores)[rd(w)] : nullptr;
      if (helper != nullptr)
        helper(&st, rt(w), element(w), voffset(w), rs(w));
      break;
    }
    default:
      break;
  }
}

Step execute(RspCpuState& st, uint32_t pc, uint32_t w) {
  Step step;
  uint32_t* r = st.sr;
  const uint32_t s = r[rs(w)], t = r[rt(w)];
  const uint32_t link = (pc + 8) & 0xFFC;
  switch (op(w)) {
    case kSpecial:
      execute_special(st, pc, w, step);
      break;
    case kRegimm: {
      const uint32_t kind = rt(w);
      // Other kinds must leave here, because the result below is dereferenced without a test.
      if (kind != kBltz && kind != kBgez && kind != kBltzal && kind != kBgezal)
        break;
      branch(step, *reference::branch_taken(op(w), kind, s, t), branch_target(pc, w));
      // The link is written even when the branch is not taken; s was copied earlier, so testing
      // r31 sees its old value.
      if (kind == kBltzal || kind == kBgezal)
        r[31] = link;
      break;
    }
    case kJ:
      branch(step, true, jump_target(w));
      break;
    case kJal:
      branch(step, true, jump_target(w));
      r[31] = link;
      break;
    case kBeq:
    case kBne:
    case kBlez:
    case kBgtz:
      branch(step, *reference::branch_taken(op(w), rt(w), s, t), branch_target(pc, w));
      break;
    case kAddi:
    case kAddiu:
    case kSlti:
    case kSltiu:
    case kAndi:
    case kOri:
    case kXori:
    case kLui:
      set_register(st, rt(w), *reference::immediate_result(op(w), s, imm(w)));
      break;
    case kCop0:
    case kCop2:
    case kLwc2:
    case kSwc2:
      execute_coprocessor(st, w, step);
      break;
    default:
      memory_access(st, w);
      break;
  }
  return step;
}

}  // namespace

RspExit rsp_interpret(RspCpuState& st) {
  uint32_t pc = st.pc & 0xFFC;
  bool delay = st.pending_flag != 0;
  uint32_t delay_target = st.pending_target;
  // The pending branch now lives in the locals; only the out-of-cycles return puts it back.
  st.pending_flag = 0;
  for (;;) {
    // The count is tested before every instruction, a delay slot's included (jumps in
    // each other's delay slots never leave one free): a pending branch stays in the
    // state, as the compiled code leaves it.
    if (st.cycles_left < 0) {
      st.pc = pc;
      st.pending_flag = delay ? 1 : 0;
      st.pending_target = delay_target;
      return kRspCheckStatus;
    }
    // Zero still passes the test above, so a count of 2 runs three instructions and ends at -1.
    --st.cycles_left;
    const Step step = execute(st, pc, image_u32(st.imem, pc));
    uint32_t next = (pc + 4) & 0xFFC;
    // The earlier branch is consumed before this instruction's own is recorded, so a taken branch
    // in a delay slot has the first target as its delay slot.
    if (delay) {
      next = delay_target;
      delay = false;
    }
    if (step.branch && step.taken) {
      delay = true;
      delay_target = step.target;
    }
    if (step.exit != kRspContinue) {
      // Exits come from BREAK and COP0 moves, which are not branches, so next already includes any
      // pending jump.
      st.pc = next;
      return step.exit;
    }
    pc = next;
  }
}

}  // namespace rsp::testing
