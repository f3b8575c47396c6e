/*
 * Keeps the table that turns a guest address into the host function to call there, and updates it
 * as code sections are loaded, unloaded, patched and replaced. Registration fills the shared
 * state, init_overlays sorts the sections by cartridge address and enters the patch functions, and
 * each load then enters a section's functions at the address it was copied to. Sections have a
 * position, which changes when the table is sorted, and a registration number, which does not.
 * Replacements are recorded apart from the lookup, so that later loads can apply them again and a
 * restore can take them back.
 */
#include "recomp/overlays.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>

#include "platform/error_report.h"
#include "platform/fatal_exit.h"
#include "recomp/cached_lookup.h"
#include "recomp/function_map.h"
#include "recomp/memory.h"

namespace recomp::overlays {

namespace detail {
constinit std::atomic<uint64_t> lookup_changes{1};
// Carries the data of the latest get_function on this thread until take_lookup_data collects it.
// Being thread-local, it cannot be overwritten by a lookup on another thread.
constinit thread_local uintptr_t lookup_data = 0;
}  // namespace detail

namespace {

// A view of the registrant's array, not a copy. Sorting, binding and replacing write through the
// pointer, so the array must be writable and outlive its use here.
struct SectionTable {
  SectionTableEntry* entries = nullptr;
  size_t count = 0;
};

struct OverlayState {
  SectionTable sections;
  size_t total_sections = 0;
  // Indexed by overlay number; the value is used directly as a position in the section table.
  std::vector<size_t> overlay_numbers;
  SectionBinder binder = nullptr;
  std::vector<size_t> numbers;    // registration number by position
  std::vector<size_t> positions;  // position by registration number
  // Indexed by a section's index field, not by its position. Holds the address of the latest load,
  // or the link address once the section is unloaded.
  std::vector<uint32_t> section_addresses;
  std::unordered_map<uint32_t, size_t> sections_by_rom;
  FunctionMap functions{&detail::lookup_changes};
  // In load order, oldest first. Replays and run_data_binders depend on that order to tell which
  // section came last at an address.
  std::vector<LoadedSection> loaded;
  std::unordered_map<uint32_t, recomp_func_t*> manual_patch_symbols;
  std::unordered_map<uint32_t, recomp_func_t*> replacements;        // the latest replace_function at each address
  // Pointers into the sections' function arrays. A sort moves only the section rows, which carry
  // their function pointers along, so these stay valid across it.
  std::vector<std::pair<FuncEntry*, FuncEntry>> section_originals;  // entries replace_section_function changed
  std::map<size_t, std::map<uint32_t, recomp_func_t*>> added;       // add_section_function's, by number and offset
  std::map<size_t, DataBinder> data_binders;                        // by number
  std::unordered_map<size_t, uint64_t> load_serials;                // the latest load's number, by section number
  uint64_t loads = 0;                                               // the numbers given out, never reset

  SectionTable patch_sections;
  std::unordered_map<uint32_t, size_t> patch_sections_by_rom;
  std::vector<uint8_t> patch_blob;

  std::unordered_map<std::string, recomp_func_t*> base_exports;
  std::unordered_map<std::string, recomp_ext_func_t*> ext_base_exports;
  std::unordered_map<std::string, uint32_t> base_exports_by_address;
  std::unordered_map<std::string, size_t> base_events;
};

// Made once and never destroyed: the guest's threads call through the lookup, and load
// sections, while the process exits, on whichever thread exit is called.
OverlayState& state() {
  static OverlayState& instance = *new OverlayState;
  return instance;
}

std::span<SectionTableEntry> sections() { return {state().sections.entries, state().sections.count}; }

// Takes a copy of the rows, sorts it and writes it back, then rebuilds both index maps and the ROM
// map. With cartridge addresses 0x2000 and 0x1000 registered as 0 and 1, numbers and positions
// both become {1, 0}, and a load recorded at position 0 moves to position 1.
void sort_sections_by_rom() {
  OverlayState& s = state();
  // Loaded records and registration numbers follow their sections across the sort.
  std::vector<size_t> loaded_numbers;
  // The numbers must be read before the rows are written back, because afterwards s.numbers
  // describes the new order and the old positions can no longer be translated.
  for (const LoadedSection& record : s.loaded)
    loaded_numbers.push_back(s.numbers[record.position]);
  std::vector<std::pair<SectionTableEntry, size_t>> rows;
  for (size_t position = 0; position < s.sections.count; ++position)
    rows.emplace_back(sections()[position], s.numbers[position]);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first.rom_address < b.first.rom_address; });
  s.sections_by_rom.clear();
  for (size_t position = 0; position < s.sections.count; ++position) {
    sections()[position] = rows[position].first;
    s.numbers[position] = rows[position].second;
    s.positions[rows[position].second] = position;
    // Sections with the same cartridge address overwrite each other here, so the map keeps the one
    // at the highest position.
    s.sections_by_rom[sections()[position].rom_address] = position;
  }
  for (size_t i = 0; i < s.loaded.size(); ++i)
    s.loaded[i].position = s.positions[loaded_numbers[i]];
}

