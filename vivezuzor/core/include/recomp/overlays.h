#pragma once

// The table of guest code sections, the guest-address-to-function lookup, overlay
// loading on cartridge DMA, and the name registries the mod manager links against.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recomp/context.h"

// One function of a section: its host function, its offset in the section, the size
// of its guest code (0 for native services placed at guest addresses) and its word of
// per-copy data. A body that the game copies into many sections is one host function
// for all of them; each copy's entry carries the address of that copy's own values,
// which the lookup hands the body (take_lookup_data). 0 for every other function.
struct FuncEntry {
  recomp_func_t* function;
  uint32_t offset;
  uint32_t size;
  uintptr_t data = 0;
};
static_assert(sizeof(FuncEntry) == 24);

struct RelocEntry {
  uint32_t offset;
  uint32_t target_section_offset;
  uint16_t target_section;
  uint8_t type;
};

inline constexpr uint32_t kNoRomAddress = 0xFFFFFFFFu;
// The size of a section's last function while the section's own size is not yet
// bound: the rest of the section, filled in when bind_section_rom binds the size.
inline constexpr uint32_t kSizeToSectionEnd = 0xFFFFFFFFu;
// The index of a section whose number among all sections of the image is not known:
// it has no entry in section_addresses.
inline constexpr size_t kNoSectionIndex = SIZE_MAX;

struct SectionTableEntry {
  uint32_t rom_address;    // cartridge offset; kNoRomAddress when the section has no image
  uint32_t guest_address;  // the address the section was linked for
  uint32_t size;           // 0 until bound when the cartridge range is bound at start-up
  FuncEntry* functions;
  size_t function_count;
  RelocEntry* relocations;
  size_t relocation_count;
  size_t index;  // number among all sections of the image; indexes section_addresses (or kNoSectionIndex)
};

// Looks a guest address up; a miss prints "Failed to find function at 0x%08X" and
// ends the process with status 1. Imported by name by native mod libraries. The found
// entry's per-copy word is left for the function about to be called on this thread
// (see take_lookup_data).
extern "C" recomp_func_t* get_function(int32_t guest_address);

