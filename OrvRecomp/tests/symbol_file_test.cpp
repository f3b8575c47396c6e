/*
 * Tests the symbol file reader and writer against files built in memory. FileBuilder turns a
 * description into bytes, and full_file supplies a valid description with something in each table,
 * which tests alter before load runs the reader and gathers its result, printed text and context.
 * A file is either read into a filled context or refused with the context left empty, which
 * is_empty checks. Names are matched to their string spans by position, so the builder's tables
 * and its string area must keep the same order. Memory limits are measured in child processes, and
 * later tests feed the writer's output back to the reader, whole or mutated.
 */
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvRecomp/symbol_file.h"
#include "OrvRecomp/testing/mod_image.h"
#include "platform/testing/child_process.h"

namespace {

using namespace OrvRecomp;

// Writes symbol files record by record, apart from the program's own writer, so that a
// test can put any value into any field.
struct Name {
  // Goes into the string area only when no span is given; with a span set, the text is ignored and
  // takes no room there.
  std::string text;
  std::optional<std::pair<uint32_t, uint32_t>> span;  // (start, size) written instead
};

// One section's header fields with its function and relocation tables. The defaults describe a
// movable section of 0x100 bytes. A declared count changes only the number in the header, so the
// records that follow no longer agree with it.
struct SectionRecord {
  uint32_t flags = 0, image_offset = 0, link_address = 0x80000000, size = 0x100, zero_fill = 0;
  std::vector<std::pair<uint32_t, uint32_t>> functions;         // offset, size
  std::vector<std::array<uint32_t, 4>> relocs;                  // offset, type, target, key
  std::optional<uint32_t> declared_functions, declared_relocs;  // written instead of the real counts
};

// The whole file as editable tables. Left alone, the counts and sizes are derived from the tables;
// the optional members override single header values without changing the data written after them.
struct FileBuilder {
  uint32_t version = 1;
  std::vector<SectionRecord> sections;
  std::vector<Name> dependencies;
  std::vector<std::pair<Name, uint32_t>> imports, dependency_events;
  std::vector<std::array<uint32_t, 4>> replacements, hooks;
  std::vector<std::pair<uint32_t, Name>> exports;
  std::vector<std::pair<uint32_t, uint32_t>> callbacks;  // dependency event, function
  std::vector<Name> events;
  std::optional<uint32_t> string_size;
  std::optional<std::array<uint32_t, 9>> counts;  // written instead of the real ones
  // Number of zero bytes added after the last hook record, where a well-formed file ends.
  size_t trailing = 0;

  // Every name in the order the string area holds them.
  std::vector<const Name*> names() const {
    // This order has to match the order in which bytes() writes the tables that hold names:
    // dependencies, imports, dependency events, exports, events. bytes() steps one index through
    // the spans, so a swap here would give records one another's names.
    std::vector<const Name*> all;
    for (const Name& n : dependencies)
      all.push_back(&n);
    for (const auto& [n, d] : imports)
      all.push_back(&n);
    for (const auto& [n, d] : dependency_events)
      all.push_back(&n);
    for (const auto& [f, n] : exports)
      all.push_back(&n);
    for (const Name& n : events)
      all.push_back(&n);
    return all;
  }

  // The string area's size as written (names given by span add nothing).
  uint32_t strings_size() const {
    size_t size = 0;
    for (const Name* name : names())
      size += name->span ? 0 : name->text.size();
    // Rounds up to a multiple of four, as the padding loop in bytes() does. The names of full_file
    // total 91 bytes, giving (91 + 3) & ~3 = 92.
    return static_cast<uint32_t>((size + 3) & ~size_t{3});
  }

