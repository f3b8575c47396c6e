/*
 * Reads and writes the binary symbol file of a mod: a header, a string area, the sections with
 * their functions and relocations, then eight tables. Loading checks magic and version, fills the
 * context through one forward cursor and copies the function words from the code image last.
 * Tables refer by index to entries read before them, so their order is fixed. Writing produces the
 * same layout, with the names first so that later records can point at them. A failed load leaves
 * a default context, a failed write an empty vector.
 */
#include "OrvRecomp/symbol_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace OrvRecomp {

namespace {

// Eight characters without a terminating zero, so its uses go by sizeof and not by string
// functions.
constexpr char kMagic[8] = {'O', 'r', 'v', 'R', 'S', 'Y', 'M', 'S'};
constexpr uint32_t kVersion = 1;
// Section indices from 0xFFFC up name the special sections.
constexpr uint32_t kMaxSections = EVENT_SECTION;

// Sizes in bytes, whole 32-bit words throughout: a section record has 7 words, a function 2, a
// relocation 4. They have to agree with the word indices in the readers and with the number of
// arguments the writer passes to append_record.
constexpr size_t kSectionRecord = 28, kFunctionRecord = 8, kRelocRecord = 16;
constexpr size_t kDependencyRecord = 12, kImportRecord = 12, kDependencyEventRecord = 12, kReplacementRecord = 16,
                 kExportRecord = 12, kCallbackRecord = 8, kEventRecord = 8, kHookRecord = 16;

// `index` counts words, not bytes. The copy through memcpy puts no alignment demand on `p`; that
// the word lies inside the buffer is for the caller to have checked.
uint32_t word_at(const uint8_t* p, size_t index) {
  uint32_t value;
  std::memcpy(&value, p + 4 * index, 4);
  return value;  // the file is little-endian, as the host
}

// One bounds-checked cursor over the file: every table is taken through it.
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> data) : data_(data) {}

  // The `count` records of `record_size` bytes at the cursor, or null when they do not fit.
  const uint8_t* read_records(size_t record_size, uint64_t count) {
    // Done in 64 bits: 0x20000000 records of 8 bytes are 0x100000000 bytes, which would wrap to 0
    // in 32 bits and seem to fit. When the records do not fit, the cursor stays where it was. A
    // count of zero succeeds, with a pointer that must not be read from.
    const uint64_t end = static_cast<uint64_t>(position_) + record_size * count;
    if (end > data_.size())
      return nullptr;
    const uint8_t* records = data_.data() + position_;
    position_ = static_cast<size_t>(end);
    return records;
  }
  size_t position() const { return position_; }
  // Does no check of its own, so the caller must know that the bytes exist.
  void skip(size_t bytes) { position_ += bytes; }

 private:
  std::span<const uint8_t> data_;
  size_t position_ = 0;
};

// Names are (start, size) pairs into the string area.
class StringArea {
 public:
  StringArea(const uint8_t* base, size_t size) : base_(base), size_(size) {}
  // The sum is taken in 64 bits: start 0xFFFFFFFF with size 2 would otherwise come to 1 and pass.
  // An empty name right at the end of the area is accepted.
  bool contains(uint32_t start, uint32_t size) const {
    return static_cast<uint64_t>(start) + size <= static_cast<uint64_t>(size_);
  }
  // Makes a copy, so the name outlives the file's buffer. The range must have passed contains()
  // first.
  std::string name(uint32_t start, uint32_t size) const {
    return std::string(reinterpret_cast<const char*>(base_) + start, size);
  }
  size_t size() const { return size_; }

 private:
  const uint8_t* base_;
  size_t size_;
};

// Members stand in the order of the header's words. read_header fills them by position, so moving
// one here would give it another table's count.
struct Header {
  uint32_t sections, dependencies, imports, dependency_events, replacements, exports, callbacks, events, hooks,
      string_size;
};

// Every table must fit in the file before any container is sized from its count. The
// function and relocation records of the sections are checked as they are read.
bool counts_fit(const Header& header, size_t file_size) {
  const struct {
    const char* name;
    uint32_t count;
    size_t record;
  } tables[] = {{"sections", header.sections, kSectionRecord},
                {"dependencies", header.dependencies, kDependencyRecord},
                {"imports", header.imports, kImportRecord},
                {"dependency events", header.dependency_events, kDependencyEventRecord},
                {"replacements", header.replacements, kReplacementRecord},
                {"exports", header.exports, kExportRecord},
                {"callbacks", header.callbacks, kCallbackRecord},
                {"events", header.events, kEventRecord},
                {"hooks", header.hooks, kHookRecord}};
  // Adds up the least the file must hold. The 64-bit products matter: 0x10000000 records of 16
  // bytes would come to 0 in 32 bits. The message names the table at which the running total first
  // passes the file's size, which need not be the one with the wrong count.
  uint64_t end = kSymbolFileHeaderSize + uint64_t{header.string_size};
  for (const auto& table : tables) {
    end += uint64_t{table.count} * table.record;
    if (end > file_size) {
      std::printf("Failed to read %s (count: %zu)\n", table.name, static_cast<size_t>(table.count));
      return false;
    }
  }
  return true;
}

