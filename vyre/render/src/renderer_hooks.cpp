/*
 * Holds process-wide hook pointers and a redraw flag, each in its own atomic, so that one thread
 * can set them while another reads; a hook is null until one is installed.
 */
#include "vyre/render/renderer_hooks.h"

#include <atomic>

#include "vyre/shaders/shader_blobs.h"

namespace Vyre {

namespace {

std::atomic<DeviceCreatedHook> deviceCreated{nullptr};
std::atomic<PresentDrawHook> presentDraw{nullptr};
std::atomic<TeardownHook> teardown{nullptr};
std::atomic<bool> redrawRequested{false};

}  // namespace

void setRendererHooks(DeviceCreatedHook onDeviceCreated, PresentDrawHook onPresentDraw, TeardownHook onTeardown) {
  deviceCreated.store(onDeviceCreated);
  presentDraw.store(onPresentDraw);
  teardown.store(onTeardown);
}

DeviceCreatedHook deviceCreatedHook() { return deviceCreated.load(); }
PresentDrawHook presentDrawHook() { return presentDraw.load(); }
TeardownHook teardownHook() { return teardown.load(); }

void requestRedraw() { redrawRequested.store(true); }

// Reading and clearing are one step: several requests before a take merge into one, and a request
// that arrives later is kept for the next take.
bool takeRedrawRequest() { return redrawRequested.exchange(false); }

bool loadShaderCompilerLibraries() { return shaderBlobsPresent(); }

}  // namespace Vyre
