/*
 * Puts the configured ROM digest behind a call, so callers need not name the macro-style constant.
 */
#include "recomp/rom.h"

namespace recomp {

uint64_t configured_rom_digest() { return VELT_ROM_DIGEST_VALUE; }

}  // namespace recomp
