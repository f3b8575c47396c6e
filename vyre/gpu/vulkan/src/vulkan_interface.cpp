/*
 * Brings up the Vulkan loader and one instance, then hands out devices made on it. The constructor
 * works through loading, extension matching, instance creation and the optional debug messenger,
 * and returns early when one of those steps fails. No exception or status carries the failure: a
 * null instance handle does, and the factory function at the end turns it into a null pointer.
 * Devices have the same convention, with their own null handle.
 */
#include "vyre/gpu/vulkan/vulkan_interface.h"

#include <cstdio>

#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_validation.h"

namespace Vyre {

// Both sets are made once and never destroyed: the Gfx Thread sets the renderer up, and
// reads them, while the process may exit.
const ExtensionNameSet& RequiredInstanceExtensions =
    *new ExtensionNameSet{VK_KHR_SURFACE_EXTENSION_NAME, "VK_KHR_xlib_surface"};
// Empty and const, so matching finds no optional extension and the instance gets just the required
// ones, plus debug utils when validation is on.
const ExtensionNameSet& OptionalInstanceExtensions = *new ExtensionNameSet;

// Starts with the whole required set as missing and strikes out what the driver reports. With
// required {A, B} and available {B, C}, missing ends as {A}; C is ignored unless it is in the
// optional set.
ExtensionMatch matchExtensions(const ExtensionNameSet& required, const ExtensionNameSet& optional,
                               const std::vector<VkExtensionProperties>& available) {
  ExtensionMatch match{required, {}};
  for (const VkExtensionProperties& extension : available) {
    const std::string name = extension.extensionName;
    match.missing.erase(name);
    if (optional.count(name) != 0) {
      match.foundOptional.insert(name);
    }
  }
  return match;
}

VulkanInterface::VulkanInterface() {
  const VkResult loaded = volkInitialize();
  if (loaded != VK_SUCCESS) {
    printVkFailure("volkInitialize", loaded);
    return;
  }
  appInfo.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
  appInfo.pApplicationName = "Vyre";
  appInfo.applicationVersion = VK_MAKE_VERSION(1, 0, 0);
  appInfo.pEngineName = "Vyre";
  appInfo.engineVersion = VK_MAKE_VERSION(1, 0, 0);
  appInfo.apiVersion = VK_API_VERSION_1_2;

  uint32_t count = 0;
  vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> available(count);
  vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data());
  // The second call writes back how many entries it filled, which can be fewer than the first call
  // announced, so the unfilled tail is cut off.
  available.resize(count);

  const ExtensionMatch match = matchExtensions(RequiredInstanceExtensions, OptionalInstanceExtensions, available);
  if (!match.missing.empty()) {
    for (const std::string& name : match.missing) {
      std::fprintf(stderr, "Missing required extension: %s.\n", name.c_str());
    }
    std::fprintf(stderr, "Unable to create instance. Required extensions are missing.\n");
    return;
  }
  // Holds bare pointers into the strings of the required set and of match, so both must stay alive
  // and unchanged until vkCreateInstance returns.
  std::vector<const char*> names;
  for (const std::string& name : RequiredInstanceExtensions) {
    names.push_back(name.c_str());
  }
  for (const std::string& name : match.foundOptional) {
    names.push_back(name.c_str());
  }
  VkInstanceCreateInfo createInfo = {VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
  createInfo.pApplicationInfo = &appInfo;
  // The validation layer, when asked for, also watches instance creation itself.
  const bool validated = vulkanValidationRequested();
  // Declared outside the branch because createInfo.pNext may point to it during instance creation,
  // and the lasting messenger is made from it again afterwards.
  const VkDebugUtilsMessengerCreateInfoEXT messengerInfo = validationMessengerInfo();
  if (validated) {
    names.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    createInfo.enabledLayerCount = 1;
    createInfo.ppEnabledLayerNames = &kValidationLayerName;
    createInfo.pNext = &messengerInfo;
  }
  createInfo.enabledExtensionCount = uint32_t(names.size());
  createInfo.ppEnabledExtensionNames = names.data();
  VkInstance created = VK_NULL_HANDLE;
  const VkResult result = vkCreateInstance(&createInfo, nullptr, &created);
  if (validated && result == VK_ERROR_LAYER_NOT_PRESENT) {
    std::fprintf(stderr, "VELT_VULKAN_VALIDATION is set but the layer %s is not installed.\n", kValidationLayerName);
  }
  if (!vkSucceeded("vkCreateInstance", result)) {
    return;
  }
  instance = created;
  // Loads the instance-level entry points. The messenger call below and the later destroy calls go
  // through these pointers, so this has to come first.
  volkLoadInstance(instance);
  if (validated &&
      !vkSucceeded("vkCreateDebugUtilsMessengerEXT",
                   vkCreateDebugUtilsMessengerEXT(instance, &messengerInfo, nullptr, &validationMessenger))) {
    // Without its messenger a validated instance counts as a failure. Destroying it and resetting
    // the handle lets the factory see that, and keeps the destructor from destroying it twice.
    vkDestroyInstance(instance, nullptr);
    instance = VK_NULL_HANDLE;
    return;
  }
  capabilities.shaderFormat = RenderShaderEncoding::SPIRV;
}

// The messenger is a child of the instance, so it must go first.
VulkanInterface::~VulkanInterface() {
  if (validationMessenger != VK_NULL_HANDLE) {
    vkDestroyDebugUtilsMessengerEXT(instance, validationMessenger, nullptr);
  }
  if (instance != VK_NULL_HANDLE) {
    vkDestroyInstance(instance, nullptr);
  }
}

std::unique_ptr<RenderDevice> VulkanInterface::createDevice() {
  auto device = std::make_unique<VulkanDevice>(this);
  if (device->device == VK_NULL_HANDLE) {
    return nullptr;
  }
  return device;
}

const RenderApiFeatures& VulkanInterface::getCapabilities() const { return capabilities; }

std::unique_ptr<RenderInterface> CreateVulkanInterface() {
  auto renderInterface = std::make_unique<VulkanInterface>();
  if (renderInterface->instance == VK_NULL_HANDLE) {
    return nullptr;
  }
  return renderInterface;
}

}  // namespace Vyre