// Starts at word 3: words 0 and 1 are the magic and word 2 is the version, both tested by
// load_symbol_file.
Header read_header(const uint8_t* p) {
  return Header{word_at(p, 3), word_at(p, 4), word_at(p, 5),  word_at(p, 6),  word_at(p, 7),
                word_at(p, 8), word_at(p, 9), word_at(p, 10), word_at(p, 11), word_at(p, 12)};
}

// The functions of section i: word-aligned, inside the section, entered by address.
// `code_bytes` counts the words of every function read so far: a mod's functions share
// no bytes, so together they are never more than the image, and functions that overlap
// one another cannot make the words allocated grow past it.
bool read_section_functions(const uint8_t* functions, uint32_t function_count, const ModSection& section, size_t i,
                            size_t image_size, RecompilerContext& context, bool& past_image, uint64_t& code_bytes) {
  // The count is already backed by records present in the file, so it cannot ask for more than the
  // file's size warrants.
  context.mod_functions.reserve(context.mod_functions.size() + function_count);
  for (size_t k = 0; k < function_count; ++k) {
    // A record is an offset from the section's start and a size, both in bytes.
    const uint32_t offset = word_at(functions, 2 * k), size = word_at(functions, 2 * k + 1);
    if (((section.image_offset + offset) & 3) != 0) {
      std::printf("Function %zu in section %zu file offset is not a multiple of 4\n", k, i);
      return false;
    }
    if ((size & 3) != 0) {
      std::printf("Function %zu in section %zu size is not a multiple of 4\n", k, i);
      return false;
    }
    // A function must lie inside its section, so its words lie inside the section's bytes.
    if (uint64_t{offset} + size > section.size) {
      std::printf("Function %zu in section %zu extends past the end of the section\n", k, i);
      return false;
    }
    ModFunction function;
    function.entry_address = section.link_address + offset;
    function.image_offset = section.image_offset + offset;
    // Lying inside the section is not enough: read_sections does not compare a section at its link
    // address with the image, so its functions are checked here.
    const uint64_t end = uint64_t{function.image_offset} + size;
    if (end > image_size) {
      std::printf("Function %zu ends at 0x%llX, past the end of the %zu-byte code image\n", context.mod_functions.size(),
                  static_cast<unsigned long long>(end), image_size);
      // Sets this failure apart from a malformed file, so that parse_symbol_body can answer
      // words_past_image.
      past_image = true;
      return false;
    }
    code_bytes += size;
    // Example with an image of 0x100 bytes: two functions of 0x80 bytes just fit, and a third of 4
    // bytes is refused wherever it lies. Functions of size 0 add nothing.
    if (code_bytes > image_size) {
      std::printf("Function %zu brings the functions' words to more than the %zu-byte code image holds\n",
                  context.mod_functions.size(), image_size);
      return false;
    }
    // Zeros for now; load_symbol_file copies the real words once the whole file has been accepted.
    function.code_words.assign(size / 4, 0);
    function.section = static_cast<uint16_t>(i);
    // The size before the push is the new function's index, so this line must come first. An
    // address maps to a list because functions of different sections can share it.
    context.functions_at_vram[function.entry_address].push_back(context.mod_functions.size());
    context.mod_functions.push_back(std::move(function));
  }
  return true;
}

// The relocations of section i: to an import or event, to a local section, or to the
// original section whose cartridge offset they name.
bool read_section_relocations(const uint8_t* relocs, uint32_t reloc_count, const Header& header,
                              const std::unordered_map<uint32_t, uint16_t>& original_sections, ModSection& section,
                              size_t i) {
  section.relocations.resize(reloc_count);
  for (size_t k = 0; k < reloc_count; ++k) {
    const uint8_t* r = relocs + kRelocRecord * k;
    // The key in word 3 decides what the target in word 2 means: the number of an import or event,
    // or an offset into a section.
    const uint32_t offset = word_at(r, 0), target = word_at(r, 2), key = word_at(r, 3);
    // A relocation covers a 4-byte instruction word. In a section of 0x40 bytes, 0x3C is the last
    // offset accepted.
    if (uint64_t{offset} + 4 > section.size) {
      std::printf("Reloc %zu in section %zu lies outside the section\n", k, i);
      return false;
    }
    Relocation& reloc = section.relocations[k];
    reloc.address = offset + section.link_address;
    reloc.kind = static_cast<uint8_t>(word_at(r, 1));
    // These two exact keys are tested before the local bit, so they win whatever bits they
    // contain. The symbol number cannot be checked yet, as the imports and events come later in
    // the file; check_symbol_relocations does that.
    if (key == kImportSectionKey || key == kEventSectionKey) {
      reloc.target_section_id = key == kImportSectionKey ? IMPORT_SECTION : EVENT_SECTION;
      reloc.target_offset = 0;
      reloc.symbol = target;
      reloc.to_reference = true;
    } else if ((key & kLocalSectionKeyBit) != 0) {
      const uint32_t index = key & 0xFFFF;
      // Compared with the header's count and not with the sections read so far, since a relocation
      // may point to a later section.
      if (index >= header.sections) {
        std::printf("Reloc %zu in section %zu references local section %u, but only %zu exist\n", k, i, index,
                    static_cast<size_t>(header.sections));
        return false;
      }
      reloc.target_section_id = static_cast<uint16_t>(index);
      reloc.target_offset = target;
      reloc.symbol = 0;
      reloc.to_reference = false;
    } else {
      // The file names a base section by cartridge offset; the map given by the caller turns that
      // into a section index. to_reference then marks the target as lying outside the mod, so the
      // index is not taken for one of its own sections.
      const auto found = original_sections.find(key);
      if (found == original_sections.end()) {
        std::printf(
            "Reloc %zu in section %zu has a target section vrom (%08X) that doesn't match any original section\n", k, i,
            key);
        return false;
      }
      reloc.target_section_id = found->second;
      reloc.target_offset = target;
      reloc.symbol = 0;
      reloc.to_reference = true;
    }
  }
  // The recompiler walks a function's relocations with its instructions, so they are
  // kept in address order whatever order the file lists them in.
  std::stable_sort(section.relocations.begin(), section.relocations.end(),
                   [](const Relocation& a, const Relocation& b) { return a.address < b.address; });
  return true;
}

