// Prints how far the assembled section table is from the game's whole image, family
// by family; exits 1 when the table is wrong (faulty rows, duplicate or misplaced
// declarations).

#include <cstdio>

#include "guest/section_check.h"

int main() {
  const guest::SectionTable table = guest::assemble_section_table();
  const guest::SectionCheck check = guest::check_section_table(table);
  for (const std::string& line : check.report)
    std::printf("section table: %s\n", line.c_str());
  for (const std::string& error : check.errors)
    std::fprintf(stderr, "section table error: %s\n", error.c_str());
  if (check.complete)
    std::printf("section table: complete\n");
  return check.errors.empty() ? 0 : 1;
}
