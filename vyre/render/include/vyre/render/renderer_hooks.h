#pragma once

// The renderer's three process-wide hooks, through which a program draws into the
// frames the renderer presents (the front end's menu bar): one call once the device
// exists, one per presented frame with its command list and framebuffer (after the
// picture, before presenting), and one at teardown after the render threads ended.
// And the check, made before anything else at set-up, that the renderer's shader
// programs are in the program.

#include "vyre/gpu/render_interface.h"

namespace Vyre {

using DeviceCreatedHook = void (*)(RenderInterface* renderInterface, RenderDevice* device);
using PresentDrawHook = void (*)(RenderCommandList* commandList, const RenderFramebuffer* framebuffer);
using TeardownHook = void (*)();

void setRendererHooks(DeviceCreatedHook deviceCreated, PresentDrawHook presentDraw, TeardownHook teardown);
DeviceCreatedHook deviceCreatedHook();
PresentDrawHook presentDrawHook();
TeardownHook teardownHook();

// What the frame hook draws changed (or the window did): the next screen update
// presents even when the guest's picture is the same. Any thread may ask.
void requestRedraw();
// Answers whether a redraw was asked for since the last call, and clears the request.
bool takeRedrawRequest();

// There are no shader-compiler libraries to load on this platform: set-up instead
// requires every embedded shader program.
bool loadShaderCompilerLibraries();

}  // namespace Vyre