  // Works in two passes: the first lays out the string area and notes a span for each name, the
  // second writes header, strings and tables. The header comes to 8 magic bytes plus 11 words, 52
  // bytes in all.
  std::vector<uint8_t> bytes() const {
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    for (const Name* name : names()) {
      if (name->span) {
        // A span given by the test is written as it stands, with no bounds check, so it can point
        // outside the string area.
        spans.push_back(*name->span);
      } else {
        // The start is the area's length before the text is appended. Names are not shared: the
        // two "*" dependencies of full_file get separate spans, at 0 and at 10.
        spans.emplace_back(static_cast<uint32_t>(strings.size()), static_cast<uint32_t>(name->text.size()));
        strings += name->text;
      }
    }
    // Padding keeps the tables after the strings on a four-byte boundary, and keeps the default
    // string size a multiple of four, which the reader demands.
    while (strings.size() % 4 != 0)
      strings += '\0';
    std::vector<uint32_t> words;
    // The order of the counts is part of the format. Replacements, callbacks and hooks have counts
    // here but add nothing to names().
    const std::array<uint32_t, 9> real = {
        static_cast<uint32_t>(sections.size()),     static_cast<uint32_t>(dependencies.size()),
        static_cast<uint32_t>(imports.size()),      static_cast<uint32_t>(dependency_events.size()),
        static_cast<uint32_t>(replacements.size()), static_cast<uint32_t>(exports.size()),
        static_cast<uint32_t>(callbacks.size()),    static_cast<uint32_t>(events.size()),
        static_cast<uint32_t>(hooks.size())};
    const std::array<uint32_t, 9> c = counts.value_or(real);
    words.push_back(version);
    words.insert(words.end(), c.begin(), c.end());
    // Only the declared size can be overridden; the string area itself is still written at its
    // real length.
    words.push_back(string_size.value_or(static_cast<uint32_t>(strings.size())));
    std::vector<uint8_t> out = {'O', 'r', 'v', 'R', 'S', 'Y', 'M', 'S'};
    // Writes a word least significant byte first whatever the host's byte order, so 0x80400000
    // becomes 00 00 40 80.
    auto put = [&](uint32_t w) {
      for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    };
    for (uint32_t w : words)
      put(w);
    out.insert(out.end(), strings.begin(), strings.end());
    for (const SectionRecord& s : sections) {
      // Seven words open a section, followed at once by its own functions and relocations. A wrong
      // declared count therefore shifts where the reader would look for the next section.
      for (uint32_t w : {s.flags, s.image_offset, s.link_address, s.size, s.zero_fill,
                         s.declared_functions.value_or(static_cast<uint32_t>(s.functions.size())),
                         s.declared_relocs.value_or(static_cast<uint32_t>(s.relocs.size()))})
        put(w);
      for (const auto& [offset, size] : s.functions)
        put(offset), put(size);
      for (const auto& r : s.relocs)
        for (uint32_t w : r)
          put(w);
    }
    // Index into spans, shared by the loops below. It advances once per named record and must not
    // be reset between tables.
    size_t name = 0;
    // A dependency record is three words, the first written as zero and the other two the name's
    // span.
    for (size_t i = 0; i < dependencies.size(); ++i, ++name)
      put(0), put(spans[name].first), put(spans[name].second);
    for (const auto& [n, d] : imports)
      put(spans[name].first), put(spans[name].second), put(d), ++name;
    for (const auto& [n, d] : dependency_events)
      put(spans[name].first), put(spans[name].second), put(d), ++name;
    for (const auto& r : replacements)
      for (uint32_t w : r)
        put(w);
    for (const auto& [f, n] : exports)
      put(f), put(spans[name].first), put(spans[name].second), ++name;
    for (const auto& [e, f] : callbacks)
      put(e), put(f);
    for (size_t i = 0; i < events.size(); ++i, ++name)
      put(spans[name].first), put(spans[name].second);
    for (const auto& r : hooks)
      for (uint32_t w : r)
        put(w);
    out.insert(out.end(), trailing, 0);
    return out;
  }
};

// Maps the ROM address of a base section to its index. The reader resolves relocation keys through
// it, so 0x20000 becomes section 4 and an address not listed here is refused.
const std::unordered_map<uint32_t, uint16_t> kOriginalSections = {{0x10000, 3}, {0x20000, 4}};
// 1,024 bytes, enough for both sections of full_file, which end at 0x180 and 0x240.
const std::vector<uint8_t> kImage(0x400, 0xAB);

struct Loaded {
  SymbolFileResult result;
  std::string out;
  RecompilerContext context;
};

// Captures standard output around the read, because the reader prints its messages there and tests
// compare them exactly. The capture is closed before returning, since GoogleTest allows only one
// capture of a stream at a time.
Loaded load(const std::vector<uint8_t>& file, const std::vector<uint8_t>& image = kImage) {
  Loaded loaded;
  ::testing::internal::CaptureStdout();
  loaded.result = load_symbol_file(file, image, kOriginalSections, loaded.context);
  loaded.out = ::testing::internal::GetCapturedStdout();
  return loaded;
}

// Used after a refusal to show that nothing read before the fault stayed in the context, even when
// the fault lies in one of the last tables.
bool is_empty(const RecompilerContext& c) {
  return c.mod_sections.empty() && c.mod_functions.empty() && c.functions_at_vram.empty() && c.dependency_ids.empty() &&
         c.imported_symbols.empty() && c.mod_events.empty() && c.base_symbol_lookup.empty() && c.export_list.empty() &&
         c.replacement_list.empty() && c.hook_list.empty() && c.callback_list.empty();
}

// A file that uses every table.
FileBuilder full_file() {
  FileBuilder b;
  SectionRecord code;
  code.image_offset = 0x100;
  code.link_address = 0x80400000;
  code.size = 0x80;
  code.zero_fill = 0x20;
  // These take 0x38 of the section's 0x80 bytes. Functions are numbered across sections, so these
  // are 0 to 2 and the data section's one is 3.
  code.functions = {{0x0, 0x10}, {0x10, 0x20}, {0x30, 0x8}};
  // The last field selects what the third one means. With the top bit set, the low bits are a
  // section of this file: 0x80000001 is section 1. The import and event keys make the third field
  // a symbol index. Other keys are ROM addresses of base sections, with the third field an offset.
  code.relocs = {{0x4, R_MIPS_HI16, 0x40, 0x80000001},    {0x8, R_MIPS_LO16, 0x40, 0x80000001},
                 {0x10, R_MIPS_26, 0, kImportSectionKey}, {0x14, R_MIPS_26, 1, kEventSectionKey},
                 {0x18, R_MIPS_26, 0x300, 0x20000},       {0x40, R_MIPS_32, 0x10, 0x80000000}};
  SectionRecord data;
  data.image_offset = 0x200;
  data.link_address = 0x80500000;
  data.size = 0x40;
  data.functions = {{0x0, 0x4}};
  b.sections = {code, data};
  // The repeated "*" folds into the first, leaving indices 0 and 1. Imports and dependency events
  // that refer to dependency 2 are therefore out of range although three records exist.
  b.dependencies = {{"*"}, {"other.mod"}, {"*"}};
  b.imports = {{{"recomp_alloc"}, 0}, {{"helper"}, 1}};
  // Only two of the four survive reading: the second on_frame is a repeat, and orphan names
  // dependency 7, which does not exist. on_load thus moves from record 2 to index 1.
  b.dependency_events = {{{"on_frame"}, 1}, {{"on_frame"}, 1}, {{"on_load"}, 0}, {{"orphan"}, 7}};
  b.replacements = {{{1, 0x10000, 0x80123450, 0xFF}}};
  b.exports = {{0, {"first"}}, {3, {"data_function"}}};
  // The event number counts the dependency events kept after reading, not the records in the file,
  // so 1 is on_load and 2 would be refused.
  b.callbacks = {{0, 2}, {1, 1}};
  b.events = {{"started"}, {"finished"}};
  b.hooks = {{{2, 0x20000, 0x80234560, 3}}};
  return b;
}

TEST(SymbolFile, ReadsEveryTable) {
  // Bytes that follow their offset, instead of the uniform kImage, make words copied from a wrong
  // place show up in the comparison below.
  std::vector<uint8_t> image = kImage;
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i);
  const Loaded loaded = load(full_file().bytes(), image);
  ASSERT_EQ(loaded.result, SymbolFileResult::ok) << loaded.out;
  const RecompilerContext& c = loaded.context;
  ASSERT_EQ(c.mod_sections.size(), 2u);
  EXPECT_EQ(c.mod_sections[0].name, "mod_section_0");
  EXPECT_TRUE(c.mod_sections[0].movable);
  EXPECT_EQ(c.mod_sections[0].zero_fill_size, 0x20u);
  ASSERT_EQ(c.mod_functions.size(), 4u);
  // Both values add the function's offset 0x10 to its section's start: 0x80400000 in memory and
  // 0x100 in the image.
  EXPECT_EQ(c.mod_functions[1].entry_address, 0x80400010u);
  EXPECT_EQ(c.mod_functions[1].image_offset, 0x110u);
  EXPECT_EQ(c.mod_functions[3].section, 1);
  // The words keep the image's byte order.
  uint32_t first_word;
  std::memcpy(&first_word, &image[0x110], 4);
  EXPECT_EQ(c.mod_functions[1].code_words[0], first_word);
  // The list holds indices into mod_functions, and function 3 starts exactly at the data section's
  // link address.
  EXPECT_EQ(c.functions_at_vram.at(0x80500000), std::vector<size_t>{3});

