/*
 * Turns one finished ImGui frame, and the font atlas, into plain overlay data that owns its
 * storage. The draw lists are joined into one vertex array and one index array, and each command's
 * offsets are shifted to match. The result holds no pointers into ImGui.
 */
#include "vyre/gui/imgui_overlay.h"

#include <imgui.h>

#include <cstring>

namespace Vyre {

// Vertices are copied below with one memcpy per list, so size and field offsets must agree.
static_assert(sizeof(ImDrawVert) == sizeof(OverlayVertex), "the overlay takes ImGui's vertices as they are");
static_assert(offsetof(ImDrawVert, uv) == offsetof(OverlayVertex, uv));
static_assert(offsetof(ImDrawVert, col) == offsetof(OverlayVertex, colour));
static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t));

OverlayFrame overlayFrameOf(const ImDrawData* data) {
  OverlayFrame frame;
  if (data == nullptr || !data->Valid) {
    return frame;
  }
  frame.displayPos[0] = data->DisplayPos.x;
  frame.displayPos[1] = data->DisplayPos.y;
  frame.displaySize[0] = data->DisplaySize.x;
  frame.displaySize[1] = data->DisplaySize.y;
  for (int l = 0; l < data->CmdListsCount; l++) {
    const ImDrawList* drawList = data->CmdLists[l];
    // Both bases are read before this list is appended. After a list of 100 vertices and 150
    // indices, a command with IdxOffset 6 and VtxOffset 0 gets index offset 156 and vertex offset
    // 100.
    const uint32_t vertexBase = static_cast<uint32_t>(frame.vertices.size());
    const uint32_t indexBase = static_cast<uint32_t>(frame.indices.size());
    frame.vertices.resize(vertexBase + static_cast<size_t>(drawList->VtxBuffer.Size));
    std::memcpy(frame.vertices.data() + vertexBase, drawList->VtxBuffer.Data,
                static_cast<size_t>(drawList->VtxBuffer.Size) * sizeof(ImDrawVert));
    frame.indices.insert(frame.indices.end(), drawList->IdxBuffer.Data,
                         drawList->IdxBuffer.Data + drawList->IdxBuffer.Size);
    for (const ImDrawCmd& command : drawList->CmdBuffer) {
      if (command.UserCallback != nullptr) {
        continue;
      }
      frame.commands.push_back({{command.ClipRect.x, command.ClipRect.y, command.ClipRect.z, command.ClipRect.w},
                                indexBase + command.IdxOffset,
                                command.ElemCount,
                                vertexBase + command.VtxOffset});
    }
  }
  return frame;
}

OverlayImage overlayFontImage() {
  OverlayImage image;
  if (ImGui::GetCurrentContext() == nullptr) {
    return image;
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (pixels != nullptr && width > 0 && height > 0) {
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    // The pixels belong to the atlas, so they are copied, four bytes each.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  }
  return image;
}

}  // namespace Vyre