void load_section(size_t position, uint32_t address) {
  OverlayState& s = state();
  const SectionTableEntry& section = sections()[position];
  // A replacement stays in force over every load of the code it replaces.
  for (size_t i = 0; i < section.function_count; ++i) {
    const uint32_t at = address + section.functions[i].offset;
    const auto replaced = s.replacements.find(at);
    if (replaced != s.replacements.end())
      s.functions.set(at, replaced->second);
    else
      s.functions.set(at, section.functions[i].function, section.functions[i].data);
  }
  // Added functions cannot collide with the entries set above, since add_section_function refuses
  // an offset where an entry already starts. They are keyed by number so that a sort does not hand
  // them to another section.
  if (const auto added = s.added.find(s.numbers[position]); added != s.added.end()) {
    for (const auto& [offset, function] : added->second) {
      const auto replaced = s.replacements.find(address + offset);
      s.functions.set(address + offset, replaced != s.replacements.end() ? replaced->second : function);
    }
  }
  // One record per section and address: an overlay that arrives in many transfers, or
  // a room entered again, moves its record to the end instead of adding one. Replaying
  // the records in order still gives every address the function of its latest load.
  std::erase_if(s.loaded, [&](const LoadedSection& r) { return r.position == position && r.load_address == address; });
  s.loaded.push_back(LoadedSection{address, position});
  // Counting up before storing makes the first load 1, which leaves 0 free for section_load_serial
  // to mean no load. Replays through give_back pass here too and receive new numbers.
  s.load_serials[s.numbers[position]] = ++s.loads;
  if (section.index < s.section_addresses.size())
    s.section_addresses[section.index] = address;
}

// Takes the section's functions out of the lookup, added ones included. A replacement at one of
// these addresses leaves the lookup as well but stays in s.replacements, so the next load of that
// code puts it back.
void unload_record(size_t record) {
  OverlayState& s = state();
  // A copy, because the record is erased from the vector at the end while its fields are still in
  // use before that.
  const LoadedSection loaded = s.loaded[record];
  const SectionTableEntry& section = sections()[loaded.position];
  for (size_t i = 0; i < section.function_count; ++i)
    s.functions.erase(loaded.load_address + section.functions[i].offset);
  if (const auto added = s.added.find(s.numbers[loaded.position]); added != s.added.end()) {
    for (const auto& [offset, function] : added->second)
      s.functions.erase(loaded.load_address + offset);
  }
  if (section.index < s.section_addresses.size())
    s.section_addresses[section.index] = section.guest_address;
  s.loaded.erase(s.loaded.begin() + static_cast<std::ptrdiff_t>(record));
}

// Matches only the exact start of a function: an offset in the middle of one gives null. A section
// whose size is still 0 has no findable entries until bind_section_rom gives it a size.
const FuncEntry* find_entry(const SectionTable& table, size_t position, uint32_t offset) {
  if (position >= table.count)
    return nullptr;
  const SectionTableEntry& section = table.entries[position];
  if (offset >= section.size)
    return nullptr;
  for (size_t i = 0; i < section.function_count; ++i) {
    if (section.functions[i].offset == offset)
      return &section.functions[i];
  }
  return nullptr;
}

}  // namespace

// A section's number is its index in the array as passed here, so numbers and positions begin
// equal and part only when a sort moves rows. The lookup stays as it is until init_overlays and
// the loads after it.
void register_overlays(SectionTableEntry* entries, size_t code_section_count, size_t total_section_count,
                       std::span<const size_t> overlay_numbers) {
  OverlayState& s = state();
  s.sections = SectionTable{entries, code_section_count};
  s.total_sections = total_section_count;
  s.numbers.resize(code_section_count);
  s.positions.resize(code_section_count);
  for (size_t i = 0; i < code_section_count; ++i)
    s.numbers[i] = s.positions[i] = i;
  s.overlay_numbers.assign(overlay_numbers.begin(), overlay_numbers.end());
}

