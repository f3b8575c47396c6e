// The Vulkan validation layer, switched on for a process by the environment: with
// VELT_VULKAN_VALIDATION set (to anything but "0"), every instance enables
// VK_LAYER_KHRONOS_validation and a debug messenger for its errors and warnings.
// Each message goes to the process's validation handler; the default one prints it
// to standard error and ends the process with kValidationFailureStatus, so that a
// program run by a test fails that test. Test fixtures set a handler that fails the
// running test instead.
#pragma once

#include "vyre/gpu/vulkan/vulkan_common.h"

namespace Vyre {

inline constexpr const char* kValidationLayerName = "VK_LAYER_KHRONOS_validation";

inline constexpr int kValidationFailureStatus = 86;

// `message` is the layer's text, prefixed with "error" or "warning".
using ValidationMessageHandler = void (*)(const char* message);

// True when the environment asks for the validation layer.
bool vulkanValidationRequested();

// Sets the handler for the instances created from now on and those alive; nullptr
// restores the default. Called from any thread the driver reports on.
void setValidationMessageHandler(ValidationMessageHandler handler);

// The messages reported in this process so far.
unsigned validationMessageCount();

// The messenger an instance installs: errors and warnings of the general and validation
// kinds (not performance hints), to the handler.
VkDebugUtilsMessengerCreateInfoEXT validationMessengerInfo();

}  // namespace Vyre
