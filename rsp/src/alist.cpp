/*
 * Runs an audio task's command list in order, handing each 8-byte command to the handler its
 * opcode selects in a table. The task record gives the list's address and size and guest memory
 * holds the list, so `task_dmem` and `dram` must be set before a run. Each command is charged
 * against the work budget before it runs.
 */
#include "rsp/alist.h"

#include "alist_memory.h"
#include "rsp/audio_commands.h"

namespace rsp {

using namespace alist_detail;

// Zeroed on first use, so its pointers stay null until a caller sets them.
AlistState& alist_state() {
  static AlistState state{};
  return state;
}

namespace {

// The bytes a command moves or computes; see kAlistWorkBudget.
uint64_t command_work(AlistHandler handler, uint32_t w0, uint32_t w1) {
  // The default also covers a null handler, so an invalid opcode costs 8 + 368 = 376. Comparing
  // handlers, not opcodes, makes the charge follow the table: opcode 7 costs 8 in table 1 and 376
  // in table 4.
  uint64_t bytes = kAlistBufferBytes;
  if (handler == cmd_move) {
    bytes = (w1 + 3) & 0xFFFC;
  } else if (handler == cmd_clear) {
    bytes = w1 & 0xFFF;
  } else if (handler == cmd_load || handler == cmd_save) {
    bytes = (((w0 >> 12) & 0xFFF) + 7) & ~7u;
  } else if (handler == cmd_adpcm) {
    // The count is rounded up to a multiple of 32, then doubled: 33 becomes 64 and is charged as
    // 128.
    bytes = ((((w1 >> 16) & 0xFFF) + 31) & ~31u) * 2;
  } else if (handler == cmd_noop || handler == cmd_set_volume || handler == cmd_set_rate_low ||
             handler == cmd_set_loop || handler == cmd_unknown) {
    bytes = 0;
  }
  // The fixed 8 makes even a no-op use up budget.
  return 8 + bytes;
}

}  // namespace

void alist_process(AlistState& state, const AlistHandler* table, size_t length) {
  const uint32_t start = image_u32(state.task_dmem, 0xFF0) & 0xFFFFFF;
  // The division drops an incomplete last command: a size of 20 runs 2 commands.
  const uint32_t commands = image_u32(state.task_dmem, 0xFF4) / 8;
  // Checks the whole list once, so the reads in the loop need no check of their own.
  if (!guest_span_ok(state, start, commands * 8, "audio list"))
    return;
  uint64_t work = 0;
  for (uint32_t i = 0; i < commands; ++i) {
    const uint32_t w0 = guest_u32(state, start + 8 * i);
    const uint32_t w1 = guest_u32(state, start + 8 * i + 4);
    // The top bit is ignored: a first byte of 0x81 selects opcode 1.
    const uint32_t opcode = (w0 >> 24) & 0x7F;
    const AlistHandler handler = opcode < length ? table[opcode] : nullptr;
    work += command_work(handler, w0, w1);
    // The command that crosses the limit does not run, but the effects of earlier ones remain.
    if (work > kAlistWorkBudget) {
      rsp_hle_error(state.warning_context,
                    "audio list at 0x%06x: the task's work budget is used up at command %u of %u; the rest is skipped",
                    start, i, commands);
      return;
    }
    if (handler != nullptr) {
      handler(state, w0, w1);
    } else {
      // Only this command is skipped; the list goes on.
      rsp_hle_warning(state.warning_context, "Invalid ABI command %u", opcode);
    }
  }
}

const AlistHandler kAlistTable1[kAlistTableLength] = {cmd_noop,    cmd_adpcm,      cmd_clear,        cmd_envelope,
                                                      cmd_load,    cmd_resample,   cmd_save,         cmd_unknown,
                                                      cmd_unknown, cmd_set_volume, cmd_move,         cmd_load_codebook,
                                                      cmd_mix,     cmd_interleave, cmd_set_rate_low, cmd_set_loop};
// A reference, not a copy, so both names share one array.
const AlistHandler (&kAlistTable2)[kAlistTableLength] = kAlistTable1;
const AlistHandler kAlistTable4[kAlistTableLength] = {
    cmd_noop, cmd_adpcm,      cmd_clear, cmd_envelope,      cmd_load, cmd_resample,   cmd_save,         cmd_mix,
    cmd_mix,  cmd_set_volume, cmd_move,  cmd_load_codebook, cmd_mix,  cmd_interleave, cmd_set_rate_low, cmd_set_loop};
const AlistHandler kAlistTable3[kAlistTableLength] = {
    cmd_gain, cmd_adpcm,      cmd_clear, cmd_envelope,      cmd_load, cmd_resample,   cmd_save,   cmd_noop,
    cmd_noop, cmd_set_volume, cmd_move,  cmd_load_codebook, cmd_mix,  cmd_interleave, cmd_filter, cmd_set_loop};
const AlistHandler (&kAlistTable5)[kAlistTableLength] = kAlistTable3;

void alist_run_abi1(AlistState& state) { alist_process(state, kAlistTable1, kAlistTableLength); }
void alist_run_abi2(AlistState& state) { alist_process(state, kAlistTable2, kAlistTableLength); }
void alist_run_abi3(AlistState& state) { alist_process(state, kAlistTable3, kAlistTableLength); }
void alist_run_abi4(AlistState& state) { alist_process(state, kAlistTable4, kAlistTableLength); }
void alist_run_abi5(AlistState& state) { alist_process(state, kAlistTable5, kAlistTableLength); }

}  // namespace rsp
