// The registered digest of the program built for the synthetic cartridge. It takes
// the place of the configured digest: the runtime library's definition is an archive
// member that a program defining the function never pulls in.

#include "recomp/rom.h"
#include "synthetic_cartridge_digest.h"

namespace recomp {

uint64_t configured_rom_digest() { return VELT_SYNTHETIC_ROM_DIGEST; }

}  // namespace recomp