// Sizes are checked against the code image before anything is sized by them: a
// function's words are allocated only once they are known to be in the image.
bool read_sections(RecordReader& reader, const Header& header, size_t image_size,
                   const std::unordered_map<uint32_t, uint16_t>& original_sections, RecompilerContext& context,
                   bool& past_image) {
  // Sized once, before the loop takes references to its elements. counts_fit has already matched
  // the count with the file's size.
  context.mod_sections.resize(header.sections);
  uint64_t code_bytes = 0;
  // Each section's functions and relocations follow its own record directly. A section with 2
  // functions and 3 relocations takes 28 + 16 + 48 = 92 bytes, and the next record begins there.
  for (size_t i = 0; i < header.sections; ++i) {
    const uint8_t* record = reader.read_records(kSectionRecord, 1);
    if (record == nullptr)
      return false;
    ModSection& section = context.mod_sections[i];
    const uint32_t flags = word_at(record, 0);
    section.image_offset = word_at(record, 1);
    section.link_address = word_at(record, 2);
    section.size = word_at(record, 3);
    section.zero_fill_size = word_at(record, 4);
    const uint32_t function_count = word_at(record, 5), reloc_count = word_at(record, 6);
    section.name = "mod_section_" + std::to_string(i);
    section.movable = true;
    section.at_link_address = (flags & 1) != 0;
    section.shared_load = (flags & 2) != 0;
    // Together the two tests let through flag values 0 and 3 in the low two bits; 1 and 2 are
    // refused, each with its own message.
    if (section.shared_load && !section.at_link_address) {
      std::printf("A globally loaded section must have a fixed address\n");
      return false;
    }
    if (section.at_link_address && !section.shared_load) {
      std::printf("Fixed address sections that aren't globally loaded aren't currently supported\n");
      return false;
    }
    // The bytes the mod manager will place must all be in the image.
    if (!section.at_link_address && uint64_t{section.image_offset} + section.size > image_size) {
      std::printf("Section %zu ends at 0x%llX, past the end of the %zu-byte code image\n", i,
                  static_cast<unsigned long long>(uint64_t{section.image_offset} + section.size), image_size);
      past_image = true;
      return false;
    }
    const uint8_t* functions = reader.read_records(kFunctionRecord, function_count);
    if (functions == nullptr) {
      std::printf("Failed to read funcs (count: %d)\n", static_cast<int>(function_count));
      return false;
    }
    const uint8_t* relocs = reader.read_records(kRelocRecord, reloc_count);
    if (relocs == nullptr) {
      std::printf("Failed to read relocs (count: %d)\n", static_cast<int>(reloc_count));
      return false;
    }
    if (!read_section_functions(functions, function_count, section, i, image_size, context, past_image, code_bytes) ||
        !read_section_relocations(relocs, reloc_count, header, original_sections, section, i))
      return false;
  }
  return true;
}

// A table's records, or null after "Failed to read <table> (count: <n>)".
const uint8_t* read_table(RecordReader& reader, size_t record_size, uint32_t count, const char* table) {
  const uint8_t* records = reader.read_records(record_size, count);
  if (records == nullptr)
    std::printf("Failed to read %s (count: %zu)\n", table, static_cast<size_t>(count));
  return records;
}

