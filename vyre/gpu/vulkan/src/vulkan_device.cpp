/*
 * Picks a physical Vulkan device, creates the logical device on it, and makes the fences,
 * semaphores, queues, render passes, command buffers and descriptor pools that depend on it. The
 * constructor runs in a fixed order: choose the adapter, match extensions, query features, check
 * what is required, link the feature records, choose queue families, create the device, then fill
 * in memory size and the remaining capabilities. A failure on the way prints a message and returns
 * early, before the allocator is made. Command queues share the device's queue records, which are
 * handed out under one mutex.
 */
#include "vyre/gpu/vulkan/vulkan_device.h"

#include <bit>
#include <cstdio>

#include "vyre/gpu/render_format.h"
#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_queue.h"

namespace Vyre {

// Both sets are made once and never destroyed: the Gfx Thread sets the renderer up, and
// reads them, while the process may exit.
const ExtensionNameSet& RequiredDeviceExtensions =
    *new ExtensionNameSet{VK_KHR_SWAPCHAIN_EXTENSION_NAME, VK_EXT_SCALAR_BLOCK_LAYOUT_EXTENSION_NAME,
                          VK_EXT_DESCRIPTOR_INDEXING_EXTENSION_NAME};

const ExtensionNameSet& OptionalDeviceExtensions = *new ExtensionNameSet{"VK_EXT_sample_locations",
                                                                         "VK_EXT_load_store_op_none",
                                                                         "VK_KHR_load_store_op_none",
                                                                         "VK_KHR_present_id",
                                                                         "VK_KHR_present_wait",
                                                                         "VK_GOOGLE_display_timing",
                                                                         "VK_EXT_layer_settings",
                                                                         "VK_KHR_acceleration_structure",
                                                                         "VK_KHR_ray_tracing_pipeline",
                                                                         "VK_KHR_pipeline_library",
                                                                         "VK_KHR_deferred_host_operations"};

namespace {

constexpr const char* kPresentId = "VK_KHR_present_id";
constexpr const char* kPresentWait = "VK_KHR_present_wait";

bool has(const ExtensionNameSet& set, const char* name) { return set.count(name) != 0; }

}  // namespace

// Ranks adapters by using the enum value as an index into the table: discrete (2) scores 4,
// integrated (1) scores 3. A type beyond the table gets -1.
int deviceTypeScore(VkPhysicalDeviceType type) {
  static constexpr int kScores[] = {0, 3, 4, 2, 1};  // OTHER, INTEGRATED, DISCRETE, VIRTUAL, CPU
  const uint32_t index = uint32_t(type);
  return index < 5 ? kScores[index] : -1;
}

// Returns the first index with the highest score, or -1. Because a score must exceed 0, an adapter
// of type OTHER or of a type beyond the table is never chosen. For CPU, DISCRETE, DISCRETE the
// scores are 1, 4, 4 and the answer is 1.
int chooseDeviceIndex(const std::vector<VkPhysicalDeviceType>& types) {
  int best = -1;
  int bestScore = 0;
  for (size_t i = 0; i < types.size(); i++) {
    const int score = deviceTypeScore(types[i]);
    if (score > bestScore) {
      bestScore = score;
      best = int(i);
    }
  }
  return best;
}

// Among the families that have all the required bits, prefers the one with the fewest bits in
// total, so copy work lands on a dedicated transfer family where there is one. With families of
// graphics+compute+transfer, compute+transfer and transfer alone, a request for transfer gives 2
// and one for compute+transfer gives 1. Equal bit counts go to the family with more queues.
uint32_t pickQueueFamily(const std::vector<VkQueueFamilyProperties>& families, VkQueueFlags requiredFlags) {
  uint32_t chosen = 0;
  // One more than a 32-bit mask can hold, so the first matching family replaces it.
  int chosenBits = 33;
  uint32_t chosenQueues = 0;
  for (uint32_t i = 0; i < families.size(); i++) {
    const VkQueueFlags flags = families[i].queueFlags;
    if ((flags & requiredFlags) != requiredFlags) {
      continue;
    }
    const int bits = std::popcount(uint32_t(flags));
    if (bits < chosenBits || (bits == chosenBits && families[i].queueCount > chosenQueues)) {
      chosen = i;
      chosenBits = bits;
      chosenQueues = families[i].queueCount;
    }
  }
  // Family 0 is also the answer when no family matches.
  return chosen;
}

// Both extensions became part of Vulkan 1.2, where a driver may offer the feature without listing
// the extension name. The core feature bit then stands in for the name. Below 1.2 the set comes
// back unchanged.
ExtensionNameSet missingRequiredDeviceExtensions(const ExtensionNameSet& missingNames, uint32_t deviceApiVersion,
                                                 const CoreFeatureSupport& core) {
  ExtensionNameSet missing = missingNames;
  if (deviceApiVersion >= VK_API_VERSION_1_2) {
    if (core.scalarBlockLayout) {
      missing.erase(VK_EXT_SCALAR_BLOCK_LAYOUT_EXTENSION_NAME);
    }
    if (core.descriptorIndexing) {
      missing.erase(VK_EXT_DESCRIPTOR_INDEXING_EXTENSION_NAME);
    }
  }
  return missing;
}

ExtensionNameSet deviceExtensionsToEnable(const ExtensionMatch& match, const CoreFeatureSupport& enabled) {
  ExtensionNameSet names;
  for (const std::string& name : RequiredDeviceExtensions) {
    if (match.missing.count(name) == 0) {
      names.insert(name);
    }
  }
  if (!enabled.scalarBlockLayout) {
    names.erase(VK_EXT_SCALAR_BLOCK_LAYOUT_EXTENSION_NAME);
  }
  if (!enabled.descriptorIndexing) {
    names.erase(VK_EXT_DESCRIPTOR_INDEXING_EXTENSION_NAME);
  }
  names.insert(match.foundOptional.begin(), match.foundOptional.end());
  return names;
}

namespace {

// The feature records the device is asked about and then created with: core 1.2 on a
// 1.2 device, else the extension records; present id and wait when both extensions are
// there; acceleration structures and ray-tracing pipelines when ray tracing is on. The
// records point at each other, so the chain stays where it was made.
struct DeviceFeatureChain {
  DeviceFeatureChain(bool core12, bool presentExtensions) : core12(core12), presentExtensions(presentExtensions) {}
  DeviceFeatureChain(const DeviceFeatureChain&) = delete;
  DeviceFeatureChain& operator=(const DeviceFeatureChain&) = delete;