// The blob's bytes are copied, so the caller may release them, while the section entries are only
// referenced and must stay alive. If two patch sections share a cartridge address, the first keeps
// the map entry.
void register_patches(const uint8_t* blob, size_t blob_size, SectionTableEntry* entries, size_t count) {
  OverlayState& s = state();
  s.patch_blob.assign(blob, blob + blob_size);
  s.patch_sections = SectionTable{entries, count};
  s.patch_sections_by_rom.clear();
  for (size_t position = 0; position < count; ++position) {
    s.patch_sections_by_rom.try_emplace(entries[position].rom_address, position);
  }
}

void register_manual_patch_symbols(std::span<const ManualPatchSymbol> symbols) {
  for (const ManualPatchSymbol& symbol : symbols) {
    // emplace does not overwrite, so a false result means the address is already taken. Two
    // functions for one address cannot be resolved here, so it is reported as an error instead of
    // letting one win silently.
    if (!state().manual_patch_symbols.emplace(symbol.guest_address, symbol.function).second) {
      std::fprintf(stderr, "Duplicate manual patch symbol address: %08X\n", symbol.guest_address);
      platform::report_error_message("Duplicate manual patch symbol address (syms.ld)!");
      platform::exit_with_error_location("recomp::overlays::register_manual_patch_symbols", 1);
    }
  }
}

// The first registration of a name wins; a later one with the same name is ignored.
void register_base_export(const std::string& name, recomp_func_t* function) {
  state().base_exports.try_emplace(name, function);
}

void register_ext_base_export(const std::string& name, recomp_ext_func_t* function) {
  state().ext_base_exports.try_emplace(name, function);
}

void register_base_exports_by_address(std::span<const FunctionExportByAddress> exports) {
  for (const FunctionExportByAddress& e : exports)
    state().base_exports_by_address.try_emplace(e.name, e.guest_address);
}

// An event's index is the number of distinct names before it, and a repeated name uses up no
// index: "a", "b", "a", "c" gives a=0, b=1, c=2. The indexes therefore depend on the order of
// registration.
void register_base_events(std::span<const char* const> names) {
  for (const char* name : names)
    state().base_events.try_emplace(name, state().base_events.size());
}

// Takes effect at once, whether or not a section is loaded there, and is recorded so that
// load_section prefers it from then on. Replacing an address twice keeps only the later function;
// a restore goes back to what the patches and sections give, not to the earlier replacement.
void replace_function(uint32_t guest_address, recomp_func_t* function) {
  state().functions.set(guest_address, function);
  state().replacements.insert_or_assign(guest_address, function);
}

namespace {

// Gives each address, whose replacement is gone, what the patches and the loaded
// sections give it, or nothing.
void give_back(const std::unordered_set<uint32_t>& addresses) {
  OverlayState& s = state();
  for (uint32_t address : addresses)
    s.functions.erase(address);
  for (size_t p = 0; p < s.patch_sections.count; ++p) {
    const SectionTableEntry& patch = s.patch_sections.entries[p];
    for (size_t i = 0; i < patch.function_count; ++i) {
      const uint32_t at = patch.guest_address + patch.functions[i].offset;
      if (addresses.count(at) != 0)
        s.functions.set(at, patch.functions[i].function);
    }
  }
  // Replaying the loads in their order gives every address the function of its latest.
  const std::vector<LoadedSection> loaded = s.loaded;
  // Runs over a copy because load_section erases and appends records in s.loaded. Each record goes
  // to the end in turn, so the list finishes in the order it started.
  for (const LoadedSection& record : loaded)
    load_section(record.position, record.load_address);
}

}  // namespace

void restore_replaced_functions() {
  std::unordered_set<uint32_t> addresses;
  // The exchange empties the map before give_back runs, and the returned map lives until the loop
  // ends.
  for (const auto& [address, function] : std::exchange(state().replacements, {}))
    addresses.insert(address);
  give_back(addresses);
}

void restore_replaced_functions(std::span<const uint32_t> addresses) {
  std::unordered_set<uint32_t> restored;
  for (uint32_t address : addresses) {
    if (state().replacements.erase(address) != 0)
      restored.insert(address);
  }
  // When none of the addresses had a replacement, the replay is skipped, which also keeps the load
  // serials unchanged.
  if (!restored.empty())
    give_back(restored);
}

// Registers a section entry again wherever its section is loaded, unless an address
// replacement stands there.
void reregister_entry(size_t position, const FuncEntry& entry) {
  OverlayState& s = state();
  for (const LoadedSection& record : s.loaded) {
    const uint32_t at = record.load_address + entry.offset;
    if (record.position == position && s.replacements.count(at) == 0)
      s.functions.set(at, entry.function, entry.data);
  }
}