// The mods the file depends on, each once, with its event and import lookups.
bool read_dependencies(RecordReader& reader, const Header& header, const StringArea& strings,
                       RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kDependencyRecord, header.dependencies, "dependencies");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.dependencies; ++i) {
    // Word 0 of the record is not read; the writer stores 0 there.
    const uint32_t start = word_at(records, 3 * i + 1), size = word_at(records, 3 * i + 2);
    if (!strings.contains(start, size)) {
      std::printf(
          "Dependency %zu has a name start of %u and size of %u, which extend beyond the string data's total size of "
          "%zu\n",
          i, start, size, strings.size());
      return false;
    }
    std::string name = strings.name(start, size);
    if (context.dependency_index_by_id.count(name) != 0)
      continue;
    // The id list and both lookups grow together, so one dependency index serves them all. The
    // name is copied into the map before it is moved into the list.
    context.dependency_index_by_id.emplace(name, context.dependency_ids.size());
    context.dependency_ids.push_back(std::move(name));
    context.attached_event_lookup.emplace_back();
    context.imported_symbol_lookup.emplace_back();
  }
  return true;
}

// The functions imported from the dependencies.
bool read_imports(RecordReader& reader, const Header& header, const StringArea& strings, RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kImportRecord, header.imports, "imports");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.imports; ++i) {
    const uint32_t start = word_at(records, 3 * i), size = word_at(records, 3 * i + 1),
                   dependency = word_at(records, 3 * i + 2);
    if (!strings.contains(start, size)) {
      std::printf(
          "Import %zu has a name start of %u and size of %u, which extend beyond the string data's total size of "
          "%zu\n",
          i, start, size, strings.size());
      return false;
    }
    // The check works because the dependencies were read first, and it also covers the index into
    // imported_symbol_lookup below.
    if (dependency >= context.dependency_ids.size()) {
      std::printf("Import %zu belongs to dependency %u, but only %zu dependencies were specified\n", i, dependency,
                  context.dependency_ids.size());
      return false;
    }
    ImportedSymbol symbol;
    symbol.name = strings.name(start, size);
    // An import has no section of its own. IMPORT_SECTION and offset 0 are the same values that
    // read_section_relocations gives a relocation to an import.
    symbol.section = IMPORT_SECTION;
    symbol.offset = 0;
    symbol.is_code = true;
    symbol.dependency = dependency;
    // The index is taken before the push. When a dependency's import name occurs twice, both
    // symbols are kept and the lookup leads to the later one.
    context.imported_symbol_lookup[dependency][symbol.name] = context.imported_symbols.size();
    context.imported_symbols.push_back(std::move(symbol));
  }
  return true;
}

// The events of dependencies the file attaches callbacks to, each once per dependency.
bool read_dependency_events(RecordReader& reader, const Header& header, const StringArea& strings,
                            RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kDependencyEventRecord, header.dependency_events, "dependency events");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.dependency_events; ++i) {
    const uint32_t start = word_at(records, 3 * i), size = word_at(records, 3 * i + 1),
                   dependency = word_at(records, 3 * i + 2);
    if (!strings.contains(start, size)) {
      std::printf(
          "Dependency event %zu has a name start of %u and size of %u, which extend beyond the string data's total "
          "size of %zu\n",
          i, start, size, strings.size());
      return false;
    }
    if (dependency >= context.dependency_ids.size())
      continue;
    std::string name = strings.name(start, size);
    auto& lookup = context.attached_event_lookup[dependency];
    if (lookup.count(name) != 0)
      continue;
    // emplace copies the name and the next line moves it away, so the two cannot change places.
    lookup.emplace(name, context.attached_events.size());
    context.attached_events.push_back(AttachedEvent{dependency, std::move(name)});
  }
  return true;
}

// The base functions the file replaces.
bool read_replacements(RecordReader& reader, const Header& header, const StringArea& /*strings*/,
                       RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kReplacementRecord, header.replacements, "replacements");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.replacements; ++i) {
    // Stored by index, which relies on parse_symbol_body having sized the list from the same
    // count.
    context.replacement_list[i] = ReplacementEntry{word_at(records, 4 * i), word_at(records, 4 * i + 1),
                                                   word_at(records, 4 * i + 2), word_at(records, 4 * i + 3)};
  }
  return true;
}

// The names of the functions the file exports, each function once.
bool read_exports(RecordReader& reader, const Header& header, const StringArea& strings, RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kExportRecord, header.exports, "exports");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.exports; ++i) {
    const uint32_t function = word_at(records, 3 * i), start = word_at(records, 3 * i + 1),
                   size = word_at(records, 3 * i + 2);
    if (function >= context.mod_functions.size()) {
      std::printf("Export %zu has a function index of %u, but the symbol file only has %zu functions\n", i, function,
                  context.mod_functions.size());
      return false;
    }
    if (!strings.contains(start, size)) {
      std::printf(
          "Export %zu has a name start of %u and size of %u, which extend beyond the string data's total size of "
          "%zu\n",
          i, start, size, strings.size());
      return false;
    }
    std::string name = strings.name(start, size);
    // Functions leave read_section_functions without a name, so one found here comes from an
    // earlier export.
    std::string& current = context.mod_functions[function].name;
    if (!current.empty()) {
      std::printf("Function %u is exported twice (%s and %s)\n", function, current.c_str(), name.c_str());
      return false;
    }
    // The list keeps the file's order and holds just the function's index; the name lives in the
    // function, where the writer finds it again.
    context.export_list[i] = function;
    current = std::move(name);
  }
  return true;
}