  // Links the records so that one call fills them all. With the present extensions the order is
  // features, presentWait, presentId, then either the core 1.2 record or the scalar and indexing
  // pair. The two alternatives are never mixed, because the core record already holds the same
  // bits and Vulkan forbids both in one device creation.
  void query(VkPhysicalDevice physicalDevice) {
    if (core12) {
      features.pNext = &vulkan12;
    } else {
      scalar.pNext = &indexing;
      features.pNext = &scalar;
    }
    if (presentExtensions) {
      presentWait.pNext = &presentId;
      presentId.pNext = features.pNext;
      features.pNext = &presentWait;
    }
    vkGetPhysicalDeviceFeatures2(physicalDevice, &features);
  }

  // Valid only after query. Descriptor indexing counts as supported only if partially bound
  // bindings, variable counts and runtime arrays are all there; the first two are what a boundless
  // descriptor set layout asks for.
  CoreFeatureSupport coreSupport() const {
    CoreFeatureSupport support;
    if (core12) {
      support.scalarBlockLayout = vulkan12.scalarBlockLayout;
      support.descriptorIndexing = vulkan12.descriptorBindingPartiallyBound &&
                                   vulkan12.descriptorBindingVariableDescriptorCount && vulkan12.runtimeDescriptorArray;
    } else {
      support.scalarBlockLayout = scalar.scalarBlockLayout;
      support.descriptorIndexing = indexing.descriptorBindingPartiallyBound &&
                                   indexing.descriptorBindingVariableDescriptorCount && indexing.runtimeDescriptorArray;
    }
    return support;
  }

