/*
 * Implements the functions that mod code can import from the runtime: settings, versions, save
 * files, paths and dependency state. Arguments arrive in the guest registers r4 to r6, and results
 * go back in r2 or f0, with strings copied into guest heap blocks. Functions that depend on the
 * calling mod take its index as a third parameter, which the loader binds when it links the
 * import. register_runtime_exports publishes them by name and has to run before mods are linked,
 * because imports are looked up by those names.
 */
#include "recomp/mod_exports.h"

#include <cmath>
#include <cstdio>

#include "recomp/config_folder.h"
#include "recomp/guest_memory.h"
#include "recomp/heap.h"
#include "recomp/memory.h"
#include "recomp/mods/hooks.h"
#include "recomp/mods/mod_calls.h"
#include "recomp/mods/mod_config.h"
#include "recomp/overlays.h"
#include "recomp/save_medium.h"

namespace {

namespace mods = recomp::mods;

std::string guest_string_argument(uint8_t* rdram, gpr address) {
  return guest::read_string(rdram, static_cast<guest::addr_t>(address));
}

// A heap copy of `text` for the guest: (length + 16) rounded down to 16 bytes, the
// text and its terminating zero; v0 = its guest address, 0 when the heap is full.
void return_guest_string(uint8_t* rdram, recomp_context* ctx, const std::string& text) {
  // The result has room for the terminating zero at each length: 15 characters give 31, rounded
  // down to 16, and 16 characters give 32.
  const uint32_t amount = static_cast<uint32_t>((text.size() + 16) & ~size_t{15});
  void* block = recomp::recomp_heap_alloc(rdram, amount);
  if (block == nullptr) {
    ctx->r2 = 0;
    return;
  }
  const uint32_t address = recomp::guest_address_of(rdram, block);
  guest::write_string(rdram, address, text);
  // Guest registers are 64 bits wide and hold 32-bit addresses sign-extended, so 0x80001000 is
  // returned as 0xFFFFFFFF80001000.
  ctx->r2 = recomp::sign_extend32(address);
}

// The three getters share this lookup: r4 points to the option's name, and the mod index selects
// whose settings are read.
mods::ModConfigValue config_value(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  return mods::read_config_value_at(mod, guest_string_argument(rdram, ctx->r4));
}

}  // namespace

// Enum settings come back as their index and numbers as a truncated integer. A string setting
// matches neither branch and gives 0.
void recomp_get_config_u32(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  const mods::ModConfigValue value = config_value(rdram, ctx, mod);
  uint32_t result = 0;
  if (const auto* number = std::get_if<uint32_t>(&value))
    result = *number;
  if (const auto* real = std::get_if<double>(&value)) {
    // Truncated toward zero to a signed 32-bit value; values outside that range
    // saturate (and NaN gives 0) instead of hitting host undefined behaviour.
    const double t = std::trunc(*real);
    // NaN is tested first because its comparisons are all false, which would let it reach the
    // cast. As an example, -1.5 truncates to -1 and is returned as 0xFFFFFFFF, sign-extended.
    const int32_t truncated = std::isnan(t)        ? 0
                              : t <= -2147483648.0 ? INT32_MIN
                              : t >= 2147483647.0  ? INT32_MAX
                                                   : static_cast<int32_t>(t);
    result = static_cast<uint32_t>(truncated);
  }
  ctx->r2 = recomp::sign_extend32(result);
}

// The result goes to f0, the floating-point return register, so r2 is left alone. An enum index is
// widened to a double, and a string setting gives 0.
void recomp_get_config_double(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  const mods::ModConfigValue value = config_value(rdram, ctx, mod);
  double result = 0;
  if (const auto* number = std::get_if<uint32_t>(&value))
    result = *number;
  if (const auto* real = std::get_if<double>(&value))
    result = *real;
  ctx->f0.d = result;
}

