#pragma once

#include <set>
#include <string>

#include "vyre/gpu/render_interface.h"
#include "vyre/gpu/vulkan/vulkan_common.h"

namespace Vyre {

using ExtensionNameSet = std::set<std::string>;

// Instance extensions: the surface and, on Linux, the X11 surface of the SDL window.
extern const ExtensionNameSet& RequiredInstanceExtensions;
extern const ExtensionNameSet& OptionalInstanceExtensions;

// Names of `available` that `required` lacks, and the members of `optional` found.
struct ExtensionMatch {
  ExtensionNameSet missing;
  ExtensionNameSet foundOptional;
};
ExtensionMatch matchExtensions(const ExtensionNameSet& required, const ExtensionNameSet& optional,
                               const std::vector<VkExtensionProperties>& available);

class VulkanInterface : public RenderInterface {
 public:
  VkInstance instance = VK_NULL_HANDLE;
  // Set when the environment asks for the validation layer (vulkan_validation.h).
  VkDebugUtilsMessengerEXT validationMessenger = VK_NULL_HANDLE;
  VkApplicationInfo appInfo = {};
  RenderApiFeatures capabilities;

  VulkanInterface();
  ~VulkanInterface() override;
  std::unique_ptr<RenderDevice> createDevice() override;
  const RenderApiFeatures& getCapabilities() const override;
};

}  // namespace Vyre