// Changes the table entry itself, so later loads at whatever address use the new function, unlike
// replace_function, which is tied to one address. Returns false when no function starts at the
// offset; add_section_function serves that case.
bool replace_section_function(size_t position, uint32_t offset, recomp_func_t* function) {
  OverlayState& s = state();
  if (position >= s.sections.count)
    return false;
  const SectionTableEntry& section = sections()[position];
  for (size_t i = 0; i < section.function_count; ++i) {
    FuncEntry& entry = section.functions[i];
    if (entry.offset != offset)
      continue;
    // Only the first change saves the entry. If A is replaced by B and then by C, the saved
    // original is still A, which is what restore_section_functions must bring back.
    const bool recorded = std::any_of(s.section_originals.begin(), s.section_originals.end(),
                                      [&](const auto& original) { return original.first == &entry; });
    if (!recorded)
      s.section_originals.emplace_back(&entry, entry);
    entry.function = function;
    entry.data = 0;
    reregister_entry(position, entry);
    return true;
  }
  return false;
}

// Gives a function to an offset where the table has none, at present loads and at later ones. The
// offset must lie inside the section, so a section of size 0 accepts nothing. Adding again at the
// same offset replaces the earlier addition.
bool add_section_function(size_t position, uint32_t offset, recomp_func_t* function) {
  OverlayState& s = state();
  if (position >= s.sections.count || function == nullptr)
    return false;
  const SectionTableEntry& section = sections()[position];
  if (offset >= section.size)
    return false;
  for (size_t i = 0; i < section.function_count; ++i) {
    if (section.functions[i].offset == offset)
      return false;
  }
  s.added[s.numbers[position]].insert_or_assign(offset, function);
  for (const LoadedSection& record : s.loaded) {
    const uint32_t at = record.load_address + offset;
    if (record.position == position && s.replacements.count(at) == 0)
      s.functions.set(at, function);
  }
  return true;
}

// Undoes both add_section_function and replace_section_function. Address replacements made with
// replace_function stay in force, because reregister_entry skips their addresses.
void restore_section_functions() {
  OverlayState& s = state();
  for (const LoadedSection& record : s.loaded) {
    const auto added = s.added.find(s.numbers[record.position]);
    if (added == s.added.end())
      continue;
    for (const auto& [offset, function] : added->second) {
      const uint32_t at = record.load_address + offset;
      // The address may meanwhile hold something else, such as a replacement or a function of a
      // section loaded over this one. Only the function that was added is taken out.
      if (s.functions.find(at) == function)
        s.functions.erase(at);
    }
  }
  s.added.clear();
  for (const auto& [entry, original] : s.section_originals)
    *entry = original;
  // A saved original does not name its section, so the owner is found by checking whose function
  // array the pointer falls in. This survives any sort between the change and the restore.
  for (const auto& [entry, original] : s.section_originals) {
    for (size_t position = 0; position < s.sections.count; ++position) {
      const SectionTableEntry& section = sections()[position];
      if (entry >= section.functions && entry < section.functions + section.function_count)
        reregister_entry(position, *entry);
    }
  }
  s.section_originals.clear();
}

void register_data_binder(size_t number, DataBinder binder) { state().data_binders.insert_or_assign(number, binder); }

// Calls the binder of each loaded section that has one, in load order and at most once per number,
// even if the section is loaded at several addresses.
void run_data_binders(uint8_t* rdram) {
  OverlayState& s = state();
  std::unordered_set<size_t> ran;
  // A copy: a binder adds functions, which leaves the records as they are, but reads them.
  const std::vector<LoadedSection> loaded = s.loaded;
  // Both ranges are half-open and summed in 64 bits, so an end at the top of the address space
  // does not wrap. A section at 0x80100000 of size 0x1000 overlaps one at 0x80100800 but not one
  // at 0x80101000.
  const auto overlaps = [&](const LoadedSection& a, const LoadedSection& b) {
    return a.load_address < uint64_t{b.load_address} + sections()[b.position].size &&
           b.load_address < uint64_t{a.load_address} + sections()[a.position].size;
  };
  for (size_t i = 0; i < loaded.size(); ++i) {
    const size_t number = s.numbers[loaded[i].position];
    const auto binder = s.data_binders.find(number);
    if (binder == s.data_binders.end() || ran.count(number) != 0)
      continue;
    // A section that a later load copied another one over holds no data of its own
    // there any more.
    const bool covered = std::any_of(
        loaded.begin() + static_cast<std::ptrdiff_t>(i) + 1, loaded.end(),
        [&](const LoadedSection& later) { return later.position != loaded[i].position && overlaps(loaded[i], later); });
    // The number is marked as run only when this copy is not covered, so a covered copy does not
    // stop a later intact copy of the same section from running the binder.
    if (!covered && ran.insert(number).second)
      binder->second(rdram);
  }
}

