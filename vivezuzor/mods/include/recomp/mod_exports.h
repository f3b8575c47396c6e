#pragma once

// The functions the runtime offers to mods by name: recomp_alloc and recomp_free,
// then the configuration, version, save-file, path and dependency functions, then
// the hook return-value getters.

#include <cstdint>

#include "recomp/context.h"

namespace recomp {

void register_runtime_exports();

}  // namespace recomp

// The natives that take the calling mod's identity (its index among the opened mods).
void recomp_get_config_u32(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_get_config_double(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_get_config_string(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_get_mod_version(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_change_save_file(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_get_mod_file_path(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_is_dependency_met(uint8_t* rdram, recomp_context* ctx, uintptr_t mod);
void recomp_free_config_string(uint8_t* rdram, recomp_context* ctx);
void recomp_get_save_file_path(uint8_t* rdram, recomp_context* ctx);
void recomp_get_mod_folder_path(uint8_t* rdram, recomp_context* ctx);
