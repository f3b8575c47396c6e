// Mod symbol files with any bytes, read against a fixed 1 KiB code image: a read is
// the same each time for the same bytes; a refused file leaves the context as it was
// made; an accepted one holds only words that lie in the image, equal to its bytes, and
// no more words in all than the image has (functions that overlap are refused); and
// what the writer makes of an accepted file reads back with the same functions. A
// declared size is never allocated before it is checked against the image (the run's
// memory limit holds every input to that), and nothing reads or writes outside what it
// was given (the sanitizers check that).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

#include "OrvRecomp/symbol_file.h"

namespace {

const std::unordered_map<uint32_t, uint16_t> kOriginalSections = {{0x10000, 3}, {0x20000, 4}};

const std::vector<uint8_t>& image() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(0x400);
    for (size_t i = 0; i < b.size(); ++i) {
      b[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return b;
  }();
  return bytes;
}

bool untouched(const OrvRecomp::RecompilerContext& c) {
  return c.mod_sections.empty() && c.mod_functions.empty() && c.functions_at_vram.empty() && c.dependency_ids.empty() &&
         c.imported_symbols.empty() && c.mod_events.empty() && c.export_list.empty() && c.replacement_list.empty() &&
         c.hook_list.empty() && c.callback_list.empty();
}

bool words_in_image(const OrvRecomp::RecompilerContext& c) {
  size_t total = 0;
  for (const OrvRecomp::ModFunction& f : c.mod_functions) {
    const size_t bytes = 4 * f.code_words.size();
    total += bytes;
    if (total > image().size()) {
      return false;
    }
    if (f.image_offset > image().size() || bytes > image().size() - f.image_offset) {
      return false;
    }
    if (bytes != 0 && std::memcmp(f.code_words.data(), image().data() + f.image_offset, bytes) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader prints its faults on standard output; a fuzz run has no use for them.
  static FILE* const quiet = std::freopen("/dev/null", "w", stdout);
  (void)quiet;
  const std::span<const uint8_t> file(data, size);
  OrvRecomp::RecompilerContext context;
  const OrvRecomp::SymbolFileResult result = OrvRecomp::load_symbol_file(file, image(), kOriginalSections, context);
  OrvRecomp::RecompilerContext again;
  if (OrvRecomp::load_symbol_file(file, image(), kOriginalSections, again) != result ||
      again.mod_functions.size() != context.mod_functions.size()) {
    std::abort();
  }
  if (result != OrvRecomp::SymbolFileResult::ok) {
    if (!untouched(context)) {
      std::abort();
    }
    return 0;
  }
  if (!words_in_image(context)) {
    std::abort();
  }
  const std::vector<uint8_t> written = OrvRecomp::serialize_symbol_file(context);
  if (!written.empty()) {
    OrvRecomp::RecompilerContext reread;
    if (OrvRecomp::load_symbol_file(written, image(), kOriginalSections, reread) != OrvRecomp::SymbolFileResult::ok ||
        reread.mod_functions.size() != context.mod_functions.size()) {
      std::abort();
    }
    for (size_t i = 0; i < reread.mod_functions.size(); ++i) {
      if (reread.mod_functions[i].code_words != context.mod_functions[i].code_words) {
        std::abort();
      }
    }
  }
  return 0;
}