  const std::vector<Relocation>& relocs = c.mod_sections[0].relocations;
  ASSERT_EQ(relocs.size(), 6u);
  // The file stores offsets within the section; the reader turns 0x4 into the full address
  // 0x80400004.
  EXPECT_EQ(relocs[0].address, 0x80400004u);
  EXPECT_EQ(relocs[0].target_section_id, 1);
  EXPECT_FALSE(relocs[0].to_reference);
  EXPECT_EQ(relocs[2].target_section_id, IMPORT_SECTION);
  EXPECT_EQ(relocs[2].symbol, 0u);
  EXPECT_TRUE(relocs[2].to_reference);
  EXPECT_EQ(relocs[3].target_section_id, EVENT_SECTION);
  EXPECT_EQ(relocs[3].symbol, 1u);
  EXPECT_EQ(relocs[4].target_section_id, 4);  // the base section of ROM address 0x20000
  EXPECT_EQ(relocs[4].target_offset, 0x300u);

  // A repeated dependency name is one dependency.
  EXPECT_EQ(c.dependency_ids, (std::vector<std::string>{"*", "other.mod"}));
  EXPECT_EQ(c.dependency_index_by_id.at("other.mod"), 1u);
  ASSERT_EQ(c.imported_symbol_lookup.size(), 2u);
  // The outer index is the dependency, the inner key the symbol's name, and the value its index
  // among all imports.
  EXPECT_EQ(c.imported_symbol_lookup[1].at("helper"), 1u);
  EXPECT_EQ(c.imported_symbols[1].dependency, 1u);
  // Repeated and orphaned dependency events are dropped.
  ASSERT_EQ(c.attached_events.size(), 2u);
  EXPECT_EQ(c.attached_event_lookup[0].at("on_load"), 1u);
  EXPECT_EQ(c.replacement_list[0].flags, 0xFFu);
  EXPECT_EQ(c.export_list, (std::vector<size_t>{0, 3}));
  // Function records carry no name; an export supplies it. Function 1 is not exported and so stays
  // unnamed.
  EXPECT_EQ(c.mod_functions[3].name, "data_function");
  EXPECT_EQ(c.mod_functions[1].name, "");
  ASSERT_EQ(c.callback_list.size(), 2u);
  EXPECT_EQ(c.callback_list[0].mod_function, 2u);
  EXPECT_EQ(c.callback_list[0].attached_event, 0u);
  // The mod's own events can be looked up by name in the same table as base symbols, told apart by
  // EVENT_SECTION.
  EXPECT_EQ(c.base_symbol_lookup.at("finished").index, 1u);
  EXPECT_EQ(c.base_symbol_lookup.at("finished").section, EVENT_SECTION);
  EXPECT_EQ(c.hook_list[0].base_address, 0x80234560u);
}

