#pragma once

// The native services that stand in for the console SDK's routines. Each is a typed
// function with the guest calling convention, like a guest function; the ones at a
// guest address are declared there (GUEST_NATIVE, next to their definitions) in the
// main section's function list with guest-code size 0, so recompiled code reaches
// them through the lookup. The ones marked "direct" have no address: recompiled code
// calls them as the C++ functions they are.

#include <cstdint>

#include "recomp/guest_function.h"
#include "recomp/guest_memory.h"

namespace recomp {

// A cartridge transfer: the transfer of pi_transfer, then message 0 to the
// completion queue without blocking.
void do_dma(uint8_t* rdram, uint32_t completion_queue, uint32_t guest_address, uint32_t device_address, uint32_t size,
            uint32_t direction);

}  // namespace recomp

// Messages, events and threads.
void osCreateMessageQueue_recomp(guest::Rdram rdram, guest::addr_t queue, guest::addr_t messages, int32_t capacity);
int32_t osJamMessage_recomp(guest::Rdram rdram, guest::addr_t queue, uint32_t message, int32_t flag);
int32_t osReceiveMessage_recomp(guest::Rdram rdram, guest::addr_t queue, guest::addr_t out, int32_t flag);
int32_t osSendMessage_recomp(guest::Rdram rdram, guest::addr_t queue, uint32_t message, int32_t flag);
void osSetEventMessage_recomp(guest::Rdram rdram, uint32_t event, guest::addr_t queue, uint32_t message);
void osCreateThread_recomp(guest::Rdram rdram, guest::addr_t thread, int32_t id, guest::addr_t entry, uint32_t argument,
                           guest::addr_t stack_top, int32_t priority);
void osStartThread_recomp(guest::Rdram rdram, guest::addr_t thread);
void osStopThread_recomp(guest::Rdram rdram, guest::addr_t thread);
void osDestroyThread_recomp(guest::Rdram rdram, guest::addr_t thread);
int32_t osGetThreadPriority_recomp(guest::Rdram rdram, guest::addr_t thread);
void osSetThreadPriority_recomp(guest::Rdram rdram, guest::addr_t thread, int32_t priority);

// Clock and timers.
uint32_t osGetCount_recomp(guest::Rdram rdram);
uint64_t osGetTime_recomp(guest::Rdram rdram);
void osSetTime_recomp(guest::Rdram rdram, uint64_t time);
int32_t osSetTimer_recomp(guest::Rdram rdram, guest::addr_t timer, uint64_t countdown, uint64_t interval,
                          guest::addr_t queue, uint32_t message);
int32_t osStopTimer_recomp(guest::Rdram rdram, guest::addr_t timer);  // direct
void osSetCompare_recomp(guest::Rdram rdram, uint32_t compare);       // direct

// Video interface, RSP tasks and the audio interface.
void osViSetEvent_recomp(guest::Rdram rdram, guest::addr_t queue, uint32_t message, uint32_t retrace_count);
void osViSetMode_recomp(guest::Rdram rdram, guest::addr_t mode);
void osViSetSpecialFeatures_recomp(guest::Rdram rdram, uint32_t features);
void osViSetVerticalScale_recomp(guest::Rdram rdram, float scale);
void osViSwapBuffer_recomp(guest::Rdram rdram, guest::addr_t framebuffer);
void osViSetBlack_recomp(guest::Rdram rdram, uint8_t black);
void osViSetLineRepeat_recomp(guest::Rdram rdram, uint32_t on);  // direct
guest::addr_t osViGetCurrentFramebuffer_recomp(guest::Rdram rdram);
guest::addr_t osViGetNextFramebuffer_recomp(guest::Rdram rdram);
guest::addr_t osVirtualToPhysical_recomp(guest::Rdram rdram, guest::addr_t address);
void osStartRspTask_recomp(guest::Rdram rdram, guest::addr_t task);
uint32_t osAiGetLength_recomp(guest::Rdram rdram);
uint32_t osAiGetStatus_recomp(guest::Rdram rdram);
guest::ZeroExtended osAiSetFrequency_recomp(guest::Rdram rdram, uint32_t frequency);
int32_t osAiSetNextBuffer_recomp(guest::Rdram rdram, guest::addr_t buffer, uint32_t bytes);

