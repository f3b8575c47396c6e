// The offline test mod's code built ahead of time: its one function and the variables
// through which the runtime hands over its entry points. Without WITH_SECTION_ADDRESSES
// one variable is missing and the library cannot serve.

#include <cstdint>

#include "recomp/context.h"

extern "C" {

int32_t recomp_api_version = 1;
recomp_func_t* imported_funcs[1];
recomp_func_t* reference_symbol_funcs[1];
uint32_t base_event_index;
void (*recomp_trigger_event)(uint8_t*, recomp_context*, uint32_t);
recomp_func_t* (*get_function)(int32_t);
void (*cop0_status_write)(recomp_context*, gpr);
gpr (*cop0_status_read)(recomp_context*);
void (*switch_error)(const char*, uint32_t, uint32_t);
void (*do_break)(uint32_t);
const uint32_t* reference_section_addresses;
#ifdef WITH_SECTION_ADDRESSES
uint32_t section_addresses[1];
#endif

// The recompiled form of offline_value, reading the runtime's handed-over values so
// the test sees they arrived.
void mod_func_0(uint8_t*, recomp_context* ctx) {
  const bool ready = get_function != nullptr && reference_section_addresses != nullptr;
  ctx->r2 = static_cast<gpr>(static_cast<int64_t>(static_cast<int32_t>(ctx->r4) + (ready ? 100 : -1)));
}
}