// The guest owns the returned block and hands it back through recomp_free_config_string. A 0 means
// either that the setting is no string or that the heap had no room.
void recomp_get_config_string(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  const mods::ModConfigValue value = config_value(rdram, ctx, mod);
  if (const auto* text = std::get_if<std::string>(&value)) {
    return_guest_string(rdram, ctx, *text);
  } else {
    ctx->r2 = 0;
  }
}

// The string is an ordinary guest heap block, so the call is forwarded with the context unchanged
// and recomp_free reads its argument from there.
void recomp_free_config_string(uint8_t* rdram, recomp_context* ctx) { recomp_free(rdram, ctx); }

// The three numbers are written through the guest pointers in r4, r5 and r6. The version's suffix
// is not passed on.
void recomp_get_mod_version(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  const recomp::Version version = mods::mod_version_at(mod);
  recomp::store<uint32_t>(rdram, ctx->r4, version.major);
  recomp::store<uint32_t>(rdram, ctx->r5, version.minor);
  recomp::store<uint32_t>(rdram, ctx->r6, version.patch);
}

void recomp_change_save_file(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  const std::string name = guest_string_argument(rdram, ctx->r4);
  const std::string mod_id = mods::mod_id_at(mod);
  // The mod's id and its text become a folder and a file under saves/: only plain file
  // names, so that no mod reaches a file outside its own folder there.
  if (!mods::is_plain_file_name(mod_id) || !mods::is_plain_file_name(name)) {
    std::fprintf(stderr, "[WARN] Mod %s asked for the save file \"%s\", which is no plain file name\n", mod_id.c_str(),
                 name.c_str());
    // A refused request leaves the current save file in place, and the guest gets no result to
    // tell it so.
    return;
  }
  recomp::change_save_file(mod_id, name);
}

void recomp_get_save_file_path(uint8_t* rdram, recomp_context* ctx) {
  // Made absolute because the configured path may be relative to the host's working directory,
  // which guest code cannot know.
  return_guest_string(rdram, ctx, std::filesystem::absolute(recomp::save_file_path()).string());
}

void recomp_get_mod_folder_path(uint8_t* rdram, recomp_context* ctx) {
  return_guest_string(rdram, ctx, std::filesystem::absolute(recomp::mods_folder()).string());
}

void recomp_get_mod_file_path(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  return_guest_string(rdram, ctx, std::filesystem::absolute(mods::package_path_at(mod)).string());
}

void recomp_is_dependency_met(uint8_t* rdram, recomp_context* ctx, uintptr_t mod) {
  const std::string dependency = guest_string_argument(rdram, ctx->r4);
  // The state is returned as the enum's number, so those numeric values are part of the interface
  // that compiled mods rely on.
  ctx->r2 = static_cast<gpr>(mods::dependency_state_of(mod, dependency));
}

namespace recomp {

// The plain form registers functions that take only memory and context. The ext form registers
// those with the extra mod parameter, which bind_mod_imports supplies through a trampoline.
// Registering a function under the other form would not match its signature.
void register_runtime_exports() {
  using overlays::register_base_export;
  using overlays::register_ext_base_export;
  register_base_export("recomp_alloc", recomp_alloc);
  register_base_export("recomp_free", recomp_free);
  register_ext_base_export("recomp_get_config_u32", recomp_get_config_u32);
  register_ext_base_export("recomp_get_config_double", recomp_get_config_double);
  register_ext_base_export("recomp_get_config_string", recomp_get_config_string);
  register_base_export("recomp_free_config_string", recomp_free_config_string);
  register_ext_base_export("recomp_get_mod_version", recomp_get_mod_version);
  register_ext_base_export("recomp_change_save_file", recomp_change_save_file);
  register_base_export("recomp_get_save_file_path", recomp_get_save_file_path);
  register_base_export("recomp_get_mod_folder_path", recomp_get_mod_folder_path);
  register_ext_base_export("recomp_get_mod_file_path", recomp_get_mod_file_path);
  register_ext_base_export("recomp_is_dependency_met", recomp_is_dependency_met);
  mods::register_hook_return_getters();
}

}  // namespace recomp
