#pragma once

// The inspector's host: the renderer's developer overlay of Dear ImGui windows drawn
// over the game picture. It owns the Dear ImGui context with its SDL platform back end
// and its renderer, which draws the finished frames through the GPU interface into the
// swap-chain image after the picture. It brackets each inspector frame (for Dear ImGui
// and for the debug-draw kit), passes window input to Dear ImGui and records the GUI
// into the present thread's command list.
//
// Every caller holds the present ring's inspector mutex around these calls; the frame
// (newFrame to endFrame) and draw also exclude each other through frameMutex. While it
// uses its context it holds the process's Dear ImGui lock (platform/gui.h), so the
// front end's own windows can build their frames on the main thread meanwhile.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "vyre/gpu/render_interface.h"
#include "vyre/gui/overlay_pass.h"
#include "vyre/hle/render_configuration.h"

struct ImGuiContext;

namespace Vyre {

// The Vulkan objects of the inspector: a render pass over one colour attachment of the
// swap chain's format, loaded and stored, and a descriptor pool with room for one set,
// the font texture's. Destroyed render pass first, then the pool.
struct InspectorVulkanObjects;
void destroyInspectorVulkanObjects(InspectorVulkanObjects* objects);
struct InspectorVulkanObjectsDeleter {
  void operator()(InspectorVulkanObjects* objects) const { destroyInspectorVulkanObjects(objects); }
};

// The path Dear ImGui's IniFilename points at; it lives for the process (it outlives every
// inspector) and keeps the last path set.
extern std::string& inspectorIniPath;

class Inspector {
 public:
  // `sdlWindow` is the application window's SDL window, or null (then no platform back
  // end feeds Dear ImGui and no event is taken). Only Vulkan has a renderer back end.
  Inspector(RenderDevice* device, RenderSwapChain* swapChain, GraphicsAPI graphicsAPI, SDL_Window* sdlWindow);
  ~Inspector();
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // The layout file Dear ImGui reads at the first frame and writes as the layout changes.
  void setIniFilename(const std::filesystem::path& path);

  // One inspector frame: the windows are built between the two, on one thread.
  void newFrame();
  void endFrame();
  // Records the latest finished frame into `list`, whose framebuffer (the swap-chain
  // image's, holding the picture) is bound; nothing before the first endFrame.
  void draw(RenderCommandList& list, const RenderFramebuffer& framebuffer);

  // True when the inspector takes the event: the application then drops it. Events of
  // another window than the inspector's are never its.
  bool processSdlEvent(const SDL_Event& event);

  ImGuiContext* context() const { return imguiContext; }
  InspectorVulkanObjects* vulkan() const { return vulkanObjects.get(); }

  RenderDevice* device;
  RenderSwapChain* swapChain;
  GraphicsAPI graphicsAPI;
  SDL_Window* sdlWindow;

 private:
  std::unique_ptr<InspectorVulkanObjects, InspectorVulkanObjectsDeleter> vulkanObjects;
  std::mutex frameMutex;
  ImGuiContext* imguiContext = nullptr;
  // The renderer back end; none for an API without one.
  std::unique_ptr<OverlayPass> renderer;
  // The draw data of the latest endFrame, drawn into every presented image until the
  // next one.
  OverlayFrame finishedFrame;
  bool frameFinished = false;
};

}  // namespace Vyre