  // Must run before enabledChain, which reads the raytracing flag to start its chain. These two
  // records are not part of query, so the caller has to decide beforehand whether the adapter
  // supports ray tracing.
  void enableRaytracing() {
    acceleration.accelerationStructure = VK_TRUE;
    rayTracing.rayTracingPipeline = VK_TRUE;
    acceleration.pNext = &rayTracing;
    raytracing = true;
  }

  // The chain the device is created with: only what the device reported. Present wait
  // is enabled when the device reported both of its features.
  void* enabledChain(const CoreFeatureSupport& support, bool& presentWaitEnabled) {
    // The chain is rebuilt from its tail, each record put in front of the last, which replaces the
    // links left by query. On a 1.2 device with everything on it reads presentWait, presentId,
    // vulkan12, acceleration, rayTracing. The features record is left out, because
    // createLogicalDevice passes its bits through pEnabledFeatures and Vulkan does not accept
    // both.
    void* chain = raytracing ? &acceleration : nullptr;
    if (core12) {
      if (!support.descriptorIndexing) {
        // None of the descriptor-indexing features unless all three that the renderer needs are there.
        vulkan12.descriptorIndexing = VK_FALSE;
        // Walks the indexing bits as one run, relying on the Vulkan header declaring them next to
        // each other between these two members. The other 1.2 features keep the values the adapter
        // reported.
        VkBool32* first = &vulkan12.shaderInputAttachmentArrayDynamicIndexing;
        VkBool32* last = &vulkan12.runtimeDescriptorArray;
        for (VkBool32* bit = first; bit <= last; bit++) {
          *bit = VK_FALSE;
        }
      }
      vulkan12.pNext = chain;
      chain = &vulkan12;
    } else {
      if (support.descriptorIndexing) {
        indexing.pNext = chain;
        chain = &indexing;
      }
      if (support.scalarBlockLayout) {
        scalar.pNext = chain;
        chain = &scalar;
      }
    }
    // Read after the clearing above. On a 1.2 device this takes the single descriptorIndexing bit,
    // while support was worked out from three other bits, so the two can differ.
    enabledPromoted.scalarBlockLayout = core12 ? bool(vulkan12.scalarBlockLayout) : support.scalarBlockLayout;
    enabledPromoted.descriptorIndexing = core12 ? bool(vulkan12.descriptorIndexing) : support.descriptorIndexing;
    presentWaitEnabled = presentExtensions && presentId.presentId && presentWait.presentWait;
    if (presentWaitEnabled) {
      presentId.pNext = chain;
      presentWait.pNext = &presentId;
      chain = &presentWait;
    }
    return chain;
  }

  const bool core12;
  const bool presentExtensions;
  bool raytracing = false;
  // What the device is created with of the two features whose extensions were
  // promoted to Vulkan 1.2 (on a 1.2 device: the core record's own bits).
  CoreFeatureSupport enabledPromoted;
  VkPhysicalDevicePresentWaitFeaturesKHR presentWait = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PRESENT_WAIT_FEATURES_KHR};
  VkPhysicalDevicePresentIdFeaturesKHR presentId = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PRESENT_ID_FEATURES_KHR};
  VkPhysicalDeviceVulkan12Features vulkan12 = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES};
  VkPhysicalDeviceScalarBlockLayoutFeatures scalar = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SCALAR_BLOCK_LAYOUT_FEATURES};
  VkPhysicalDeviceDescriptorIndexingFeatures indexing = {
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DESCRIPTOR_INDEXING_FEATURES};
  VkPhysicalDeviceFeatures2 features = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2};
  VkPhysicalDeviceAccelerationStructureFeaturesKHR acceleration = {
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR};
  VkPhysicalDeviceRayTracingPipelineFeaturesKHR rayTracing = {
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR};
};

