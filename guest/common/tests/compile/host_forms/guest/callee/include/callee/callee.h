#pragma once

// A guest library of the test of the marked headers (host_forms/caller.cpp): one guest
// function, declared here as every guest function is, in its owner's public header.

#include "recomp/guest_declaration.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr guest::SectionNumber kCalleeSection{0};

int32_t callee_add(guest::Rdram rdram, int32_t a, int32_t b);

}  // namespace game
