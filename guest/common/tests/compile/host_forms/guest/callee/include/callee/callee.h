#pragma once

// A guest library of the test of the marked headers (host_forms/caller.cpp): a guest
// function and a native, declared here as every guest function is, in its owner's public
// header.

#include "recomp/guest_declaration.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr guest::SectionNumber kCalleeSection{0};

int32_t callee_add(guest::Rdram rdram, int32_t a, int32_t b);

}  // namespace game

// A native service, declared outside the game's namespace as the runtime declares its
// natives, whose body the one place of guest code that may (the stand-in
// system_library/sdk.h) calls by its host form.
int32_t os_return_one_recomp(guest::Rdram rdram, guest::VarArgs arguments);