// The functions called at the dependencies' events.
bool read_callbacks(RecordReader& reader, const Header& header, const StringArea& /*strings*/,
                    RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kCallbackRecord, header.callbacks, "callbacks");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.callbacks; ++i) {
    // The record has the event first, while CallbackEntry takes the function first.
    const uint32_t event = word_at(records, 2 * i), function = word_at(records, 2 * i + 1);
    // Both indices can be checked at once, since the sections and the dependency events come
    // earlier in the file.
    if (event >= context.attached_events.size()) {
      std::printf("Callback %zu is connected to dependency event %u, but only %zu dependency events were specified\n",
                  i, event, context.attached_events.size());
      return false;
    }
    if (function >= context.mod_functions.size()) {
      std::printf("Callback %zu uses function %u, but only %zu functions were specified\n", i, function,
                  context.mod_functions.size());
      return false;
    }
    context.callback_list.push_back(CallbackEntry{function, event});
  }
  return true;
}

// The events the file declares.
bool read_events(RecordReader& reader, const Header& header, const StringArea& strings, RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kEventRecord, header.events, "events");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.events; ++i) {
    const uint32_t start = word_at(records, 2 * i), size = word_at(records, 2 * i + 1);
    if (!strings.contains(start, size)) {
      std::printf(
          "Event %zu has a name start of %u and size of %u, which extend beyond the string data's total size of %zu\n",
          i, start, size, strings.size());
      return false;
    }
    ModEvent event;
    event.name = strings.name(start, size);
    event.section = EVENT_SECTION;
    event.offset = 0;
    event.is_code = true;
    // Makes the event findable by name among the base symbols, with its place in mod_events as the
    // index, so this has to precede the push. A repeated name leaves both events in the list and
    // leads to the later one.
    context.base_symbol_lookup[event.name] = SymbolLocation{EVENT_SECTION, context.mod_events.size()};
    context.mod_events.push_back(std::move(event));
  }
  return true;
}

// The hooks into base functions.
bool read_hooks(RecordReader& reader, const Header& header, const StringArea& /*strings*/, RecompilerContext& context) {
  const uint8_t* records = read_table(reader, kHookRecord, header.hooks, "hooks");
  if (records == nullptr)
    return false;
  for (size_t i = 0; i < header.hooks; ++i) {
    // The four words are taken over as they stand, in the same layout as a replacement record.
    context.hook_list.push_back(HookEntry{word_at(records, 4 * i), word_at(records, 4 * i + 1),
                                          word_at(records, 4 * i + 2), word_at(records, 4 * i + 3)});
  }
  return true;
}

// The tables after the sections, in the file's order.
bool read_tables(RecordReader& reader, const Header& header, const StringArea& strings, RecompilerContext& context) {
  using TableReader = bool (*)(RecordReader&, const Header&, const StringArea&, RecompilerContext&);
  // More than a convention: imports and dependency events need the dependency list, and callbacks
  // need the dependency events. write_tables has to keep the same order.
  constexpr TableReader kTables[] = {read_dependencies, read_imports, read_dependency_events,
                                     read_replacements, read_exports, read_callbacks,
                                     read_events,       read_hooks};
  for (const TableReader read : kTables) {
    if (!read(reader, header, strings, context))
      return false;
  }
  return true;
}