// The recompiler walks relocations with the instructions: a file that lists them out of
// address order (a HI16 after its LO16) reads as the same sorted list.
TEST(SymbolFile, RelocationsAreReadInAddressOrder) {
  const Loaded sorted = load(full_file().bytes());
  ASSERT_EQ(sorted.result, SymbolFileResult::ok) << sorted.out;
  // The six offsets in full_file are distinct and already ascending, so sorting by address has
  // just one right answer and needs no rule for ties.
  const std::vector<Relocation>& expected = sorted.context.mod_sections[0].relocations;
  ASSERT_EQ(expected.size(), 6u);
  // The fixed seed repeats the same shuffles from run to run. The generator lives outside the loop
  // so that it moves on between rounds.
  std::minstd_rand random(0x5EED);
  for (int round = 0; round < 8; ++round) {
    FileBuilder shuffled = full_file();
    std::vector<std::array<uint32_t, 4>>& relocs = shuffled.sections[0].relocs;
    // Reversing first makes certain that one round puts the LO16 at 0x8 before the HI16 at 0x4,
    // which a shuffle might not do.
    if (round == 0)
      std::reverse(relocs.begin(), relocs.end());
    else
      std::shuffle(relocs.begin(), relocs.end(), random);
    const Loaded loaded = load(shuffled.bytes());
    ASSERT_EQ(loaded.result, SymbolFileResult::ok) << loaded.out;
    const std::vector<Relocation>& got = loaded.context.mod_sections[0].relocations;
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      // Comparing all five fields shows that records move as a whole; sorting the addresses alone
      // would pair them with the wrong targets.
      EXPECT_EQ(got[i].address, expected[i].address) << "round " << round << ", relocation " << i;
      EXPECT_EQ(got[i].kind, expected[i].kind) << "round " << round << ", relocation " << i;
      EXPECT_EQ(got[i].target_offset, expected[i].target_offset) << "round " << round << ", relocation " << i;
      EXPECT_EQ(got[i].target_section_id, expected[i].target_section_id) << "round " << round << ", relocation " << i;
      EXPECT_EQ(got[i].symbol, expected[i].symbol) << "round " << round << ", relocation " << i;
    }
  }
}

TEST(SymbolFile, HeaderFaultsAreTheirOwnResults) {
  const std::vector<uint8_t> full = full_file().bytes();
  // Eleven bytes contain the full eight-byte magic but not the whole version word, and such a file
  // still counts as having a bad magic.
  EXPECT_EQ(load(std::vector<uint8_t>(full.begin(), full.begin() + 11)).result, SymbolFileResult::bad_magic);
  std::vector<uint8_t> magic = full_file().bytes();
  magic[3] = 'r';
  EXPECT_EQ(load(magic).result, SymbolFileResult::bad_magic);
  FileBuilder v2 = full_file();
  v2.version = 2;
  EXPECT_EQ(load(v2.bytes()).result, SymbolFileResult::bad_version);
  // From 12 bytes on, magic and version can be read, so a cut inside the rest of the 52-byte
  // header is a bad body instead. No message is printed, since no particular field is at fault.
  for (size_t size : {12u, 30u, 51u}) {
    const std::vector<uint8_t> whole = FileBuilder{}.bytes();
    const Loaded loaded = load(std::vector<uint8_t>(whole.begin(), whole.begin() + size));
    EXPECT_EQ(loaded.result, SymbolFileResult::bad_body) << size;
    EXPECT_EQ(loaded.out, "");
  }
  // A header with all counts zero and no strings is a valid file that adds nothing to the context.
  const Loaded empty = load(FileBuilder{}.bytes());
  EXPECT_EQ(empty.result, SymbolFileResult::ok);
  EXPECT_TRUE(is_empty(empty.context));
  EXPECT_EQ(FileBuilder{}.bytes().size(), kSymbolFileHeaderSize);
}

// One way to spoil a valid file. The change is applied to a fresh full_file, so faults do not
// build on one another. The message may contain {S}, which stands for the size of the string area.
struct Fault {
  const char* what;
  std::function<void(FileBuilder&)> change;
  std::string message;  // empty: refused without one
};

