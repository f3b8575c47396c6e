#pragma once

// Dear ImGui's finished frames as overlay frames: its vertices, indices and commands as
// they are (the overlay's vertex is ImGui's), and its font atlas as the overlay's image.

#include "vyre/gui/overlay_pass.h"

struct ImDrawData;

namespace Vyre {

// The frame's draw lists joined into one frame; empty for none or for unfinished data.
// Commands with a user callback are left out.
OverlayFrame overlayFrameOf(const ImDrawData* data);
// The current context's font atlas in 8-bit RGBA (built when it is not yet); empty
// without a current context.
OverlayImage overlayFontImage();

}  // namespace Vyre