// An import or event relocation must name an import or event the file declares.
bool check_symbol_relocations(const RecompilerContext& context) {
  // Has to wait until the tables are read, because the sections precede them in the file. The
  // number k printed below counts in the list sorted by address, which can differ from the file's
  // order.
  for (size_t i = 0; i < context.mod_sections.size(); ++i) {
    const std::vector<Relocation>& relocs = context.mod_sections[i].relocations;
    for (size_t k = 0; k < relocs.size(); ++k) {
      const Relocation& reloc = relocs[k];
      if (reloc.target_section_id == IMPORT_SECTION && reloc.symbol >= context.imported_symbols.size()) {
        std::printf("Reloc %zu in section %zu references import %u, but only %zu imports exist\n", k, i, reloc.symbol,
                    context.imported_symbols.size());
        return false;
      }
      if (reloc.target_section_id == EVENT_SECTION && reloc.symbol >= context.mod_events.size()) {
        std::printf("Reloc %zu in section %zu references event %u, but only %zu events exist\n", k, i, reloc.symbol,
                    context.mod_events.size());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool has_symbol_file_magic(std::span<const uint8_t> data) {
  // The size is tested first, so a shorter input is not read past its end.
  return data.size() >= sizeof kMagic && std::memcmp(data.data(), kMagic, sizeof kMagic) == 0;
}

// Parses what follows magic and version. It expects a default context and does not clean up after
// a failure; load_symbol_file does both. The image's size is enough here, since function words are
// allocated but not yet filled.
SymbolFileResult parse_symbol_body(std::span<const uint8_t> symbols, size_t image_size,
                                   const std::unordered_map<uint32_t, uint16_t>& original_sections,
                                   RecompilerContext& context) {
  constexpr SymbolFileResult bad = SymbolFileResult::bad_body;
  if (symbols.size() < kSymbolFileHeaderSize)
    return bad;
  const Header header = read_header(symbols.data());
  // write_strings pads the area to whole words, so another size cannot come from it.
  if ((header.string_size & 3) != 0) {
    std::printf("String data size of %zu is not a multiple of 4\n", static_cast<size_t>(header.string_size));
    return bad;
  }
  if (kSymbolFileHeaderSize + uint64_t{header.string_size} > symbols.size())
    return bad;
  // Must stand before the reserves and assigns below: it ties each of their counts to the file's
  // real size.
  if (!counts_fit(header, symbols.size()))
    return bad;
  // A count equal to the limit is allowed, because the highest section index is then one below it
  // and does not meet the special values.
  if (header.sections > kMaxSections) {
    std::printf("The symbol file has %u sections, more than the %u a mod may have\n", header.sections, kMaxSections);
    return bad;
  }

  const StringArea strings(symbols.data() + kSymbolFileHeaderSize, header.string_size);
  RecordReader reader(symbols);
  // Goes straight to the first section record. The skip itself is unchecked and relies on the size
  // test above.
  reader.skip(kSymbolFileHeaderSize + header.string_size);

  context.dependency_ids.reserve(header.dependencies);
  context.dependency_index_by_id.reserve(header.dependencies);
  context.imported_symbols.reserve(header.imports);
  context.attached_events.reserve(header.dependency_events);
  context.callback_list.reserve(header.callbacks);
  context.mod_events.reserve(header.events);
  context.hook_list.reserve(header.hooks);
  // These two lists get their full length and not just capacity, as their readers assign by index.
  context.replacement_list.assign(header.replacements, ReplacementEntry{});
  context.export_list.assign(header.exports, 0);

  bool past_image = false;
  // The sections' reader tells the two kinds of failure apart; a failure in the tables is a bad
  // body.
  if (!read_sections(reader, header, image_size, original_sections, context, past_image))
    return past_image ? SymbolFileResult::words_past_image : bad;
  if (!read_tables(reader, header, strings, context) || !check_symbol_relocations(context))
    return bad;
  // The cursor must end exactly at the file's end. Bytes left over after the hooks mean that the
  // counts do not describe the contents.
  return reader.position() == symbols.size() ? SymbolFileResult::ok : bad;
}

SymbolFileResult load_symbol_file(std::span<const uint8_t> symbols, std::span<const uint8_t> image,
                                  const std::unordered_map<uint32_t, uint16_t>& original_sections,
                                  RecompilerContext& context) {
  // Cleared before the first check, so a refused file leaves nothing of an earlier load behind.
  context = RecompilerContext{};
  // Twelve bytes are the magic and the version; with fewer, reading word 2 would go past the end.
  if (symbols.size() < 12 || !has_symbol_file_magic(symbols))
    return SymbolFileResult::bad_magic;
  if (word_at(symbols.data(), 2) != kVersion)
    return SymbolFileResult::bad_version;
  if (const SymbolFileResult result = parse_symbol_body(symbols, image.size(), original_sections, context);
      result != SymbolFileResult::ok) {
    context = RecompilerContext{};
    return result;
  }
  // The ranges were checked against the image's size in read_section_functions, so the copies stay
  // inside it. FunctionTranslator::run swaps the bytes of each word when it decodes.
  for (ModFunction& function : context.mod_functions) {
    // The words keep the image's big-endian order: copied byte for byte (an empty
    // function copies nothing, and its words have no storage to copy into).
    if (!function.code_words.empty())
      std::memcpy(function.code_words.data(), image.data() + function.image_offset, 4 * function.code_words.size());
  }
  return SymbolFileResult::ok;
}

namespace {

// Builds the file front to back in one growing buffer. patch_word is there for a value that is
// known only after what follows it has been written.
class FileWriter {
 public:
  FileWriter() { bytes_.reserve(1024); }
  // One append per record shape: `words` 32-bit words, little-endian.
  template <class... Words>
  void append_record(Words... words) {
    // Arguments of differing widths are narrowed to 32 bits each, and their number fixes the
    // record's size: seven arguments make a 28-byte section record.
    const uint32_t values[] = {static_cast<uint32_t>(words)...};
    const size_t at = bytes_.size();
    bytes_.resize(at + sizeof values);
    std::memcpy(bytes_.data() + at, values, sizeof values);
  }
  void append_bytes(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  // Overwrites in place and does not grow the buffer, so the four bytes must have been appended
  // before.
  void patch_word(size_t offset, uint32_t value) { std::memcpy(bytes_.data() + offset, &value, 4); }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Where each kind of name starts in the string area.
struct StringStarts {
  // Each list runs parallel to the one its names come from: imports[i] belongs to
  // imported_symbols[i]. `exports` follows export_list, not mod_functions.
  std::vector<uint32_t> dependencies, imports, event_refs, exports, events;
};

// The dependencies' names by index; false when an index is out of range.
bool dependency_names_of(const RecompilerContext& context, std::vector<const std::string*>& names) {
  // The map is visited in no useful order, so names are placed by their index, the number that
  // imports and event references carry. The pointers lead to the map's own keys: the context must
  // not change while they are in use.
  names.assign(context.dependency_index_by_id.size(), nullptr);
  for (const auto& [name, index] : context.dependency_index_by_id) {
    if (index >= names.size()) {
      std::printf("Internal error: dependency %s has index %zu, but only %zu dependencies exist\n", name.c_str(), index,
                  names.size());
      return false;
    }
    names[index] = &name;
  }
  return true;
}

// The string area: names by kind, each remembered by its start, padded to a word; its
// size goes into the header word at `string_size_at`.
bool write_strings(FileWriter& out, const RecompilerContext& context,
                   const std::vector<const std::string*>& dependency_names, size_t string_size_at,
                   StringStarts& starts) {
  // Starts count from here and not from the file's beginning, as StringArea expects them.
  const size_t strings_start = out.size();
  // Names are laid end to end without terminators, and equal names are stored again. "abc"
  // followed by "de" gives starts 0 and 3.
  auto add_string = [&](const std::string& name) {
    const uint32_t start = static_cast<uint32_t>(out.size() - strings_start);
    out.append_bytes(name);
    return start;
  };
  for (const std::string* name : dependency_names)
    starts.dependencies.push_back(add_string(*name));
  for (const ImportedSymbol& symbol : context.imported_symbols)
    starts.imports.push_back(add_string(symbol.name));
  for (const AttachedEvent& event : context.attached_events)
    starts.event_refs.push_back(add_string(event.name));
  for (size_t function : context.export_list) {
    // Also protects write_tables, which indexes mod_functions through the same list without a
    // test.
    if (function >= context.mod_functions.size()) {
      std::printf("Internal error: export of function %zu, but only %zu exist. Please report this issue.\n", function,
                  context.mod_functions.size());
      return false;
    }
    starts.exports.push_back(add_string(context.mod_functions[function].name));
  }
  for (const ModEvent& event : context.mod_events)
    starts.events.push_back(add_string(event.name));
  // The reader refuses a size that is not a multiple of 4: 10 bytes of names get two zeros, and 12
  // is stored as the size. The explicit length is needed because a view made from "\0" alone would
  // be empty.
  while ((out.size() - strings_start) % 4 != 0)
    out.append_bytes(std::string_view("\0", 1));
  out.patch_word(string_size_at, static_cast<uint32_t>(out.size() - strings_start));
  return true;
}

// One relocation of section i: to an import or event, to a base section, or local.
bool write_relocation(FileWriter& out, const RecompilerContext& context, const ModSection& section, size_t i,
                      size_t k) {
  const Relocation& reloc = section.relocations[k];
  // Turns the address back into an offset from the section's start, undoing what the reader adds.
  const uint32_t offset = reloc.address - section.link_address;
  // The file has no key for an absolute target, so such a relocation cannot be written.
  if (reloc.target_section_id == ABSOLUTE_SECTION) {
    std::printf(
        "Internal error: reloc %zu in section %zu references an absolute symbol and should have been relocated "
        "already. Please report this issue.\n",
        k, i);
    return false;
  }
  // Tested before to_reference, which the reader sets for these as well: their section id is a
  // special value and no index into base_sections.
  if (reloc.target_section_id == IMPORT_SECTION || reloc.target_section_id == EVENT_SECTION) {
    out.append_record(offset, reloc.kind, reloc.symbol,
                      reloc.target_section_id == IMPORT_SECTION ? kImportSectionKey : kEventSectionKey);
  } else if (reloc.to_reference) {
    if (reloc.target_section_id >= context.base_sections.size()) {
      std::printf(
          "Internal error: reloc %zu in section %zu references base section %u, but only %zu are known. Please "
          "report this issue.\n",
          k, i, unsigned{reloc.target_section_id}, context.base_sections.size());
      return false;
    }
    // The key is the base section's image offset and not its index, because the reader finds the
    // section again by that offset in original_sections.
    out.append_record(offset, reloc.kind, reloc.target_offset,
                      context.base_sections[reloc.target_section_id].image_offset);
  } else {
    if (reloc.target_section_id >= context.mod_sections.size()) {
      std::printf(
          "Internal error: reloc %zu in section %zu references section %u, but only %zu exist. Please report this "
          "issue.\n",
          k, i, unsigned{reloc.target_section_id}, context.mod_sections.size());
      return false;
    }
    // Local section 3 is written as 3 with the local bit set; the reader tests the bit and gets 3
    // back from the low 16 bits.
    out.append_record(offset, reloc.kind, reloc.target_offset, reloc.target_section_id | kLocalSectionKeyBit);
  }
  return true;
}

// Section i's record, then its functions and its relocations.
bool write_section(FileWriter& out, const RecompilerContext& context, size_t i) {
  const ModSection& section = context.mod_sections[i];
  const std::vector<size_t>& functions = context.functions_per_section[i];
  // Bit 0 is the fixed address and bit 1 the shared load, as read_sections decodes them.
  const uint32_t flags = (section.at_link_address ? 1u : 0u) | (section.shared_load ? 2u : 0u);
  out.append_record(flags, section.image_offset, section.link_address, section.size, section.zero_fill_size,
                    functions.size(), section.relocations.size());
  // The reader numbers functions in the order of these records, while exports and callbacks are
  // written with their mod_functions indices unchanged. The two agree when the lists, taken
  // section by section, count up from 0 without gaps.
  for (size_t index : functions) {
    if (index >= context.mod_functions.size()) {
      std::printf("Internal error: section %zu lists function %zu, but only %zu exist. Please report this issue.\n", i,
                  index, context.mod_functions.size());
      return false;
    }
    const ModFunction& function = context.mod_functions[index];
    // The size goes out in bytes, 4 for each word; the words themselves stay in the code image and
    // are not part of this file.
    out.append_record(function.entry_address - section.link_address, 4 * function.code_words.size());
  }
  for (size_t k = 0; k < section.relocations.size(); ++k) {
    if (!write_relocation(out, context, section, i, k))
      return false;
  }
  return true;
}

// The tables after the sections, in the order the reader reads them.
void write_tables(FileWriter& out, const RecompilerContext& context,
                  const std::vector<const std::string*>& dependency_names, const StringStarts& starts) {
  // The leading 0 fills the word that read_dependencies passes over.
  for (size_t i = 0; i < dependency_names.size(); ++i)
    out.append_record(0, starts.dependencies[i], dependency_names[i]->size());
  for (size_t i = 0; i < context.imported_symbols.size(); ++i)
    out.append_record(starts.imports[i], context.imported_symbols[i].name.size(),
                      context.imported_symbols[i].dependency);
  for (size_t i = 0; i < context.attached_events.size(); ++i)
    out.append_record(starts.event_refs[i], context.attached_events[i].name.size(),
                      context.attached_events[i].dependency);
  // Just bit 0 of the flags is stored, here and for the hooks; other bits are dropped.
  for (const ReplacementEntry& entry : context.replacement_list)
    out.append_record(entry.mod_function, entry.base_section_offset, entry.base_address, entry.flags & 1);
  // The length is taken from the function's name again, so the names must be the same as when
  // write_strings ran.
  for (size_t i = 0; i < context.export_list.size(); ++i)
    out.append_record(context.export_list[i], starts.exports[i],
                      context.mod_functions[context.export_list[i]].name.size());
  // Event first, then function, matching what read_callbacks expects.
  for (const CallbackEntry& callback : context.callback_list)
    out.append_record(callback.attached_event, callback.mod_function);
  for (size_t i = 0; i < context.mod_events.size(); ++i)
    out.append_record(starts.events[i], context.mod_events[i].name.size());
  for (const HookEntry& entry : context.hook_list)
    out.append_record(entry.mod_function, entry.base_section_offset, entry.base_address, entry.flags & 1);
}

}  // namespace

// An empty vector means failure, with the reason printed. A successful result cannot be empty, as
// it holds at least the header.
std::vector<uint8_t> serialize_symbol_file(const RecompilerContext& context) {
  FileWriter out;
  out.append_bytes(std::string_view(kMagic, sizeof kMagic));
  std::vector<const std::string*> dependency_names;
  if (!dependency_names_of(context, dependency_names))
    return {};
  // write_section indexes functions_per_section by section, so the lists must match in number. The
  // readers above do not fill it: a loaded context with sections needs these lists before it can
  // be written.
  if (context.functions_per_section.size() != context.mod_sections.size()) {
    std::printf("Internal error: %zu sections but %zu section function lists. Please report this issue.\n",
                context.mod_sections.size(), context.functions_per_section.size());
    return {};
  }
  // Version, nine counts and a 0 for the string size: 11 words behind the 8-byte magic, 52 bytes
  // in total. The order is the one read_header takes apart.
  out.append_record(kVersion, context.mod_sections.size(), dependency_names.size(), context.imported_symbols.size(),
                    context.attached_events.size(), context.replacement_list.size(), context.export_list.size(),
                    context.callback_list.size(), context.mod_events.size(), context.hook_list.size(), 0);
  StringStarts starts;
  // The offset is that of the header's last word, 48, where the 0 just written waits for the real
  // string size.
  if (!write_strings(out, context, dependency_names, out.size() - 4, starts))
    return {};
  for (size_t i = 0; i < context.mod_sections.size(); ++i) {
    if (!write_section(out, context, i))
      return {};
  }
  write_tables(out, context, dependency_names, starts);
  // bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.bytes());
}

}  // namespace OrvRecomp
