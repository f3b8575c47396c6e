// Writes the C text of the test suites at build time: the instruction cases, the random
// programs whose C is compiled in, and the mod compiled by the cross compiler. The text
// is then compiled into the tests, which run it beside the live code and the reference
// interpreter. Usage: orv_c_fixture <mod.elf> <output.c>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OrvRecomp/recompiler.h"
#include "OrvRecomp/testing/guest_cases.h"
#include "OrvRecomp/testing/mod_image.h"

namespace {

using namespace OrvRecomp;

bool write_context(const RecompilerContext& context, std::ostream& body, std::ostream& declarations,
                   std::vector<std::string>& names) {
  StaticFunctionLists static_lists(context.mod_sections.size());
  for (const ImportedSymbol& symbol : context.imported_symbols)
    declarations << "void " << symbol.name << "(uint8_t* rdram, recomp_context* ctx);\n";
  for (size_t i = 0; i < context.mod_functions.size(); ++i) {
    const std::string& name = context.mod_functions[i].name;
    declarations << "RECOMP_FUNC void " << name << "(uint8_t* rdram, recomp_context* ctx);\n";
    if (!translate_function_text(context, i, body, static_lists, true)) {
      std::fprintf(stderr, "orv_c_fixture: %s did not translate\n", name.c_str());
      return false;
    }
    names.push_back(name);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: orv_c_fixture <mod.elf> <output.c>\n");
    return 2;
  }
  disable_decoder_pseudos();
  std::ifstream elf_file(argv[1], std::ios::binary);
  const std::vector<uint8_t> elf((std::istreambuf_iterator<char>(elf_file)), std::istreambuf_iterator<char>());
  std::string error;
  const RecompilerContext elf_context = testing::context_from_elf(elf, "elf_", error);
  if (!error.empty()) {
    std::fprintf(stderr, "orv_c_fixture: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ostringstream body, declarations;
  std::vector<std::string> names;
  if (!write_context(testing::instruction_cases().context, body, declarations, names) ||
      !write_context(testing::random_cases(0, testing::kCompiledRandomSeeds).context, body, declarations, names) ||
      !write_context(elf_context, body, declarations, names))
    return 1;

  std::ofstream out(argv[2]);
  out << "/* Written by orv_c_fixture from the test suites; not edited by hand. */\n#include \"c_harness.h\"\n\n"
      << declarations.str() << "\n"
      << body.str() << "\nconst struct orv_c_function orv_c_functions[] = {\n";
  for (const std::string& name : names)
    out << "    {\"" << name << "\", " << name << "},\n";
  out << "};\nconst unsigned orv_c_function_count = " << names.size() << ";\n";
  return out ? 0 : 1;
}