TEST(SymbolFile, EveryFieldOutOfBoundsIsRefusedWithItsMessageAndNothingKept) {
  // Some counts are picked so that count times record size wraps in 32 bits: 0x40000000
  // dependencies of 12 bytes and 0x10000000 hooks of 16 bytes both come to zero. A bounds check
  // done in 32 bits would let them through. Others are merely too large: 60 relocations need 960
  // bytes where 328 remain.
  const std::vector<Fault> faults = {
      {"string area size", [](FileBuilder& b) { b.string_size = 6; }, "String data size of 6 is not a multiple of 4\n"},
      {"string area past the file", [](FileBuilder& b) { b.string_size = 0x10000; }, ""},
      {"a byte after the hooks", [](FileBuilder& b) { b.trailing = 1; }, ""},
      {"section count", [](FileBuilder& b) { b.counts = {0xFFFFFFFF, 3, 2, 4, 1, 2, 2, 2, 1}; },
       "Failed to read sections (count: 4294967295)\n"},
      {"dependency count", [](FileBuilder& b) { b.counts = {2, 0x40000000, 2, 4, 1, 2, 2, 2, 1}; },
       "Failed to read dependencies (count: 1073741824)\n"},
      {"hook count", [](FileBuilder& b) { b.counts = {2, 3, 2, 4, 1, 2, 2, 2, 0x10000000}; },
       "Failed to read hooks (count: 268435456)\n"},
      {"function count", [](FileBuilder& b) { b.sections[1].declared_functions = 0x7FFFFFFF; },
       "Failed to read funcs (count: 2147483647)\n"},
      {"relocation count", [](FileBuilder& b) { b.sections[0].declared_relocs = 60; },
       "Failed to read relocs (count: 60)\n"},
      {"fixed address only", [](FileBuilder& b) { b.sections[1].flags = 1; },
       "Fixed address sections that aren't globally loaded aren't currently supported\n"},
      {"globally loaded only", [](FileBuilder& b) { b.sections[1].flags = 2; },
       "A globally loaded section must have a fixed address\n"},
      {"function offset alignment", [](FileBuilder& b) { b.sections[0].functions[1].first = 0x12; },
       "Function 1 in section 0 file offset is not a multiple of 4\n"},
      {"function size alignment", [](FileBuilder& b) { b.sections[0].functions[2].second = 6; },
       "Function 2 in section 0 size is not a multiple of 4\n"},
      {"function past its section",
       [](FileBuilder& b) {
         // Starts inside the 0x40-byte section but ends at 0x3C + 8 = 0x44.
         b.sections[1].functions[0] = {0x3C, 8};
       },
       "Function 0 in section 1 extends past the end of the section\n"},
      {"relocation past its section", [](FileBuilder& b) { b.sections[0].relocs[5][0] = 0x7E; },
       "Reloc 5 in section 0 lies outside the section\n"},
      {"local section key", [](FileBuilder& b) { b.sections[0].relocs[0][3] = 0x80000002; },
       "Reloc 0 in section 0 references local section 2, but only 2 exist\n"},
      {"base section key", [](FileBuilder& b) { b.sections[0].relocs[4][3] = 0x1000; },
       "Reloc 4 in section 0 has a target section vrom (00001000) that doesn't match any original section\n"},
      {"import relocation symbol", [](FileBuilder& b) { b.sections[0].relocs[2][2] = 2; },
       "Reloc 2 in section 0 references import 2, but only 2 imports exist\n"},
      {"event relocation symbol", [](FileBuilder& b) { b.sections[0].relocs[3][2] = 9; },
       "Reloc 3 in section 0 references event 9, but only 2 events exist\n"},
      {"dependency name",
       [](FileBuilder& b) {
         // Start plus size wraps to 4 in 32 bits, which would look in bounds; the sum has to be
         // checked without overflow.
         b.dependencies[1].span = {0xFFFFFFFC, 8};
       },
       "Dependency 1 has a name start of 4294967292 and size of 8, which extend beyond the string data's total size of "
       "{S}\n"},
      {"import name",
       [](FileBuilder& b) {
         b.imports[0].first.span = {0, 200};
       },
       "Import 0 has a name start of 0 and size of 200, which extend beyond the string data's total size of {S}\n"},
      {"import dependency", [](FileBuilder& b) { b.imports[1].second = 2; },
       "Import 1 belongs to dependency 2, but only 2 dependencies were specified\n"},
      {"dependency event name",
       [](FileBuilder& b) {
         // The span ends at 92, which would just fit the area of the unchanged file. Giving a span
         // drops the seven bytes of on_load, so the area shrinks to 84 and the span is outside it.
         b.dependency_events[2].first.span = {90, 2};
       },
       "Dependency event 2 has a name start of 90 and size of 2, which extend beyond the string data's total size of "
       "{S}\n"},
      {"export function", [](FileBuilder& b) { b.exports[1].first = 4; },
       "Export 1 has a function index of 4, but the symbol file only has 4 functions\n"},
      {"export name",
       [](FileBuilder& b) {
         b.exports[0].second.span = {100, 1};
       },
       "Export 0 has a name start of 100 and size of 1, which extend beyond the string data's total size of {S}\n"},
      {"exported twice",
       [](FileBuilder& b) {
         // Function 0 is already exported as "first". The message gives both names, the earlier
         // one first.
         b.exports.push_back({0, {"again"}});
         b.counts.reset();
       },
       "Function 0 is exported twice (first and again)\n"},
      {"callback event", [](FileBuilder& b) { b.callbacks[1].first = 2; },
       "Callback 1 is connected to dependency event 2, but only 2 dependency events were specified\n"},
      {"callback function", [](FileBuilder& b) { b.callbacks[0].second = 4; },
       "Callback 0 uses function 4, but only 4 functions were specified\n"},
      {"event name",
       [](FileBuilder& b) {
         // Here it is the size that makes the sum wrap, 2 + 0xFFFFFFFF being 1 in 32 bits.
         b.events[1].span = {2, 0xFFFFFFFF};
       },
       "Event 1 has a name start of 2 and size of 4294967295, which extend beyond the string data's total size of "
       "{S}\n"},
  };
  for (const Fault& fault : faults) {
    FileBuilder b = full_file();
    fault.change(b);
    const Loaded loaded = load(b.bytes());
    std::string message = fault.message;
    // The size is taken from the changed builder, because a name replaced by a span no longer adds
    // its text to the area.
    if (const size_t at = message.find("{S}"); at != std::string::npos)
      message.replace(at, 3, std::to_string(b.strings_size()));
    EXPECT_EQ(loaded.result, SymbolFileResult::bad_body) << fault.what;
    EXPECT_EQ(loaded.out, message) << fault.what;
    EXPECT_TRUE(is_empty(loaded.context)) << fault.what;
  }
}

