#include "frontend/menu_overlay.h"

#include <atomic>
#include <memory>

#include "vyre/gui/imgui_overlay.h"
#include "vyre/render/renderer_hooks.h"

namespace frontend {
namespace {

std::atomic<bool> presenting{false};
// The frame and font the main thread publishes and the present thread draws, and the
// pass it draws them with: made once and never destroyed, since the present thread draws
// while the process exits.
std::mutex frame_mutex;
Vyre::OverlayFrame& frame = *new Vyre::OverlayFrame;
Vyre::OverlayImage& font = *new Vyre::OverlayImage;
bool font_published = false;
bool font_pending = false;
std::unique_ptr<Vyre::OverlayPass>& pass = *new std::unique_ptr<Vyre::OverlayPass>;

void device_created(Vyre::RenderInterface* render_interface, Vyre::RenderDevice* device) {
  {
    std::lock_guard lock(frame_mutex);
    pass = std::make_unique<Vyre::OverlayPass>(device, render_interface->getCapabilities().shaderFormat);
    frame = {};
    font_published = false;
  }
  std::lock_guard lock(window_presenter_mutex());
  presenting.store(true);
}

void present_draw(Vyre::RenderCommandList* list, const Vyre::RenderFramebuffer* framebuffer) {
  std::lock_guard lock(frame_mutex);
  if (pass == nullptr)
    return;
  if (font_pending) {
    pass->setImage(font);
    font_pending = false;
  }
  pass->draw(*list, *framebuffer, frame);
}

void teardown() {
  presenting.store(false);
  std::lock_guard lock(frame_mutex);
  pass.reset();
}

}  // namespace

void install_menu_overlay() { Vyre::setRendererHooks(device_created, present_draw, teardown); }

bool renderer_presents() { return presenting.load(); }

std::mutex& window_presenter_mutex() {
  static std::mutex mutex;
  return mutex;
}

void publish_menu_frame(const ImDrawData* data) {
  Vyre::OverlayFrame next = Vyre::overlayFrameOf(data);
  std::lock_guard lock(frame_mutex);
  if (!font_published) {
    font = Vyre::overlayFontImage();
    font_published = font.width != 0;
    font_pending = font_published;
  }
  frame = std::move(next);
  Vyre::requestRedraw();
}

}  // namespace frontend