// Controllers.
int32_t osControllerStartQuery_recomp(guest::Rdram rdram, guest::addr_t queue);
void osControllerGetStatus_recomp(guest::Rdram rdram, guest::addr_t statuses);
int32_t osControllerStartRead_recomp(guest::Rdram rdram, guest::addr_t queue);
void osControllerGetReadData_recomp(guest::Rdram rdram, guest::addr_t pads);
int32_t osControllerInit_recomp(guest::Rdram rdram, guest::addr_t queue, guest::addr_t pattern, guest::addr_t statuses);
int32_t osRumbleSet_recomp(guest::Rdram rdram, guest::addr_t record, uint32_t on);
int32_t osRumbleInit_recomp(guest::Rdram rdram, guest::addr_t queue, guest::addr_t record, uint32_t channel);

// Cartridge.
guest::addr_t osCartHandleInit_recomp(guest::Rdram rdram);
int32_t osPiReadWord_recomp(guest::Rdram rdram, guest::addr_t handle, uint32_t bus_address, guest::addr_t destination);
int32_t osStartPiDma_recomp(guest::Rdram rdram, guest::addr_t handle, guest::addr_t request, uint32_t direction);
int32_t cart_bus_write_recomp(guest::Rdram rdram, guest::addr_t handle, uint32_t bus_address, uint32_t word);  // direct

// Caches and interrupts (nothing to do), and the services that answer alike.
void osWritebackDataCache_recomp(guest::Rdram rdram, guest::addr_t address, uint32_t length);
void osInvalidateDataCache_recomp(guest::Rdram rdram, guest::addr_t address, uint32_t length);
void osWritebackDataCacheAll_recomp(guest::Rdram rdram);
void osSetInterruptMask_recomp(guest::Rdram rdram, uint32_t mask);
void os_noop_recomp(guest::Rdram rdram, guest::VarArgs arguments);
int32_t os_return_zero_recomp(guest::Rdram rdram, guest::VarArgs arguments);
int32_t os_return_one_recomp(guest::Rdram rdram, guest::VarArgs arguments);
int32_t os_clear_two_words_return_one_recomp(guest::Rdram rdram, uint32_t a0, guest::addr_t first,
                                             guest::addr_t second);  // direct

// Flash, on the save buffer. Page numbers count 128-byte pages; the I/O request is not
// read by this runtime.
guest::addr_t osFlashInit_recomp(guest::Rdram rdram);
void osFlashChange_recomp(guest::Rdram rdram, uint32_t number);
void osFlashReadStatus_recomp(guest::Rdram rdram, guest::addr_t status);
void osFlashReadId_recomp(guest::Rdram rdram, guest::addr_t type, guest::addr_t vendor);
void osFlashClearStatus_recomp(guest::Rdram rdram);
int32_t osFlashAllErase_recomp(guest::Rdram rdram);
int32_t osFlashSectorErase_recomp(guest::Rdram rdram, uint32_t page);
int32_t osFlashWriteBuffer_recomp(guest::Rdram rdram, guest::addr_t request, int32_t priority, guest::addr_t buffer,
                                  guest::addr_t queue);
int32_t osFlashWriteArray_recomp(guest::Rdram rdram, uint32_t page);
int32_t osFlashReadArray_recomp(guest::Rdram rdram, guest::addr_t request, int32_t priority, uint32_t first,
                                guest::addr_t destination, uint32_t count, guest::addr_t queue);
int32_t osFlashAllEraseThrough_recomp(guest::Rdram rdram);                    // direct
int32_t osFlashSectorEraseThrough_recomp(guest::Rdram rdram, uint32_t page);  // direct
int32_t osFlashCheckEraseEnd_recomp(guest::Rdram rdram);                      // direct