TEST(SymbolFile, SectionFlagsFixedAndGlobalTogetherOrNeither) {
  // Bit 0 is the fixed address and bit 1 the global load. The values 1 and 2 set just one of them
  // and are refused in the fault table above.
  for (uint32_t flags : {0u, 3u}) {
    FileBuilder b = full_file();
    b.sections[1].flags = flags;
    const Loaded loaded = load(b.bytes());
    ASSERT_EQ(loaded.result, SymbolFileResult::ok) << flags;
    EXPECT_EQ(loaded.context.mod_sections[1].at_link_address, flags == 3);
    EXPECT_EQ(loaded.context.mod_sections[1].shared_load, flags == 3);
  }
}

TEST(SymbolFile, WordsAndSectionsMustLieInTheImage) {
  // The code section's bytes end at 0x180, its last function's words at 0x138.
  Loaded loaded = load(full_file().bytes(), std::vector<uint8_t>(0x17F, 0));
  // The section is checked as a whole, not only its functions: it ends at 0x100 + 0x80 = 384, one
  // byte past this image, while its functions all fit.
  EXPECT_EQ(loaded.result, SymbolFileResult::words_past_image);
  EXPECT_EQ(loaded.out, "Section 0 ends at 0x180, past the end of the 383-byte code image\n");
  EXPECT_TRUE(is_empty(loaded.context));
  FileBuilder b = full_file();
  b.sections[1].image_offset = 0x3FC;  // its function's word reaches one byte past a 0x3FF-byte image
  b.sections[1].size = 4;
  loaded = load(b.bytes(), std::vector<uint8_t>(0x3FF, 0));
  EXPECT_EQ(loaded.result, SymbolFileResult::words_past_image);
  EXPECT_TRUE(is_empty(loaded.context));
}

TEST(SymbolFile, DeclaredSizesAreCheckedAgainstTheImageBeforeTheyAreAllocated) {
  // A small file that declares a function of 256 MiB, in a section at its link address
  // (whose bytes are not checked as a whole) and in a placed section: refused without
  // its words ever being made (the process's peak memory does not grow by them).
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    // ru_maxrss is a high-water mark that does not fall when memory is freed. A process of its own
    // keeps the peaks of earlier tests from hiding growth here.
    const auto peak_kilobytes = [] {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
    };
    // With flags 3 the section's own extent is not checked against the image, so the function's
    // size has to be caught by itself. With flags 0 the section check applies too.
    for (const uint32_t flags : {3u, 0u}) {
      FileBuilder b = full_file();
      b.sections[1].flags = flags;
      b.sections[1].size = 0x10000000u;
      b.sections[1].functions = {{0x0, 0x10000000u}};
      const std::vector<uint8_t> file = b.bytes();
      const long before = peak_kilobytes();
      const Loaded loaded = load(file);
      EXPECT_EQ(loaded.result, SymbolFileResult::words_past_image) << flags;
      // The bound is 64 MiB in kilobytes, well above ordinary allocation noise and well below the
      // 256 MiB the words would take.
      EXPECT_LT(peak_kilobytes() - before, 64 * 1024) << flags;
      EXPECT_TRUE(is_empty(loaded.context)) << flags;
    }
  });
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
}

