#pragma once

// The test cartridge served as the runtime's cartridge transfers serve the game's: the
// code sections a transfer covers become callable at the addresses it copies them to,
// before their bytes are copied.

#include "calls/vivezuzor.h"
#include "recomp/overlays.h"
#include "recomp/sdk_records.h"
#include "system_library_testing/test_cartridge.h"

namespace game::testing {

inline void serve_cartridge_with_overlays(uint8_t* rdram, recomp_context* ctx) {
  const recomp::PiRequest request(rdram, static_cast<uint32_t>(ctx->r5));
  recomp::overlays::load_overlays(request.device_address(), static_cast<int32_t>(request.ram_address()),
                                  request.size());
  serve_test_cartridge(rdram, ctx);
}

// An empty test cartridge whose transfers load the overlays they cover.
inline void install_overlay_cartridge(guest::Rdram rdram) {
  install_test_cartridge(rdram);
  recomp::overlays::replace_function(call::osStartPiDma_recomp.address, serve_cartridge_with_overlays);
}

}  // namespace game::testing
