#pragma once

// The functions of a menu overlay that only its loaded records name (a page record's
// init, a window descriptor's draw function): each is bound, for as long as the overlay
// stays loaded, at the address its record names, once that address is checked to lie
// in the overlay's code and to be no other function's.

#include <cstdint>
#include <span>
#include <string>

#include "recomp/guest_memory.h"
#include "recomp/overlays.h"

namespace game {

struct RecordFunction {
  guest::addr_t address;  // what the record names
  recomp_func_t* function;
  const char* name;
  std::string record;  // the record and its field, for the warning: "page 0 names its init function"
};

// The records' functions bound in the overlay of the given section; a refused one is
// reported on standard error as "[WARN] The <menu> <record> at <address>, <reason>: <name>
// is not bound". A function that is already the one at its address counts as bound.
// Nothing is bound, and 0 returned, while the overlay is not loaded.
int32_t bind_record_functions(int32_t section, const char* menu, std::span<const RecordFunction> functions);

}  // namespace game