// Functions that overlap one another, 2,000 of them over one 32 KiB range of a 64 KiB
// image, would make 64 MiB of words from a 16 KiB file: the file is refused once the
// words together pass the image, before they are made.
TEST(SymbolFile, OverlappingFunctionsMakeNoMoreWordsThanTheImageHolds) {
  const platform::testing::ChildResult child = platform::testing::run_in_child([] {
    const auto peak_kilobytes = [] {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return usage.ru_maxrss;
    };
    FileBuilder b = full_file();
    b.sections[1].image_offset = 0x1000;
    b.sections[1].size = 0x8000;
    // Each function alone lies within both section and image, so only a running total over all
    // functions can refuse this file.
    b.sections[1].functions.assign(2000, {0x0, 0x8000});
    const std::vector<uint8_t> file = b.bytes();
    const std::vector<uint8_t> image(0x10000, 0);
    const long before = peak_kilobytes();
    const Loaded loaded = load(file, image);
    EXPECT_EQ(loaded.result, SymbolFileResult::bad_body);
    // The first section's three functions take 56 bytes. Function 3 brings the total to 32,824 and
    // function 4 to 65,592, which is the first value above 65,536. The result is bad_body, since
    // no single function runs past the image.
    EXPECT_EQ(loaded.out, "Function 4 brings the functions' words to more than the 65536-byte code image holds\n");
    EXPECT_LT(peak_kilobytes() - before, 16 * 1024);
    EXPECT_TRUE(is_empty(loaded.context));
    // One function over the section is no overlap: it is read.
    b.sections[1].functions.resize(1);
    EXPECT_EQ(load(b.bytes(), image).result, SymbolFileResult::ok);
  });
  EXPECT_EQ(child.exit_code, 0) << child.out << child.err;
}

TEST(SymbolFile, AnEmptyFunctionCopiesNoWords) {
  FileBuilder b = full_file();
  // Size zero is accepted: the function keeps its place as number 3 and simply has no words.
  b.sections[1].functions = {{0x0, 0x0}};
  const Loaded loaded = load(b.bytes(), std::vector<uint8_t>(0x300, 0));
  ASSERT_EQ(loaded.result, SymbolFileResult::ok) << loaded.out;
  EXPECT_TRUE(loaded.context.mod_functions[3].code_words.empty());
}

TEST(SymbolFile, TheLaterOfTwoEventsOfOneNameIsTheOneLookedUp) {
  FileBuilder b = full_file();
  // Both events stay in the list, so indices used by event relocations keep their meaning; only
  // the lookup by name settles on index 1.
  b.events = {{"same"}, {"same"}};
  const Loaded loaded = load(b.bytes());
  ASSERT_EQ(loaded.result, SymbolFileResult::ok);
  EXPECT_EQ(loaded.context.mod_events.size(), 2u);
  EXPECT_EQ(loaded.context.base_symbol_lookup.at("same").index, 1u);
}

TEST(SymbolFile, WrittenFilesReadBackToTheSameContext) {
  Loaded first = load(full_file().bytes());
  ASSERT_EQ(first.result, SymbolFileResult::ok);
  RecompilerContext& original = first.context;
  // The writer needs the function lists built here; without them it returns an empty file, as the
  // next test shows.
  OrvRecomp::testing::index_functions(original);
  // Relocation 4 points at base section 4, and the writer has to turn that index back into its ROM
  // address. The table therefore needs five entries, with 0x20000 in the last, or the key written
  // would not resolve to section 4 when read again.
  original.base_sections.resize(5);
  original.base_sections[4].image_offset = 0x20000;
  // Both flags are set together because the reader refuses one without the other. This also sends
  // a fixed section through the round trip beside a movable one.
  original.mod_sections[1].at_link_address = original.mod_sections[1].shared_load = true;
  const std::vector<uint8_t> written = serialize_symbol_file(original);
  ASSERT_FALSE(written.empty());
  // Reads against the same kImage as the first load. Code words come from the image, not from the
  // symbol file, so another image would make the words differ.
  const Loaded again = load(written);
  ASSERT_EQ(again.result, SymbolFileResult::ok) << again.out;
  const RecompilerContext& c = again.context;
  ASSERT_EQ(c.mod_sections.size(), original.mod_sections.size());
  for (size_t i = 0; i < c.mod_sections.size(); ++i) {
    const ModSection &a = c.mod_sections[i], &o = original.mod_sections[i];
    EXPECT_EQ(a.image_offset, o.image_offset);
    EXPECT_EQ(a.link_address, o.link_address);
    EXPECT_EQ(a.size, o.size);
    EXPECT_EQ(a.zero_fill_size, o.zero_fill_size);
    EXPECT_EQ(a.at_link_address, o.at_link_address);
    ASSERT_EQ(a.relocations.size(), o.relocations.size());
    for (size_t k = 0; k < a.relocations.size(); ++k) {
      EXPECT_EQ(a.relocations[k].address, o.relocations[k].address);
      EXPECT_EQ(a.relocations[k].kind, o.relocations[k].kind);
      EXPECT_EQ(a.relocations[k].target_section_id, o.relocations[k].target_section_id);
      EXPECT_EQ(a.relocations[k].target_offset, o.relocations[k].target_offset);
      EXPECT_EQ(a.relocations[k].symbol, o.relocations[k].symbol);
    }
  }
  ASSERT_EQ(c.mod_functions.size(), original.mod_functions.size());
  for (size_t i = 0; i < c.mod_functions.size(); ++i) {
    EXPECT_EQ(c.mod_functions[i].entry_address, original.mod_functions[i].entry_address);
    EXPECT_EQ(c.mod_functions[i].code_words, original.mod_functions[i].code_words);
    EXPECT_EQ(c.mod_functions[i].name, original.mod_functions[i].name);
  }
  EXPECT_EQ(c.dependency_ids, original.dependency_ids);
  EXPECT_EQ(c.imported_symbols.size(), original.imported_symbols.size());
  EXPECT_EQ(c.imported_symbols[1].name, "helper");
  EXPECT_EQ(c.attached_events.size(), original.attached_events.size());
  EXPECT_EQ(c.export_list, original.export_list);
  EXPECT_EQ(c.callback_list.size(), original.callback_list.size());
  EXPECT_EQ(c.mod_events.size(), 2u);
  // Replacement and hook flags come back with bit 0 only.
  EXPECT_EQ(c.replacement_list[0].flags, 1u);
  EXPECT_EQ(c.hook_list[0].flags, 1u);
  EXPECT_EQ(c.hook_list[0].base_section_offset, 0x20000u);
}

