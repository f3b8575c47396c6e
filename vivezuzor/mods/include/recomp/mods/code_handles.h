#pragma once

// A mod's executable code: a native library built ahead of time for an "offline" mod,
// or its MIPS code recompiled while the program runs. The loader and the linker wire
// the code to the game, to other mods and to the runtime through this interface. The
// live form also holds the game functions recompiled again with hook calls.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvRecomp/context.h"
#include "OrvRecomp/live_generator.h"
#include "recomp/context.h"
#include "recomp/mods/mod_failures.h"
#include "recomp/mods/native_library.h"

namespace recomp::mods {

// The runtime's entry points every code handle receives.
struct ModEntryPoints {
  uint32_t base_event_index = 0;
  void (*trigger_event)(uint8_t* rdram, recomp_context* ctx, uint32_t event_index) = nullptr;
  recomp_func_t* (*get_function)(int32_t guest_address) = nullptr;
  void (*cop0_status_write)(recomp_context* ctx, gpr value) = nullptr;
  gpr (*cop0_status_read)(recomp_context* ctx) = nullptr;
  void (*switch_error)(const char* function, uint32_t guest_address, uint32_t jump_table) = nullptr;
  void (*do_break)(uint32_t guest_address) = nullptr;
  const uint32_t* reference_section_addresses = nullptr;
  void (*ran_past_end)(const char* text) = nullptr;
  std::string code_owner;  // named when its code runs past a function's end ("mod <id>")
};
// The entry points of the runtime itself, with this base event index.
ModEntryPoints runtime_entry_points(uint32_t base_event_index);

// Services of the layers above the runtime that recompiled mod code calls; the
// runtime start fills them (a mod that needs an absent one fails to recompile).
struct ModRuntimeServices {
  void (*pause_self)(uint8_t* rdram) = nullptr;
};
void set_mod_runtime_services(const ModRuntimeServices& services);

using HookMap = std::unordered_map<uint64_t, uint64_t>;  // function index -> hook slot

class ModCodeHandle {
 public:
  virtual ~ModCodeHandle() = default;
  virtual bool is_valid() const = 0;
  virtual int32_t api_version() const = 0;
  virtual void bind_import(size_t import_index, recomp_func_t* function) = 0;
  // Points every call into game code at the game's host function; the text names the
  // first call whose target does not exist.
  virtual ModCodeFailure resolve_game_references(const OrvRecomp::RecompilerContext& context, std::string& error) = 0;
  virtual uint32_t first_event_index() const = 0;
  virtual void set_section_load_address(size_t section_index, uint32_t address) = 0;
  virtual recomp_func_t* function_at(size_t function_index) const = 0;
};

class DynamicLibraryCodeHandle final : public ModCodeHandle {
 public:
  DynamicLibraryCodeHandle(const std::filesystem::path& path, const OrvRecomp::RecompilerContext& context,
                           const ModEntryPoints& entry_points);
  bool is_valid() const override { return valid_ && library_->is_loaded(); }
  int32_t api_version() const override { return library_->api_version(); }
  void bind_import(size_t import_index, recomp_func_t* function) override;
  ModCodeFailure resolve_game_references(const OrvRecomp::RecompilerContext& context, std::string& error) override;
  uint32_t first_event_index() const override { return *base_event_index_; }
  void set_section_load_address(size_t section_index, uint32_t address) override;
  recomp_func_t* function_at(size_t function_index) const override { return functions_.at(function_index); }

 private:
  bool valid_ = false;
  std::unique_ptr<NativeLibrary> library_;
  std::vector<recomp_func_t*> functions_;
  recomp_func_t** imported_funcs_ = nullptr;
  recomp_func_t** reference_symbol_funcs_ = nullptr;
  uint32_t* base_event_index_ = nullptr;
  uint32_t* section_addresses_ = nullptr;
};

class LiveRecompilerCodeHandle final : public ModCodeHandle {
 public:
  // `game_sections` is set for recompiled game code: its sections are the game's
  // own, at the addresses the runtime's table holds, listed in `section_indices`.
  LiveRecompilerCodeHandle(const OrvRecomp::RecompilerContext& context, const ModEntryPoints& entry_points,
                           const HookMap& entry_hooks, const HookMap& return_hooks,
                           std::vector<uint64_t> section_indices, bool game_sections);
  bool is_valid() const override { return valid_; }
  int32_t api_version() const override { return 1; }
  void bind_import(size_t import_index, recomp_func_t* function) override;
  ModCodeFailure resolve_game_references(const OrvRecomp::RecompilerContext& context, std::string& error) override;
  uint32_t first_event_index() const override { return base_event_index_; }
  void set_section_load_address(size_t section_index, uint32_t address) override;
  recomp_func_t* function_at(size_t function_index) const override { return output_.functions.at(function_index); }

 private:
  uint32_t base_event_index_ = 0;
  OrvRecomp::LiveCodegenOutput output_;
  bool valid_ = false;
  std::unique_ptr<uint32_t[]> section_addresses_;
  size_t section_count_ = 0;
};

// The game function at (section position, offset), or the host function of a manual
// patch symbol for section 0xFFFE; null when there is none.
recomp_func_t* find_game_function(size_t section, uint32_t offset);
// When the game function at (section's cartridge start, guest address) is one copy of a
// body that other sections share, replaces that copy alone (in its section's entry,
// so that the other copies keep the body) and says so; false, changing nothing, for
// any other function, which a mod replaces by a jump over its own host code.
bool replace_copy(uint32_t section_rom, uint32_t guest_address, recomp_func_t* function);
// "section: <hex> func offset: 0x<hex>".
std::string missing_reference_text(size_t section, uint32_t offset);
// "section: 0x<hex> func: 0x<8 hex digits>": a game function by its section's cartridge
// address and its guest address.
std::string game_function_text(uint32_t section_rom, uint32_t vram);

}  // namespace recomp::mods