// Reading clears the value, so a second call gives 0 until the next get_function. It must be
// called on the thread that did the lookup, before that thread looks up anything else.
uintptr_t take_lookup_data() { return std::exchange(detail::lookup_data, 0); }

size_t section_number(size_t position) {
  return position < state().numbers.size() ? state().numbers[position] : SIZE_MAX;
}

// Gives SIZE_MAX for an unknown number, which fails the range checks that callers make against the
// section count. The position holds only until the next sort.
size_t section_position(size_t number) {
  return number < state().positions.size() ? state().positions[number] : SIZE_MAX;
}

// Fills in the cartridge range, and optionally the link address, of a section registered without
// them. All checks come before the first write, so a false result leaves the table untouched.
// Values already known must agree, which lets the same binding be repeated. The range may end
// exactly at 4 GiB: 0xFFFFF000 with size 0x1000 passes, with 0x1001 it fails.
bool bind_section_rom(size_t number, uint32_t rom_address, uint32_t size, uint32_t guest_address) {
  const size_t position = section_position(number);
  if (position == SIZE_MAX || rom_address == kNoRomAddress || size == 0 || uint64_t{rom_address} + size > 0x100000000)
    return false;
  SectionTableEntry& section = sections()[position];
  if (section.rom_address != kNoRomAddress && section.rom_address != rom_address)
    return false;
  if (section.size != 0 && section.size != size)
    return false;
  if (guest_address != 0 && section.guest_address != 0 && section.guest_address != guest_address)
    return false;
  for (size_t i = 0; i < section.function_count; ++i) {
    const FuncEntry& f = section.functions[i];
    if (f.offset >= size || (f.size != kSizeToSectionEnd && uint64_t{f.offset} + f.size > size))
      return false;
  }
  // Bound sections may not share cartridge bytes, though they may touch: one ending at 0x2000 and
  // one starting there are both accepted.
  for (size_t other = 0; other < state().sections.count; ++other) {
    const SectionTableEntry& bound = sections()[other];
    if (other == position || bound.rom_address == kNoRomAddress || bound.size == 0)
      continue;
    if (rom_address < uint64_t{bound.rom_address} + bound.size && bound.rom_address < uint64_t{rom_address} + size)
      return false;
  }
  section.size = size;
  if (guest_address != 0 && section.guest_address == 0) {
    section.guest_address = guest_address;
    // The address list is empty until init_overlays sizes it, so a binding made earlier skips this
    // write, and init_overlays copies the link address in later.
    if (section.index < state().section_addresses.size())
      state().section_addresses[section.index] = guest_address;
  }
  // A function whose size was left open now reaches to the end of the section: at offset 0x3C0 in
  // a section of 0x400 it gets 0x40.
  for (size_t i = 0; i < section.function_count; ++i) {
    if (section.functions[i].size == kSizeToSectionEnd)
      section.functions[i].size = size - section.functions[i].offset;
  }
  // The sort has to come last. It rewrites the rows in place, so afterwards the section reference
  // may name a different section, and positions held by callers may be out of date.
  if (section.rom_address != rom_address) {
    section.rom_address = rom_address;
    sort_sections_by_rom();
  }
  return true;
}

void register_section_binder(SectionBinder binder) { state().binder = binder; }

void run_section_binder(std::span<const uint8_t> rom) {
  if (state().binder != nullptr)
    state().binder(rom);
}

// Starts the lookup over with the patch functions alone and no section loaded. Replacements and
// added functions remain recorded and return as sections are loaded. s.loads keeps counting, so a
// serial from before cannot be given out again.
void init_overlays() {
  OverlayState& s = state();
  s.functions.clear();
  s.loaded.clear();
  s.load_serials.clear();
  // Indexes that belong to no code section keep 0. Taking the larger count covers both the
  // declared total and the table itself.
  s.section_addresses.assign(std::max(s.total_sections, s.sections.count), 0);
  sort_sections_by_rom();
  for (const SectionTableEntry& section : sections()) {
    if (section.index < s.section_addresses.size())
      s.section_addresses[section.index] = section.guest_address;
  }
  for (size_t p = 0; p < s.patch_sections.count; ++p) {
    const SectionTableEntry& patch = s.patch_sections.entries[p];
    for (size_t i = 0; i < patch.function_count; ++i) {
      s.functions.set(patch.guest_address + patch.functions[i].offset, patch.functions[i].function);
    }
  }
}

