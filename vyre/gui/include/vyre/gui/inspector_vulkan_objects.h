#pragma once

// The inspector's own Vulkan objects (see inspector.h).

#include "vyre/gpu/vulkan/vulkan_common.h"
#include "vyre/gui/inspector.h"

namespace Vyre {

struct InspectorVulkanObjects {
  VkDevice device = VK_NULL_HANDLE;
  VkRenderPass renderPass = VK_NULL_HANDLE;
  VkDescriptorPool descriptorPool = VK_NULL_HANDLE;
};

}  // namespace Vyre
