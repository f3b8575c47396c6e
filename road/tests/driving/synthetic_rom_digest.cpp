// The registered digest of the program built for the road cartridge. It takes the place
// of the configured digest: the runtime library's definition is an archive member that a
// program defining the function never pulls in. The cartridge's graphics microcode is a
// stand-in of its own, made known to the renderer before anything draws.

#include "recomp/rom.h"
#include "synthetic_cartridge_digest.h"
#include "vyre/hle/microcode_registry.h"

namespace recomp {

uint64_t configured_rom_digest() { return VELT_SYNTHETIC_ROM_DIGEST; }

}  // namespace recomp

namespace {

// Before main: the renderer reads its microcode database only once the game draws.
const bool stand_in_microcode_known = [] {
  Vyre::addGameMicrocodeDigests(VELT_SYNTHETIC_MICROCODE_TEXT, VELT_SYNTHETIC_MICROCODE_DATA);
  return true;
}();

}  // namespace