std::vector<VkExtensionProperties> availableExtensions(VkPhysicalDevice physicalDevice) {
  uint32_t count = 0;
  vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, nullptr);
  std::vector<VkExtensionProperties> available(count);
  vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &count, available.data());
  available.resize(count);
  return available;
}

// Prints what is missing; true when nothing is.
bool requiredExtensionsPresent(const ExtensionNameSet& missing) {
  if (missing.empty()) {
    return true;
  }
  for (const std::string& name : missing) {
    std::fprintf(stderr, "Missing required extension: %s.\n", name.c_str());
  }
  std::fprintf(stderr, "Unable to create device. Required extensions are missing.\n");
  return false;
}

}  // namespace

VulkanDevice::VulkanDevice(VulkanInterface* owner) : renderInterface(owner) {
  if (!choosePhysicalDevice()) {
    return;
  }
  const ExtensionMatch match =
      matchExtensions(RequiredDeviceExtensions, OptionalDeviceExtensions, availableExtensions(physicalDevice));
  const bool core12 = physicalDeviceProperties.apiVersion >= VK_API_VERSION_1_2;
  // The records are linked only when both names were found, as present wait builds on present ids.
  // The chain object has to live until createLogicalDevice returns, since the driver reads its
  // records there.
  DeviceFeatureChain chain(core12, has(match.foundOptional, kPresentId) && has(match.foundOptional, kPresentWait));
  chain.query(physicalDevice);
  const CoreFeatureSupport support = chain.coreSupport();
  // This check waits for the feature query, because a core feature may make up for a missing name.
  if (!requiredExtensionsPresent(
          missingRequiredDeviceExtensions(match.missing, physicalDeviceProperties.apiVersion, support))) {
    return;
  }

  // The address bit lives in the 1.2 record, which query fills only when core12 is true.
  // enabledChain leaves that bit as reported, so it is enabled on the device too.
  const bool raytracing = has(match.foundOptional, "VK_KHR_ray_tracing_pipeline") &&
                          has(match.foundOptional, "VK_KHR_acceleration_structure") && core12 &&
                          chain.vulkan12.bufferDeviceAddress;
  if (raytracing) {
    readProperties(rayTracingPipelineProperties, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR);
    chain.enableRaytracing();
  }
  if (has(match.foundOptional, "VK_EXT_sample_locations")) {
    readProperties(sampleLocationsProperties, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SAMPLE_LOCATIONS_PROPERTIES_EXT);
    capabilities.sampleLocations = true;
  }
  // Has to follow enableRaytracing and precede deviceExtensionsToEnable, which is given the
  // enabledPromoted bits written here.
  void* enabledFeatures = chain.enabledChain(support, capabilities.presentWait);
  capabilities.descriptorIndexing = support.descriptorIndexing;
  capabilities.scalarBlockLayout = support.scalarBlockLayout;

  const std::vector<VkDeviceQueueCreateInfo> queueInfos = chooseQueueFamilies();
  enabledExtensions = deviceExtensionsToEnable(match, chain.enabledPromoted);
  if (!createLogicalDevice(enabledFeatures, chain.features.features, queueInfos)) {
    return;
  }
  allocator = std::make_unique<VulkanMemoryAllocator>(physicalDevice, device, raytracing);
  const VkPhysicalDeviceMemoryProperties& memory = allocator->memoryProperties();
  // Takes the largest device-local heap, not the sum: heaps of 256 MiB and 8 GiB give 8 GiB.
  for (uint32_t heap = 0; heap < memory.memoryHeapCount; heap++) {
    if (memory.memoryHeaps[heap].flags & VK_MEMORY_HEAP_DEVICE_LOCAL_BIT) {
      description.dedicatedVideoMemory =
          std::max(description.dedicatedVideoMemory, uint64_t(memory.memoryHeaps[heap].size));
    }
  }
  capabilities.raytracing = raytracing;
  capabilities.displayTiming = has(match.foundOptional, "VK_GOOGLE_display_timing");
  capabilities.maxTextureSize = physicalDeviceProperties.limits.maxImageDimension2D;
  // Strictly more than 512 MiB, so an adapter with exactly that much does not qualify.
  capabilities.preferHDR = description.dedicatedVideoMemory > 0x20000000ull;
  loadStoreOpNoneSupported =
      has(match.foundOptional, "VK_EXT_load_store_op_none") || has(match.foundOptional, "VK_KHR_load_store_op_none");
}