namespace recomp::overlays {

struct LoadedSection {
  uint32_t load_address;
  size_t position;  // in the sorted section table
};

struct ManualPatchSymbol {
  uint32_t guest_address;
  recomp_func_t* function;
};

struct FunctionExportByAddress {
  const char* name;
  uint32_t guest_address;
};

// Registration, on the main thread before the runtime starts.
void register_overlays(SectionTableEntry* sections, size_t code_section_count, size_t total_section_count,
                       std::span<const size_t> overlay_numbers);
void register_patches(const uint8_t* blob, size_t blob_size, SectionTableEntry* sections, size_t count);
void register_manual_patch_symbols(std::span<const ManualPatchSymbol> symbols);
void register_base_export(const std::string& name, recomp_func_t* function);
void register_ext_base_export(const std::string& name, recomp_ext_func_t* function);
void register_base_exports_by_address(std::span<const FunctionExportByAddress> exports);
void register_base_events(std::span<const char* const> names);
void replace_function(uint32_t guest_address, recomp_func_t* function);
// Drops every replace_function made so far: each address takes again what the loaded
// sections and the patches give it, or nothing (a test aid: a test's stand-ins end with
// the test).
void restore_replaced_functions();
// Drops the replace_function at each of `addresses` alone, as the above does for all.
void restore_replaced_functions(std::span<const uint32_t> addresses);
// Replaces one function of one section only (a copy whose body other sections share):
// the section's entry takes the function and loses its per-copy word, so this and
// every later load of the section registers the replacement, and the copies of the
// other sections keep their body. False when the section has no function there.
// restore_section_functions puts every such entry back as it was registered.
bool replace_section_function(size_t position, uint32_t offset, recomp_func_t* function);
// Adds a function of a section that none of its entries holds: one its loaded data
// names by address alone (a callback pointer in a record). It is registered where the
// section is loaded now and at every later load of it, and erased with the section on
// unload, so code loaded later over the same range never reaches it. A second call for
// one offset takes the new function. False, adding nothing, when no section is at the
// position, the offset lies past the section's end or an entry of the section starts
// there. restore_section_functions removes every added function.
bool add_section_function(size_t position, uint32_t offset, recomp_func_t* function);
void restore_section_functions();
// What a section's own code runs to add the functions its loaded data names
// (add_section_function), registered for its registration number. A save state's
// restore runs it for each restored section that has one, once guest memory holds the
// state: the process that loads a state may never have run the code that binds them.
using DataBinder = void (*)(uint8_t* rdram);
void register_data_binder(size_t number, DataBinder binder);
// Runs the binder of every loaded section that has one, each once, in load order,
// except a section that a later load of another section overlaps: its data is gone.
void run_data_binders(uint8_t* rdram);

// The per-copy word of the entry that the latest get_function on this thread found,
// handed over once: the word is cleared as it is taken, so a body called without its
// own lookup finds 0 and never the word of an earlier copy. A shared body takes it
// first thing on entry, before it looks anything up itself.
uintptr_t take_lookup_data();

// A section's registration number is its place in the table as registered (the
// game's table registers its rows in section-number order). It names a section
// across the sorts by cartridge address: in bind_section_rom and in save states.
size_t section_number(size_t position);
// The position of the section with that registration number, or SIZE_MAX.
size_t section_position(size_t number);

// Binds the cartridge range of a section registered without one, or the size of one
// registered with its start only (the game's catalogues are read from the cartridge
// image before the first load). False, changing nothing, when no section has that
// number, it is bound to another range, a function lies past `size`, or the range
// overlaps another bound section. A section registered without a load address (0)
// takes `guest_address` when it is not 0; one registered with another is refused.
bool bind_section_rom(size_t number, uint32_t rom_address, uint32_t size, uint32_t guest_address = 0);

// The game's binder of the sections its catalogues place, registered with the table
// and run by the boot on the cartridge image before init_overlays.
using SectionBinder = void (*)(std::span<const uint8_t> rom);
void register_section_binder(SectionBinder binder);
void run_section_binder(std::span<const uint8_t> rom);

// Boot and run time.
void init_overlays();
void load_overlays(uint32_t rom, int32_t guest_address, uint32_t size);
void unload_overlays(int32_t guest_address, uint32_t size);
// Unloads, whole, every loaded section that overlaps the range: what a new overlay
// copied over a shared range leaves of the old one is no longer its code.
void unload_overlays_overlapping(int32_t guest_address, uint32_t size);
void load_overlay_by_number(size_t number, int32_t guest_address);
// Makes a section that is in memory from the start (no transfer copies it in) resident
// at its link address. False, loading nothing, when no section has that registration
// number or it has no link address.
bool load_resident_section(size_t number);
void unload_overlay_by_number(size_t number);
void load_patch_blob(uint8_t* rdram, int32_t guest_address);

// The number of the section's latest load: each load of it (a transfer over its cartridge
// range, a load by number, a save state's restore) takes the next number the process gives
// out, so that state kept for one visit of a section can tell that the section was loaded
// again. 0 while the section has not been loaded since the overlays were set up (and for
// a registration number no section has).
uint64_t section_load_serial(size_t number);

// State a save state carries: the loaded sections, one record per section and load
// address, in the order of their latest loads. A restore loads them again and then
// re-applies every replace_function made so far.
std::vector<LoadedSection> loaded_sections();
void restore_loaded_sections(std::span<const LoadedSection> sections);
const uint32_t* section_addresses();
size_t section_count();
size_t total_section_count();

// Read-only lookups for the mod manager.
inline constexpr size_t kManualPatchPosition = 0xFFFE;
bool is_manual_patch_symbol(uint32_t guest_address);
recomp_func_t* get_function_by_section_offset(size_t position, uint32_t offset);
recomp_func_t* get_function_by_rom(uint32_t rom, uint32_t guest_address);
bool find_function_entry(size_t position, uint32_t offset, FuncEntry& out);
// The function the lookup holds at a guest address now, or null: a probe that reports
// nothing, never ends the process and leaves no per-copy word.
recomp_func_t* find_function(uint32_t guest_address);
bool find_patch_function_entry(size_t position, uint32_t offset, FuncEntry& out);
uint32_t get_section_guest_address(size_t position);
// Where a section lies: its cartridge range and link address (the position must be valid).
struct SectionRange {
  uint32_t rom_address;
  uint32_t guest_address;
  uint32_t size;
  bool operator==(const SectionRange&) const = default;
};
SectionRange get_section_range(size_t position);
std::span<const RelocEntry> get_section_relocations(size_t position);
int64_t get_patch_section_rom(size_t position);
int64_t get_patch_section_guest_address(size_t position);
std::span<const RelocEntry> get_patch_section_relocations(size_t position);
recomp_func_t* get_patch_function(size_t position, size_t number);
// The entry of function `number` of a patch section; false when either is out of range.
bool patch_function_entry_at(size_t position, size_t number, FuncEntry& out);
const std::unordered_map<uint32_t, size_t>& sections_by_rom();
const std::unordered_map<uint32_t, size_t>& patch_sections_by_rom();
std::span<const uint8_t> patch_blob();
recomp_func_t* get_base_export(const std::string& name);
recomp_ext_func_t* get_ext_base_export(const std::string& name);
int64_t get_base_event_index(const std::string& name);
size_t base_event_count();

struct PatchFunctionRef {
  size_t patch_section;
  size_t function_number;
};
std::unordered_map<recomp_func_t*, PatchFunctionRef> get_patched_base_functions();

}  // namespace recomp::overlays
