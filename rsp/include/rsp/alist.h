#pragma once

// The audio-list interpreter: runs an audio task's command list with native code
// instead of the RSP. One process-wide `AlistState` keeps its working memory and mixer
// settings from one task to the next.

#include <cstddef>
#include <cstdint>

namespace rsp {

struct AlistState {
  uint8_t* dram;       // guest memory base (physical address 0)
  uint8_t* task_dmem;  // 4 KiB image holding the task record at 0xFC0
  uint8_t* imem;       // 4 KiB image, not used by the interpreter
  void* warning_context;
  uint8_t audio_dmem[4096];
  int16_t dry;
  int16_t wet;
  int16_t volume[2];
  int16_t target[2];
  int32_t rate[2];
  uint32_t loop;
  int16_t coef_table[256];
};

using AlistHandler = void (*)(AlistState& state, uint32_t w0, uint32_t w1);
inline constexpr size_t kAlistTableLength = 16;

// Fixed buffers of the commands; DMEM offsets in command fields are relative to 0x4F0.
inline constexpr uint16_t kAlistBase = 0x4F0;
inline constexpr uint16_t kAlistMain = 0x4F0;
inline constexpr uint16_t kAlistSecond = 0x660;
inline constexpr uint16_t kAlistDryLeft = 0x9D0;
inline constexpr uint16_t kAlistDryRight = 0xB40;
inline constexpr uint16_t kAlistWetLeft = 0xCB0;
inline constexpr uint16_t kAlistWetRight = 0xE20;
inline constexpr uint16_t kAlistBufferBytes = 0x170;

// The process-wide record the dispatcher uses.
AlistState& alist_state();

// The command loop: runs the list named by the task record in `state.task_dmem`.
void alist_process(AlistState& state, const AlistHandler* table, size_t length);

// What one task's list may cost, in bytes its commands move or compute (each command at
// least 8, a command on the fixed buffers their 0x170 bytes, a clear, move, load or
// save its count): a frame's list costs about 100 KiB. Past the budget the rest of the
// list is skipped with one error.
inline constexpr uint64_t kAlistWorkBudget = uint64_t{1} << 26;

// Command tables 1 to 5; the dispatcher uses table 1. Table 2 is table 1; table 4 mixes
// at opcodes 7 and 8; tables 3 and 5 are one table that applies a gain at opcode 0 and a
// filter at 14.
extern const AlistHandler kAlistTable1[kAlistTableLength];
extern const AlistHandler (&kAlistTable2)[kAlistTableLength];
extern const AlistHandler kAlistTable3[kAlistTableLength];
extern const AlistHandler kAlistTable4[kAlistTableLength];
extern const AlistHandler (&kAlistTable5)[kAlistTableLength];

// alist_run_abiN runs the current task's list with command table N.
void alist_run_abi1(AlistState& state);
void alist_run_abi2(AlistState& state);
void alist_run_abi3(AlistState& state);
void alist_run_abi4(AlistState& state);
void alist_run_abi5(AlistState& state);

}  // namespace rsp
