#include "vyre/gui/inspector.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/gui.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"
#include "vyre/gui/debug_draw.h"
#include "vyre/gui/imgui_overlay.h"
#include "vyre/gui/inspector_vulkan_objects.h"

namespace Vyre {

// Made once and never destroyed: Dear ImGui writes the layout to it from the Gfx Thread
// while the process may exit.
std::string& inspectorIniPath = *new std::string;

namespace {

constexpr uint32_t kSdlKeyDown = 0x300;
constexpr uint32_t kSdlKeyUp = 0x301;
constexpr uint32_t kSdlMouseMotion = 0x400;
constexpr uint32_t kSdlMouseWheel = 0x403;

// The swap chain's image format: its surface's, else its first image's.
VkFormat swapChainFormat(RenderSwapChain* swapChain) {
  if (auto* window = dynamic_cast<VulkanSwapChain*>(swapChain); window != nullptr && window->surfaceFormat.format != 0) {
    return window->surfaceFormat.format;
  }
  if (swapChain != nullptr && swapChain->getTextureCount() > 0) {
    if (auto* texture = dynamic_cast<VulkanTexture*>(swapChain->getTexture(0)); texture != nullptr) {
      return texture->format;
    }
  }
  return VK_FORMAT_B8G8R8A8_UNORM;
}

InspectorVulkanObjects* createVulkanObjects(VulkanDevice& device, RenderSwapChain* swapChain) {
  auto* objects = new InspectorVulkanObjects;
  objects->device = device.device;
  const VkFormat format = swapChainFormat(swapChain);
  objects->renderPass = device.createCompatibleRenderPass(&format, 1, VK_FORMAT_UNDEFINED, VK_SAMPLE_COUNT_1_BIT);
  objects->descriptorPool = device.createDescriptorPoolFromSizes({{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1}});
  return objects;
}

}  // namespace

void destroyInspectorVulkanObjects(InspectorVulkanObjects* objects) {
  if (objects == nullptr) {
    return;
  }
  if (objects->renderPass != VK_NULL_HANDLE) {
    vkDestroyRenderPass(objects->device, objects->renderPass, nullptr);
  }
  if (objects->descriptorPool != VK_NULL_HANDLE) {
    vkDestroyDescriptorPool(objects->device, objects->descriptorPool, nullptr);
  }
  delete objects;
}

Inspector::Inspector(RenderDevice* renderDevice, RenderSwapChain* renderSwapChain, GraphicsAPI api,
                     SDL_Window* window)
    : device(renderDevice), swapChain(renderSwapChain), graphicsAPI(api), sdlWindow(window) {
  std::lock_guard imguiLock(platform::gui::imgui_context_mutex());
  IMGUI_CHECKVERSION();
  imguiContext = ImGui::CreateContext();
  ImGui::SetCurrentContext(imguiContext);
  ImGui::StyleColorsDark();
  if (sdlWindow != nullptr) {
    ImGui_ImplSDL2_InitForVulkan(sdlWindow);
  }
  // The font atlas is built here (every frame needs it) and uploaded once, by the first
  // draw.
  const OverlayImage font = overlayFontImage();
  if (graphicsAPI == GraphicsAPI::Vulkan) {
    if (auto* vulkanDevice = dynamic_cast<VulkanDevice*>(device); vulkanDevice != nullptr) {
      vulkanObjects.reset(createVulkanObjects(*vulkanDevice, swapChain));
      renderer = std::make_unique<OverlayPass>(device, RenderShaderEncoding::SPIRV);
      renderer->setImage(font);
    }
  }
}

Inspector::~Inspector() {
  std::lock_guard imguiLock(platform::gui::imgui_context_mutex());
  ImGui::SetCurrentContext(imguiContext);
  // The present thread records the inspector only under the present ring's mutex, which
  // the caller holds, and waits for that list before it lets the mutex go: nothing drawn
  // with the renderer is still in flight.
  renderer.reset();
  vulkanObjects.reset();
  if (sdlWindow != nullptr) {
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(imguiContext);
  ImGui::SetCurrentContext(nullptr);
}

void Inspector::setIniFilename(const std::filesystem::path& path) {
  std::lock_guard imguiLock(platform::gui::imgui_context_mutex());
  const std::u8string text = path.u8string();
  inspectorIniPath.assign(text.begin(), text.end());
  ImGui::SetCurrentContext(imguiContext);
  ImGui::GetIO().IniFilename = inspectorIniPath.c_str();
}

void Inspector::newFrame() {
  frameMutex.lock();
  platform::gui::imgui_context_mutex().lock();
  ImGui::SetCurrentContext(imguiContext);
  ImGuiIO& io = ImGui::GetIO();
  if (sdlWindow != nullptr) {
    ImGui_ImplSDL2_NewFrame();
  } else if (swapChain != nullptr) {
    // Without a platform back end the frame covers the swap chain's images.
    io.DisplaySize = ImVec2(static_cast<float>(swapChain->getWidth()), static_cast<float>(swapChain->getHeight()));
  }
  if (io.DeltaTime <= 0.0f) {
    io.DeltaTime = 1.0f / 60.0f;
  }
  ImGui::NewFrame();
  currentDebugDrawContext->startFrame();
}

void Inspector::endFrame() {
  std::unique_lock imguiLock(platform::gui::imgui_context_mutex(), std::adopt_lock);
  std::unique_lock frameLock(frameMutex, std::adopt_lock);
  ImGui::Render();
  currentDebugDrawContext->finishFrame();
  finishedFrame = overlayFrameOf(ImGui::GetDrawData());
  frameFinished = true;
}

void Inspector::draw(RenderCommandList& list, const RenderFramebuffer& framebuffer) {
  std::lock_guard frameLock(frameMutex);
  if (!frameFinished || renderer == nullptr) {
    return;
  }
  renderer->draw(list, framebuffer, finishedFrame);
}

bool Inspector::processSdlEvent(const SDL_Event& event) {
  if (sdlWindow == nullptr) {
    return false;
  }
  // The SDL event filter sees the events of every window: those of the program's other
  // windows are not the inspector's, whatever it wants.
  const uint32_t windowId = platform::gui::event_window_id(event);
  if (windowId != 0 && windowId != SDL_GetWindowID(sdlWindow)) {
    return false;
  }
  std::lock_guard imguiLock(platform::gui::imgui_context_mutex());
  ImGui::SetCurrentContext(imguiContext);
  if (!ImGui_ImplSDL2_ProcessEvent(&event)) {
    return false;
  }
  const ImGuiIO& io = ImGui::GetIO();
  if (event.type == kSdlKeyDown || event.type == kSdlKeyUp) {
    return io.WantCaptureKeyboard;
  }
  if (event.type >= kSdlMouseMotion && event.type <= kSdlMouseWheel) {
    return io.WantCaptureMouse;
  }
  return false;
}

}  // namespace Vyre