TEST(SymbolFile, TheWriterRefusesWhatItCannotWrite) {
  Loaded first = load(full_file().bytes());
  ASSERT_EQ(first.result, SymbolFileResult::ok);
  RecompilerContext context = std::move(first.context);
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(serialize_symbol_file(context).empty());  // no function lists
  EXPECT_NE(::testing::internal::GetCapturedStdout(), "");
  OrvRecomp::testing::index_functions(context);
  // Makes room for the highest base section index the context uses, 4, so that the altered
  // relocation is what the writer stops at.
  context.base_sections.resize(5);
  context.mod_sections[0].relocations[1].target_section_id = ABSOLUTE_SECTION;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(serialize_symbol_file(context).empty());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Internal error: reloc 1 in section 0 references an absolute symbol and should have been relocated "
            "already. Please report this issue.\n");
}

// Seeded mutations of whole files: each is read or refused, never half read. Under the
// sanitizers this is also the reader's fuzz run.
TEST(SymbolFile, MutatedFilesAreReadOrRefusedWhole) {
  // The corpus pairs the hand-built file, which has something in each table, with one the writer
  // makes from a compiled mod. Rounds alternate between them.
  std::vector<std::vector<uint8_t>> corpus = {full_file().bytes()};
  std::ifstream elf(VELT_TEST_MOD_ELF, std::ios::binary);
  std::string error;
  RecompilerContext compiled =
      OrvRecomp::testing::context_from_elf(std::vector<uint8_t>((std::istreambuf_iterator<char>(elf)), {}), "", error);
  corpus.push_back(serialize_symbol_file(compiled));
  ASSERT_FALSE(corpus.back().empty());
  // A fixed seed makes a failing round repeatable.
  std::mt19937 rng(33);
  int read = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> file = corpus[round % corpus.size()];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      // Needs a file that is not empty, since a remainder by zero is undefined; the check at the
      // end of the loop guarantees it.
      const size_t at = rng() % file.size();
      switch (rng() % 4) {
        case 0:
          file[at] = static_cast<uint8_t>(rng());
          break;
        case 1:
          file[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
          break;
        case 2:
          // Cuts the file at the chosen place; a position of 0 leaves nothing.
          file.resize(at);
          break;
        default:
          // Overwrites an aligned word with a value from 0xFFFFFFF0 to 0xFFFFFFFF, where adding a
          // small number wraps in 32 bits. Rounding the position down keeps the four bytes inside
          // the file whenever this test passes.
          if (at + 4 <= file.size()) {
            const uint32_t big = 0xFFFFFFF0u + rng() % 16;
            std::memcpy(&file[at & ~size_t{3}], &big, 4);
          }
          break;
      }
      if (file.empty())
        break;
    }
    RecompilerContext context;
    ::testing::internal::CaptureStdout();
    // Both kinds of file are read against the compiled mod's image. Messages are captured and
    // dropped, because only the outcome matters here.
    const SymbolFileResult result = load_symbol_file(file, compiled.code_image, kOriginalSections, context);
    ::testing::internal::GetCapturedStdout();
    if (result == SymbolFileResult::ok) {
      ++read;
      // An accepted file may differ from the original, but the words it yields must still come
      // from inside the image.
      for (const ModFunction& f : context.mod_functions)
        EXPECT_LE(f.image_offset + 4 * f.code_words.size(), compiled.code_image.size());
    } else {
      ++refused;
      EXPECT_TRUE(is_empty(context));
    }
  }
  // Both outcomes have to occur, or one of the branches above would have checked nothing.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

}  // namespace
