#pragma once

// The test library's stand-in for the script interpreter's registration of a native,
// which the toolkit does not reach: a guest function without a prototype of its own,
// registered (and so marked from there on) as a script native is.

#include "recomp/guest_declaration.h"

#define GUEST_SCRIPT_NATIVE(section, address, native) GUEST_FUNCTION(section, address, native)
