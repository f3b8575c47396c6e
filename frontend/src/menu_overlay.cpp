#include "frontend/menu_overlay.h"

#include <imgui.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "vyre/render/overlay_pass.h"
#include "vyre/render/renderer_hooks.h"

namespace frontend {
namespace {

static_assert(sizeof(ImDrawVert) == sizeof(Vyre::OverlayVertex), "the overlay takes ImGui's vertices as they are");
static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t));

std::atomic<bool> presenting{false};
// The frame and font the main thread publishes and the present thread draws.
std::mutex frame_mutex;
Vyre::OverlayFrame frame;
Vyre::OverlayImage font;
bool font_published = false;
bool font_pending = false;
std::unique_ptr<Vyre::OverlayPass> pass;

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
  Vyre::OverlayFrame next;
  if (data != nullptr && data->Valid) {
    next.displayPos[0] = data->DisplayPos.x;
    next.displayPos[1] = data->DisplayPos.y;
    next.displaySize[0] = data->DisplaySize.x;
    next.displaySize[1] = data->DisplaySize.y;
    for (int l = 0; l < data->CmdListsCount; l++) {
      const ImDrawList* drawList = data->CmdLists[l];
      const uint32_t vertexBase = static_cast<uint32_t>(next.vertices.size());
      const uint32_t indexBase = static_cast<uint32_t>(next.indices.size());
      next.vertices.resize(vertexBase + static_cast<size_t>(drawList->VtxBuffer.Size));
      std::memcpy(next.vertices.data() + vertexBase, drawList->VtxBuffer.Data,
                  static_cast<size_t>(drawList->VtxBuffer.Size) * sizeof(ImDrawVert));
      next.indices.insert(next.indices.end(), drawList->IdxBuffer.Data,
                          drawList->IdxBuffer.Data + drawList->IdxBuffer.Size);
      for (const ImDrawCmd& command : drawList->CmdBuffer) {
        if (command.UserCallback != nullptr)
          continue;
        next.commands.push_back({{command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w},
                                 indexBase + command.IdxOffset,
                                 command.ElemCount,
                                 vertexBase + command.VtxOffset});
      }
    }
  }
  std::lock_guard lock(frame_mutex);
  if (!font_published && ImGui::GetCurrentContext() != nullptr) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (pixels != nullptr && width > 0 && height > 0) {
      font.width = static_cast<uint32_t>(width);
      font.height = static_cast<uint32_t>(height);
      font.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
      font_published = true;
      font_pending = true;
    }
  }
  frame = std::move(next);
  Vyre::requestRedraw();
}

}  // namespace frontend