// Called for a copy from cartridge to memory: enters each section that the copied range touches. A
// section is entered whole even if only part of it was in the transfer, so code arriving in pieces
// is callable after the first piece.
void load_overlays(uint32_t rom, int32_t guest_address, uint32_t size) {
  const uint64_t end = uint64_t{rom} + size;
  const uint32_t ram = static_cast<uint32_t>(guest_address);
  bool loaded_any = false;
  for (size_t position = 0; position < state().sections.count; ++position) {
    const SectionTableEntry& section = sections()[position];
    // Stopping early relies on the sort by cartridge address, with unbound sections behind the
    // bound ones.
    if (section.rom_address == kNoRomAddress || section.rom_address >= end)
      break;
    if (rom < uint64_t{section.rom_address} + section.size) {
      // Keeps the section's distance from the start of the transfer, in wrapping 32-bit
      // arithmetic. For a copy from 0x10000 to 0x80200000, a section at 0x10400 lands at
      // 0x80200400, and one that began earlier, at 0xFF00, lands at 0x801FFF00.
      load_section(position, section.rom_address + ram - rom);
      loaded_any = true;
    }
  }
  if (loaded_any)
    return;
  // Code that is linked into a shared overlay range but whose cartridge range was never
  // bound would stay silently uncallable; say which transfer missed it.
  for (size_t position = 0; position < state().sections.count; ++position) {
    const SectionTableEntry& section = sections()[position];
    if ((section.rom_address != kNoRomAddress && section.size != 0) || section.function_count == 0)
      continue;
    // With an unknown size only the link address itself can be tested, so the section counts as
    // one byte long.
    const uint64_t extent = section.size != 0 ? section.size : 1;
    if (ram < section.guest_address + extent && section.guest_address < uint64_t{ram} + size) {
      std::fprintf(stderr,
                   "[WARN] Cartridge DMA of 0x%08X-0x%08X to 0x%08X matches no bound code section "
                   "(section %zu at 0x%08X has no cartridge range)\n",
                   rom, static_cast<uint32_t>(end), ram, state().numbers[position], section.guest_address);
      return;
    }
  }
}

// Unloads sections lying wholly inside the range and leaves those outside it. One that straddles
// an edge ends the process, since a section's functions can only be removed together;
// unload_overlays_overlapping accepts that case.
void unload_overlays(int32_t guest_address, uint32_t size) {
  // The cast to 32 bits comes first: widening a negative address such as 0x80100000 directly would
  // give 0xFFFFFFFF80100000 and match no section.
  const uint64_t ram = static_cast<uint32_t>(guest_address);
  // The index advances only when a record is kept, because unload_record erases from the vector
  // and the next record moves into the same slot.
  for (size_t record = 0; record < state().loaded.size();) {
    const LoadedSection loaded = state().loaded[record];
    const SectionTableEntry& section = sections()[loaded.position];
    const uint64_t start = loaded.load_address, stop = start + section.size;
    if (ram >= stop || ram + size <= start) {
      ++record;
    } else if (start >= ram && stop <= ram + size) {
      unload_record(record);
    } else {
      std::fprintf(stderr,
                   "Cannot partially unload section\n  rom: 0x%08X size: 0x%08X loaded_addr: 0x%08X\n"
                   "  unloaded_ram: 0x%08X unloaded_size : 0x%08X\n",
                   section.rom_address, section.size, loaded.load_address, static_cast<uint32_t>(ram), size);
      platform::fatal_exit(1);
    }
  }
}

// Removes each section that shares even one byte with the range, whole, including the part outside
// it.
void unload_overlays_overlapping(int32_t guest_address, uint32_t size) {
  const uint64_t ram = static_cast<uint32_t>(guest_address);
  for (size_t record = 0; record < state().loaded.size();) {
    const LoadedSection loaded = state().loaded[record];
    const uint64_t start = loaded.load_address, stop = start + sections()[loaded.position].size;
    if (ram < stop && start < ram + size)
      unload_record(record);
    else
      ++record;
  }
}

void load_overlay_by_number(size_t number, int32_t guest_address) {
  if (number >= state().overlay_numbers.size())
    return;
  const size_t position = state().overlay_numbers[number];
  if (position < state().sections.count)
    load_section(position, static_cast<uint32_t>(guest_address));
}

// Loads a section at its link address, without a transfer. A link address of 0 counts as unknown
// and is refused.
bool load_resident_section(size_t number) {
  const size_t position = section_position(number);
  if (position >= state().sections.count || sections()[position].guest_address == 0)
    return false;
  load_section(position, sections()[position].guest_address);
  return true;
}

void unload_overlay_by_number(size_t number) {
  if (number >= state().overlay_numbers.size())
    return;
  const size_t position = state().overlay_numbers[number];
  // Goes backwards so that erasing a record does not shift those still to be visited. All copies
  // of the overlay are unloaded, at whatever address they stand.
  for (size_t record = state().loaded.size(); record-- > 0;) {
    if (state().loaded[record].position == position)
      unload_record(record);
  }
}

