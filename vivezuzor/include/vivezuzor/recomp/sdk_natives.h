/*
 * Declares the cartridge transfer helper and, from one macro list, the native routines that
 * recompiled code calls. Every listed routine has the same signature, taking guest memory and the
 * calling context, so a single macro can declare them all. The list takes the macro to apply as
 * its parameter, and here it is expanded once to produce the declarations. The list macro stays
 * defined after the header, while the declaring macro is removed once used.
 */
#pragma once

// The native services that stand in for the console SDK's routines. Each is placed
// in the main section's function list at the routine's guest address (guest-code size
// 0), so recompiled code reaches it through the lookup; the ones without an address
// are called directly by recompiled code.

#include <cstdint>

#include "recomp/context.h"

namespace recomp {

// A cartridge transfer: the transfer of pi_transfer, then message 0 to the
// completion queue without blocking.
void do_dma(uint8_t* rdram, uint32_t completion_queue, uint32_t guest_address, uint32_t device_address, uint32_t size,
            uint32_t direction);

}  // namespace recomp

// Carries its own semicolon because the list puts nothing between its entries.
// X(osGetCount_recomp) becomes void osGetCount_recomp(uint8_t* rdram, recomp_context* ctx); and so
// on for each name.
#define VELT_SDK_NATIVE(name) void name(uint8_t* rdram, recomp_context* ctx);
// An includer can pass its own one-argument macro to produce something else for the same names,
// and that macro must supply any separator it needs, such as a trailing comma. A new name goes in
// as another X(...) entry, and every line but the last must end in a backslash or the list is cut
// short. An entry yields a declaration only: a name without a definition still compiles and fails
// at link time once something uses it.
#define VELT_SDK_NATIVES(X)                                                                                            \
  X(osCreateMessageQueue_recomp)                                                                                       \
  X(osJamMessage_recomp)                                                                                               \
  X(osReceiveMessage_recomp) X(osSendMessage_recomp) X(osSetEventMessage_recomp) X(osCreateThread_recomp) X(           \
      osStartThread_recomp) X(osStopThread_recomp) X(osDestroyThread_recomp) X(osGetThreadPriority_recomp)             \
      X(osSetThreadPriority_recomp) X(osGetCount_recomp) X(osGetTime_recomp) X(osSetTime_recomp) X(osSetTimer_recomp)  \
          X(osViSetEvent_recomp) X(osViSetMode_recomp) X(osViSetSpecialFeatures_recomp) X(osViSetVerticalScale_recomp) \
              X(osViSwapBuffer_recomp) X(osViSetBlack_recomp) X(osViGetCurrentFramebuffer_recomp) X(                   \
                  osViGetNextFramebuffer_recomp) X(osViSetLineRepeat_recomp) X(osVirtualToPhysical_recomp)             \
                  X(osStartRspTask_recomp) X(osAiGetLength_recomp) X(osAiGetStatus_recomp) X(osAiSetFrequency_recomp)  \
                      X(osAiSetNextBuffer_recomp) X(osControllerStartQuery_recomp) X(osControllerGetStatus_recomp)     \
                          X(osControllerStartRead_recomp) X(osControllerGetReadData_recomp) X(osControllerInit_recomp) \
                              X(osRumbleSet_recomp) X(osRumbleInit_recomp) X(osCartHandleInit_recomp)                  \
                                  X(osPiReadWord_recomp) X(osStartPiDma_recomp) X(osWritebackDataCache_recomp)         \
                                      X(osInvalidateDataCache_recomp) X(osWritebackDataCacheAll_recomp)                \
                                          X(osSetInterruptMask_recomp) X(os_noop_recomp) X(os_return_zero_recomp)      \
                                              X(os_return_one_recomp) X(osFlashInit_recomp) X(osFlashChange_recomp)    \
                                                  X(osFlashReadStatus_recomp) X(osFlashReadId_recomp)                  \
                                                      X(osFlashClearStatus_recomp) X(osFlashAllErase_recomp)           \
                                                          X(osFlashSectorErase_recomp) X(osFlashWriteBuffer_recomp) X( \
                                                              osFlashWriteArray_recomp) X(osFlashReadArray_recomp)     \
                                                              X(osFlashAllEraseThrough_recomp) X(                      \
                                                                  osFlashSectorEraseThrough_recomp)                    \
                                                                  X(osFlashCheckEraseEnd_recomp) X(osStopTimer_recomp) \
                                                                      X(osSetCompare_recomp) X(cart_bus_write_recomp)  \
                                                                          X(os_clear_two_words_return_one_recomp)
// Expanded after the namespace has closed, so these routines are global functions, unlike do_dma,
// which lives in recomp. Moving this line inside the namespace would declare different functions,
// and definitions at global scope would no longer match them.
VELT_SDK_NATIVES(VELT_SDK_NATIVE)
#undef VELT_SDK_NATIVE
