#include "vyre/gpu/vulkan/vulkan_validation.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fatal_exit.h"

namespace Vyre {

namespace {

void endOnMessage(const char* message) {
  std::fprintf(stderr, "Vulkan validation %s\n", message);
  platform::fatal_exit(kValidationFailureStatus);
}

std::atomic<ValidationMessageHandler> currentHandler{&endOnMessage};
std::atomic<unsigned> messageCount{0};

VKAPI_ATTR VkBool32 VKAPI_CALL onMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                         VkDebugUtilsMessageTypeFlagsEXT, const VkDebugUtilsMessengerCallbackDataEXT* data,
                                         void*) {
  const bool error = (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0;
  const char* message = data != nullptr && data->pMessage != nullptr ? data->pMessage : "(no message)";
  // The layer may be older than the driver: that it cannot check an extension the
  // driver offers and the device enables says nothing about how the program uses it.
  if (!error && std::strstr(message, "is not supported by this layer") != nullptr) {
    return VK_FALSE;
  }
  char text[4096];
  std::snprintf(text, sizeof(text), "%s: %s", error ? "error" : "warning", message);
  messageCount.fetch_add(1);
  currentHandler.load()(text);
  return VK_FALSE;
}

}  // namespace

bool vulkanValidationRequested() {
  const char* value = std::getenv("VELT_VULKAN_VALIDATION");
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void setValidationMessageHandler(ValidationMessageHandler handler) {
  currentHandler.store(handler != nullptr ? handler : &endOnMessage);
}

unsigned validationMessageCount() { return messageCount.load(); }

VkDebugUtilsMessengerCreateInfoEXT validationMessengerInfo() {
  VkDebugUtilsMessengerCreateInfoEXT info = {VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
  info.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
  // Performance hints (an output no later stage reads, say) are advice, not misuse.
  info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
  info.pfnUserCallback = &onMessage;
  return info;
}

}  // namespace Vyre