// Copies only the bytes of the blob; the patch functions are entered in the lookup by
// init_overlays.
void load_patch_blob(uint8_t* rdram, int32_t guest_address) {
  const std::vector<uint8_t>& blob = state().patch_blob;
  copy_to_guest(rdram, sign_extend32(static_cast<uint32_t>(guest_address)), blob.data(), blob.size());
}

// A changed value tells a caller that the section was loaded again, even at the same address. It
// is 0 if there was no load since init_overlays, and unloading does not reset it.
uint64_t section_load_serial(size_t number) {
  const auto found = state().load_serials.find(number);
  return found != state().load_serials.end() ? found->second : 0;
}

// A copy in load order, suited to restore_loaded_sections. The records hold positions, so they fit
// only as long as the table is not sorted into another order.
std::vector<LoadedSection> loaded_sections() { return state().loaded; }

// Rebuilds the lookup by replaying the records in order, so the latest load wins at each address.
// Records beyond the table are skipped. The last loop is needed for replacements at addresses that
// no restored section covers.
void restore_loaded_sections(std::span<const LoadedSection> records) {
  OverlayState& s = state();
  init_overlays();
  for (const LoadedSection& record : records) {
    if (record.position < s.sections.count)
      load_section(record.position, record.load_address);
  }
  // Replacements (hooks installed at boot, mod patches) stay in force across a restore.
  for (const auto& [address, function] : s.replacements)
    s.functions.set(address, function);
}

const uint32_t* section_addresses() { return state().section_addresses.data(); }
size_t section_count() { return state().sections.count; }
size_t total_section_count() { return state().total_sections; }

bool is_manual_patch_symbol(uint32_t guest_address) {
  return guest_address >= 0x8F000000u && guest_address <= 0x8FFFFFFFu;
}

// For kManualPatchPosition the offset is a full guest address rather than a distance into a
// section.
recomp_func_t* get_function_by_section_offset(size_t position, uint32_t offset) {
  if (position == kManualPatchPosition) {
    if (!is_manual_patch_symbol(offset))
      return nullptr;
    auto it = state().manual_patch_symbols.find(offset);
    return it == state().manual_patch_symbols.end() ? nullptr : it->second;
  }
  const FuncEntry* entry = find_entry(state().sections, position, offset);
  return entry ? entry->function : nullptr;
}

// Takes the cartridge address where a section starts, not one inside it, and the function's link
// address, not where it is loaded. An address below the section wraps: 0x800FFFFC against
// 0x80100000 gives offset 0xFFFFFFFC, which the size check in find_entry turns into null.
recomp_func_t* get_function_by_rom(uint32_t rom, uint32_t guest_address) {
  auto it = state().sections_by_rom.find(rom);
  if (it == state().sections_by_rom.end())
    return nullptr;
  return get_function_by_section_offset(it->second, guest_address - sections()[it->second].guest_address);
}

// Copies the entry out, so the caller cannot change the table through it; on failure out is left
// as it was.
bool find_function_entry(size_t position, uint32_t offset, FuncEntry& out) {
  const FuncEntry* entry = find_entry(state().sections, position, offset);
  if (entry)
    out = *entry;
  return entry != nullptr;
}

bool find_patch_function_entry(size_t position, uint32_t offset, FuncEntry& out) {
  const FuncEntry* entry = find_entry(state().patch_sections, position, offset);
  if (entry)
    out = *entry;
  return entry != nullptr;
}

recomp_func_t* find_function(uint32_t guest_address) { return state().functions.find(guest_address); }

// The position must be below section_count(), as it is used without a check here and in
// get_section_range.
uint32_t get_section_guest_address(size_t position) { return sections()[position].guest_address; }

SectionRange get_section_range(size_t position) {
  const SectionTableEntry& section = sections()[position];
  return {section.rom_address, section.guest_address, section.size};
}

std::span<const RelocEntry> get_section_relocations(size_t position) {
  if (position >= state().sections.count)
    return {};
  const SectionTableEntry& section = sections()[position];
  return {section.relocations, section.relocation_count};
}

// The 64-bit result keeps -1 apart from each possible 32-bit address.
int64_t get_patch_section_rom(size_t position) {
  if (position >= state().patch_sections.count)
    return -1;
  return state().patch_sections.entries[position].rom_address;
}

int64_t get_patch_section_guest_address(size_t position) {
  if (position >= state().patch_sections.count)
    return -1;
  return state().patch_sections.entries[position].guest_address;
}