// Stores the chosen adapter with its properties, whose apiVersion and limits are read later by the
// constructor and getSampleCountsSupported. False means that there is no adapter or none with a
// positive score.
bool VulkanDevice::choosePhysicalDevice() {
  uint32_t count = 0;
  vkEnumeratePhysicalDevices(renderInterface->instance, &count, nullptr);
  std::vector<VkPhysicalDevice> physicalDevices(count);
  vkEnumeratePhysicalDevices(renderInterface->instance, &count, physicalDevices.data());
  physicalDevices.resize(count);
  if (physicalDevices.empty()) {
    std::fprintf(stderr, "Unable to find devices that support Vulkan.\n");
    return false;
  }
  std::vector<VkPhysicalDeviceType> types;
  for (VkPhysicalDevice candidate : physicalDevices) {
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(candidate, &properties);
    types.push_back(properties.deviceType);
  }
  const int chosen = chooseDeviceIndex(types);
  if (chosen < 0) {
    std::fprintf(stderr, "Unable to find a device with the required features.\n");
    return false;
  }
  physicalDevice = physicalDevices[size_t(chosen)];
  vkGetPhysicalDeviceProperties(physicalDevice, &physicalDeviceProperties);
  description.name = physicalDeviceProperties.deviceName;
  description.vendor = physicalDeviceProperties.vendorID;
  description.driverVersion = physicalDeviceProperties.driverVersion;
  return true;
}

// Fills one extension's property record by linking it behind the general one. Call it only for an
// extension the adapter lists, and with a record whose own pNext is null or valid, as the driver
// follows the chain to its end.
template <class Properties>
void VulkanDevice::readProperties(Properties& properties, VkStructureType type) {
  properties.sType = type;
  VkPhysicalDeviceProperties2 properties2 = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2};
  properties2.pNext = &properties;
  vkGetPhysicalDeviceProperties2(physicalDevice, &properties2);
}

