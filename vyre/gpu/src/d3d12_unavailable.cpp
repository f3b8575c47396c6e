/*
 * Prints a message to stderr and returns a null interface on platforms without Direct3D 12.
 */
#include <cstdio>

#include "vyre/gpu/render_interface.h"

namespace Vyre {

std::unique_ptr<RenderInterface> CreateD3D12Interface() {
  std::fprintf(stderr, "Direct3D 12 is not available on this platform.\n");
  return nullptr;
}

}  // namespace Vyre