std::span<const RelocEntry> get_patch_section_relocations(size_t position) {
  if (position >= state().patch_sections.count)
    return {};
  const SectionTableEntry& section = state().patch_sections.entries[position];
  return {section.relocations, section.relocation_count};
}

// The number is the function's index within the patch section, not an offset; it matches the
// second value of a PatchFunctionRef from get_patched_base_functions.
recomp_func_t* get_patch_function(size_t position, size_t number) {
  if (position >= state().patch_sections.count)
    return nullptr;
  const SectionTableEntry& section = state().patch_sections.entries[position];
  return number < section.function_count ? section.functions[number].function : nullptr;
}

bool patch_function_entry_at(size_t position, size_t number, FuncEntry& out) {
  if (position >= state().patch_sections.count)
    return false;
  const SectionTableEntry& section = state().patch_sections.entries[position];
  if (number >= section.function_count)
    return false;
  out = section.functions[number];
  return true;
}

// A reference to the live map, whose contents are rebuilt whenever the sections are sorted.
const std::unordered_map<uint32_t, size_t>& sections_by_rom() { return state().sections_by_rom; }
const std::unordered_map<uint32_t, size_t>& patch_sections_by_rom() { return state().patch_sections_by_rom; }
std::span<const uint8_t> patch_blob() { return state().patch_blob; }

// A function registered under the name comes first, then an address registered under it. The
// address path reads the section table, so it sees changes by replace_section_function but not
// those by replace_function.
recomp_func_t* get_base_export(const std::string& name) {
  if (auto it = state().base_exports.find(name); it != state().base_exports.end())
    return it->second;
  auto by_address = state().base_exports_by_address.find(name);
  if (by_address == state().base_exports_by_address.end())
    return nullptr;
  for (size_t position = 0; position < state().sections.count; ++position) {
    const SectionTableEntry& section = sections()[position];
    // One unsigned comparison tests both ends, since an address below the section wraps to a large
    // number. Sections may share link addresses, so a section with no function starting there does
    // not end the search.
    if (by_address->second - section.guest_address < section.size) {
      if (auto* function = get_function_by_section_offset(position, by_address->second - section.guest_address)) {
        return function;
      }
    }
  }
  return nullptr;
}

recomp_ext_func_t* get_ext_base_export(const std::string& name) {
  auto it = state().ext_base_exports.find(name);
  return it == state().ext_base_exports.end() ? nullptr : it->second;
}

int64_t get_base_event_index(const std::string& name) {
  auto it = state().base_events.find(name);
  return it == state().base_events.end() ? -1 : static_cast<int64_t>(it->second);
}

size_t base_event_count() { return state().base_events.size(); }

// Finds functions that appear in both tables by comparing pointers, and maps each to its patch
// section and index. If several patch entries share a function, the first one is kept.
std::unordered_map<recomp_func_t*, PatchFunctionRef> get_patched_base_functions() {
  std::unordered_map<recomp_func_t*, PatchFunctionRef> patch_functions, result;
  const SectionTable& patches = state().patch_sections;
  for (size_t p = 0; p < patches.count; ++p) {
    for (size_t i = 0; i < patches.entries[p].function_count; ++i) {
      patch_functions.try_emplace(patches.entries[p].functions[i].function, PatchFunctionRef{p, i});
    }
  }
  for (const SectionTableEntry& section : sections()) {
    for (size_t i = 0; i < section.function_count; ++i) {
      if (auto it = patch_functions.find(section.functions[i].function); it != patch_functions.end()) {
        result.emplace(it->first, it->second);
      }
    }
  }
  return result;
}

namespace {
// What the lookup holds at the address; a miss ends the process.
LookupEntry look_up(uint32_t address) {
  const LookupEntry found = state().functions.find_entry(address);
  if (found.function == nullptr) {
    std::fprintf(stderr, "Failed to find function at 0x%08X\n", address);
    platform::fatal_exit(1);
  }
  return found;
}
}  // namespace

// Goes through look_up, so a missing function ends the process here instead of leaving a null
// pointer to be called.
void CachedLookup::refresh() {
  const LookupEntry found = look_up(address_);
  function_ = found.function;
  data_ = found.data;
  seen_ = lookup_generation();
}

}  // namespace recomp::overlays

recomp_func_t* get_function(int32_t guest_address) {
  const recomp::LookupEntry found = recomp::overlays::look_up(static_cast<uint32_t>(guest_address));
  // Written on each lookup, so data from an earlier one cannot be taken for this function's.
  // find_function leaves the value alone.
  recomp::overlays::detail::lookup_data = found.data;
  return found.function;
}