// Sets one family per queue kind, then makes one create record per distinct family, because Vulkan
// does not accept the same family twice here. On an adapter with a single family all three kinds
// get index 0 and one record is returned.
std::vector<VkDeviceQueueCreateInfo> VulkanDevice::chooseQueueFamilies() {
  uint32_t familyCount = 0;
  vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &familyCount, nullptr);
  std::vector<VkQueueFamilyProperties> families(familyCount);
  vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &familyCount, families.data());
  // The order graphics, compute, copy must match the indices that queueFamilyFor reads.
  static constexpr VkQueueFlags kKindFlags[3] = {VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT,
                                                 VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT, VK_QUEUE_TRANSFER_BIT};
  std::vector<bool> used(familyCount, false);
  for (int kind = 0; kind < 3; kind++) {
    queueFamilyIndices[kind] = pickQueueFamily(families, kKindFlags[kind]);
    used[queueFamilyIndices[kind]] = true;
  }
  queueRecords.resize(familyCount);
  // Static because the returned create records still point at it. Its length must cover the queue
  // limit below: a family with 16 queues is asked for 4, a family with 1 for 1.
  static const float kPriorities[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<VkDeviceQueueCreateInfo> queueInfos;
  for (uint32_t family = 0; family < familyCount; family++) {
    if (!used[family]) {
      continue;
    }
    VkDeviceQueueCreateInfo info = {VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    info.queueFamilyIndex = family;
    info.queueCount = std::min(families[family].queueCount, 4u);
    info.pQueuePriorities = kPriorities;
    queueInfos.push_back(info);
    queueRecords[family].resize(info.queueCount);
  }
  return queueInfos;
}

// Needs enabledExtensions and queueRecords set beforehand. The name pointers refer to strings
// inside enabledExtensions, so that set must not change before vkCreateDevice returns.
bool VulkanDevice::createLogicalDevice(void* featureChain, const VkPhysicalDeviceFeatures& features,
                                       const std::vector<VkDeviceQueueCreateInfo>& queueInfos) {
  std::vector<const char*> names;
  for (const std::string& name : enabledExtensions) {
    names.push_back(name.c_str());
  }
  VkDeviceCreateInfo createInfo = {VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
  createInfo.pNext = featureChain;
  createInfo.queueCreateInfoCount = uint32_t(queueInfos.size());
  createInfo.pQueueCreateInfos = queueInfos.data();
  createInfo.enabledExtensionCount = uint32_t(names.size());
  createInfo.ppEnabledExtensionNames = names.data();
  createInfo.pEnabledFeatures = &features;
  VkDevice created = VK_NULL_HANDLE;
  if (!vkSucceeded("vkCreateDevice", vkCreateDevice(physicalDevice, &createInfo, nullptr, &created))) {
    return false;
  }
  device = created;
  // Walks the counts that chooseQueueFamilies requested, because vkGetDeviceQueue accepts only
  // queues asked for at creation.
  for (uint32_t family = 0; family < queueRecords.size(); family++) {
    for (uint32_t index = 0; index < queueRecords[family].size(); index++) {
      vkGetDeviceQueue(device, family, index, &queueRecords[family][index].queue);
    }
  }
  return true;
}

// The allocator was built on this device handle, so it goes first. Fences, semaphores and
// descriptor sets reach the handle through a plain pointer in their destructors and must be gone
// before the device is.
VulkanDevice::~VulkanDevice() {
  allocator.reset();
  if (device != VK_NULL_HANDLE) {
    vkDestroyDevice(device, nullptr);
  }
}

std::unique_ptr<RenderCommandFence> VulkanDevice::createCommandFence() {
  return std::make_unique<VulkanCommandFence>(this);
}

std::unique_ptr<RenderCommandSemaphore> VulkanDevice::createCommandSemaphore() {
  return std::make_unique<VulkanCommandSemaphore>(this);
}

std::unique_ptr<RenderCommandQueue> VulkanDevice::createCommandQueue(RenderQueueKind kind) {
  return std::make_unique<VulkanCommandQueue>(this, kind);
}

const RenderDeviceFeatures& VulkanDevice::getCapabilities() const { return capabilities; }

const RenderAdapterInfo& VulkanDevice::getDescription() const { return description; }

// Returns a bit mask in which the value of each bit is a sample count: a mask of 7 means that 1, 2
// or 4 samples are possible.
uint32_t VulkanDevice::getSampleCountsSupported(RenderPixelFormat format) const {
  const VkPhysicalDeviceLimits& limits = physicalDeviceProperties.limits;
  return RenderFormatIsDepth(format) ? limits.framebufferDepthSampleCounts : limits.framebufferColorSampleCounts;
}

bool VulkanDevice::reservedQueryA() const { return false; }

bool VulkanDevice::reservedQueryB() const { return false; }

uint32_t VulkanDevice::queueFamilyFor(RenderQueueKind kind) const {
  switch (kind) {
    case RenderQueueKind::COMPUTE:
      return queueFamilyIndices[1];
    case RenderQueueKind::COPY:
      return queueFamilyIndices[2];
    default:
      return queueFamilyIndices[0];
  }
}

// Hands out the queue with the fewest users. Ties go to the lowest index, so user counts 2, 1, 1
// give index 1. The family must be one picked by chooseQueueFamilies, as the others have no
// records. The caller needs the returned index again for releaseQueueRecord.
uint32_t VulkanDevice::acquireQueueRecord(uint32_t family, VulkanCommandQueue* commandQueue) {
  std::lock_guard lock(queueRecordMutex);
  std::vector<VulkanQueueRecord>& records = queueRecords[family];
  uint32_t chosen = 0;
  for (uint32_t i = 1; i < records.size(); i++) {
    if (records[i].users.size() < records[chosen].users.size()) {
      chosen = i;
    }
  }
  VulkanQueueRecord& record = records[chosen];
  // Made on first use and kept after release, so command queues that share a record find the same
  // mutex. Holding queueRecordMutex keeps two threads from making it twice.
  if (!record.mutex) {
    record.mutex = std::make_unique<std::mutex>();
  }
  record.users.insert(commandQueue);
  return chosen;
}

void VulkanDevice::releaseQueueRecord(uint32_t family, uint32_t index, VulkanCommandQueue* commandQueue) {
  std::lock_guard lock(queueRecordMutex);
  queueRecords[family][index].users.erase(commandQueue);
}

// Using one layout for start and end means that the pass leaves the image in the layout it came
// in, and that the image must already be in it when the pass begins.
VkAttachmentDescription attachmentDescription(VkFormat format, VkSampleCountFlagBits samples, VkImageLayout layout,
                                              VkAttachmentLoadOp loadOp, VkAttachmentStoreOp storeOp,
                                              VkAttachmentLoadOp stencilLoadOp, VkAttachmentStoreOp stencilStoreOp) {
  VkAttachmentDescription attachment = {};
  attachment.format = format;
  attachment.samples = samples;
  attachment.loadOp = loadOp;
  attachment.storeOp = storeOp;
  attachment.stencilLoadOp = stencilLoadOp;
  attachment.stencilStoreOp = stencilStoreOp;
  attachment.initialLayout = layout;
  attachment.finalLayout = layout;
  return attachment;
}

VkAttachmentDescription colorAttachmentDescription(VkFormat format, VkSampleCountFlagBits samples) {
  return attachmentDescription(format, samples, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_ATTACHMENT_LOAD_OP_LOAD,
                               VK_ATTACHMENT_STORE_OP_STORE, VK_ATTACHMENT_LOAD_OP_DONT_CARE,
                               VK_ATTACHMENT_STORE_OP_DONT_CARE);
}

void gatherSemaphores(RenderCommandSemaphore* const* semaphores, uint32_t count, std::vector<VkSemaphore>& handles) {
  for (uint32_t i = 0; i < count; i++) {
    handles.push_back(static_cast<VulkanCommandSemaphore*>(semaphores[i])->semaphore);
  }
}

// Expects the color attachments first and the depth attachment right behind them: with 2 colors,
// references 0 and 1 are color and 2 is depth. The caller owns the returned pass and gets a null
// handle on failure.
VkRenderPass VulkanDevice::createSingleSubpassRenderPass(const std::vector<VkAttachmentDescription>& attachments,
                                                         uint32_t colorCount, bool hasDepth) {
  auto& references = scratchList<VkAttachmentReference>();
  for (uint32_t i = 0; i < colorCount; i++) {
    references.push_back({i, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL});
  }
  // The list is indexed only when hasDepth is set, since without depth the index colorCount may
  // lie past its end.
  const VkAttachmentReference depthReference = {
      colorCount, hasDepth ? attachments[colorCount].initialLayout : VK_IMAGE_LAYOUT_UNDEFINED};
  VkSubpassDescription subpass = {};
  subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
  subpass.colorAttachmentCount = colorCount;
  subpass.pColorAttachments = references.data();
  subpass.pDepthStencilAttachment = hasDepth ? &depthReference : nullptr;
  VkRenderPassCreateInfo info = {VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO};
  info.attachmentCount = uint32_t(attachments.size());
  info.pAttachments = attachments.data();
  info.subpassCount = 1;
  info.pSubpasses = &subpass;
  VkRenderPass renderPass = VK_NULL_HANDLE;
  if (!vkSucceeded("vkCreateRenderPass", vkCreateRenderPass(device, &info, nullptr, &renderPass))) {
    return VK_NULL_HANDLE;
  }
  return renderPass;
}

// Vulkan judges render pass compatibility by formats and sample counts, not by load and store
// operations or layouts, so the LOAD and STORE choices here do not limit which passes match. An
// undefined depth format means no depth attachment.
VkRenderPass VulkanDevice::createCompatibleRenderPass(const VkFormat* colorFormats, uint32_t colorCount,
                                                      VkFormat depthFormat, VkSampleCountFlagBits sampleCount) {
  auto& attachments = scratchList<VkAttachmentDescription>();
  for (uint32_t i = 0; i < colorCount; i++) {
    attachments.push_back(colorAttachmentDescription(colorFormats[i], sampleCount));
  }
  const bool hasDepth = depthFormat != VK_FORMAT_UNDEFINED;
  if (hasDepth) {
    attachments.push_back(attachmentDescription(
        depthFormat, sampleCount, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_ATTACHMENT_LOAD_OP_LOAD,
        VK_ATTACHMENT_STORE_OP_STORE, VK_ATTACHMENT_LOAD_OP_LOAD, VK_ATTACHMENT_STORE_OP_STORE));
  }
  return createSingleSubpassRenderPass(attachments, colorCount, hasDepth);
}

// The caller owns the pool, even when the result is false because the buffer could not be
// allocated. The pool flag lets the buffer be reset on its own instead of with the whole pool.
bool VulkanDevice::createCommandBuffer(uint32_t family, VkCommandPool& pool, VkCommandBuffer& buffer) {
  VkCommandPoolCreateInfo poolInfo = {VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
  poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
  poolInfo.queueFamilyIndex = family;
  if (!vkSucceeded("vkCreateCommandPool", vkCreateCommandPool(device, &poolInfo, nullptr, &pool))) {
    return false;
  }
  VkCommandBufferAllocateInfo info = {VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  info.commandPool = pool;
  info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  info.commandBufferCount = 1;
  return vkSucceeded("vkAllocateCommandBuffers", vkAllocateCommandBuffers(device, &info, &buffer));
}

// Has room for one set and no flag for freeing sets singly, so the set lives until its pool is
// destroyed or reset.
VkDescriptorPool VulkanDevice::createDescriptorPoolFromSizes(const std::vector<VkDescriptorPoolSize>& sizes) {
  VkDescriptorPoolCreateInfo info = {VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
  info.maxSets = 1;
  info.poolSizeCount = uint32_t(sizes.size());
  info.pPoolSizes = sizes.data();
  VkDescriptorPool pool = VK_NULL_HANDLE;
  if (!vkSucceeded("vkCreateDescriptorPool", vkCreateDescriptorPool(device, &info, nullptr, &pool))) {
    return VK_NULL_HANDLE;
  }
  return pool;
}

// No flags are given, so the fence starts unsignaled and stays so until submitted work signals it.
VulkanCommandFence::VulkanCommandFence(VulkanDevice* owner) : device(owner) {
  VkFenceCreateInfo info = {VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
  vkSucceeded("vkCreateFence", vkCreateFence(device->device, &info, nullptr, &fence));
}

VulkanCommandFence::~VulkanCommandFence() {
  if (fence != VK_NULL_HANDLE) {
    vkDestroyFence(device->device, fence, nullptr);
  }
}

// This is a binary semaphore, as no timeline type is chained in.
VulkanCommandSemaphore::VulkanCommandSemaphore(VulkanDevice* owner) : device(owner) {
  VkSemaphoreCreateInfo info = {VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
  vkSucceeded("vkCreateSemaphore", vkCreateSemaphore(device->device, &info, nullptr, &semaphore));
}

// No pending queue work may still use the semaphore at this point.
VulkanCommandSemaphore::~VulkanCommandSemaphore() {
  if (semaphore != VK_NULL_HANDLE) {
    vkDestroySemaphore(device->device, semaphore, nullptr);
  }
}

}  // namespace Vyre
