#pragma once

// The entry of RSP task execution: every non-graphics RSP task of the guest comes here
// from the SP Task Thread. Audio tasks run on the low-level RSP core unless
// "TARVOLO_AUDIO_RSP" is exactly "hle" or the core does not halt on the task; then the
// audio-list interpreter runs them. Other task types run the native microcode routine
// that the front end's lookup returns.

#include <cstdint>

#include "recomp/rsp_callbacks.h"
#include "zuvududezi/os_task.h"

namespace rsp {

// The front end's RSP callback record (its first field is the microcode lookup) and
// the routine type it returns: `recomp::RspCallbackSet` and `recomp::RspMicrocode`.
using RspMicrocodeLookup = recomp::RspMicrocode* (*)(const zuvududezi::OSTask* task);

// The init callback of the RSP callback record; nothing depends on its work.
void init_rsp();
// The run-task callback: true when the task ran, false when no routine was found for
// it or its routine ended abnormally.
bool execute_rsp_task(uint8_t* rdram, zuvududezi::OSTask* task);
// Stores the record's microcode lookup; called once by the runtime start.
void set_rsp_microcode_lookup(const recomp::RspCallbackSet& callbacks);

// The 4 KiB DMEM image of the registered-microcode path: before a microcode routine
// runs it holds the task record at 0xFC0 and the first 0xF80 bytes of the task's
// microcode data.
uint8_t* rsp_ucode_dmem();

// One audio task on the low-level core: true when the core ended it halted or broken.
bool run_audio_task_lle(uint8_t* rdram, const zuvududezi::OSTask* task);

// printf-style messages of the audio-list interpreter on standard error. Only the first
// 32 warnings of the process are printed; errors always are. The context is ignored.
[[gnu::format(printf, 2, 3)]] void rsp_hle_warning(void* context, const char* format, ...);
[[gnu::format(printf, 2, 3)]] void rsp_hle_error(void* context, const char* format, ...);
// Number of rsp_hle_warning calls so far in this process.
uint32_t rsp_hle_warning_count();

}  // namespace rsp
