#pragma once

// The test library's stand-in for the script interpreter's header, at that header's path
// (the generator lets the registration macros be defined only in their own files): its
// registration of a native, which the toolkit does not reach. A native is a guest
// function without a prototype of its own, registered (and so marked from there on) as
// any guest function is.

#include <cstdint>

#include "recomp/guest_declaration.h"

namespace game {

// A script instance as the natives take it (here by its guest address alone), and the
// natives' one signature.
using ScriptInstance = guest::addr_t;
using ScriptNative = int32_t (*)(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game

#define GUEST_SCRIPT_NATIVE(section, address, native) GUEST_FUNCTION(section, address, native)
