#pragma once

// The declaration of a guest function whose registered entry is not a typed function's:
// one instance of a template body for each address, or a stub that forwards the caller's
// registers as they are. Its name is a string and it has no typed call; like the other
// declarations (recomp/guest_declaration.h) it is a row of the symbol table:
//
//   GUEST_ENTRY(kMainSection, 0x8006F890, "spawn_effect_00", &spawn_effect_entry<0x8006F890>, 0x60)

#include "recomp/guest_declaration.h"

#define GUEST_ENTRY(section, address, name, entry, size)                                                               \
  static const ::guest::FunctionDeclaration GUEST_CONCAT_(guest_function_, __COUNTER__){section, address, name, entry, \
                                                                                        size};
