/*
 * Creates and destroys the Vulkan objects behind the renderer's buffers, textures, views, samplers
 * and memory pools. The device makes buffers and textures with a null pool, while a pool passes
 * itself along; both routes end in the same constructors. Those create the Vulkan handle, get
 * memory from the device's allocator, bind it, and store the handle only when every step worked. A
 * failed creation still leaves an object behind, which is why the destructors test their handles.
 * Views reach the device through their parent, so the parent must outlive them.
 */
#include "vyre/gpu/vulkan/vulkan_resources.h"

#include <algorithm>
#include <cstdio>

#include "vyre/gpu/render_format.h"
#include "vyre/gpu/vulkan/vulkan_conversions.h"

namespace Vyre {

// Turns a heap kind into the way the CPU will touch the memory. Upload memory is meant to be
// written in order and not read back, readback memory may be read in any order, and every other
// kind gets device-local memory. Buffers and pools share this mapping, so a pool and a buffer of
// the same heap kind ask for the same access.
VulkanMemoryAccess memoryAccessFor(RenderHeapKind heapKind) {
  switch (heapKind) {
    case RenderHeapKind::UPLOAD:
      return VulkanMemoryAccess::HOST_SEQUENTIAL_WRITE;
    case RenderHeapKind::READBACK:
      return VulkanMemoryAccess::HOST_RANDOM_ACCESS;
    default:
      return VulkanMemoryAccess::DEVICE_LOCAL;
  }
}

// Builds the buffer in three steps: create the handle, allocate memory that meets its
// requirements, bind the two. The handle stays in a local until the end, so the member buffer is
// assigned only for a buffer that has its memory.
VulkanBuffer::VulkanBuffer(VulkanDevice* owner, VulkanPool* sourcePool, const RenderBufferSpec& bufferSpec)
    : device(owner), pool(sourcePool), desc(bufferSpec) {
  VkBufferCreateInfo info = {VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
  info.size = desc.size;
  info.usage = toVkBufferUsage(desc.usage);
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  // Copy usage is added from the heap kind, so callers need not ask for it: default buffers can be
  // both source and destination of a copy, upload buffers only gain the source side and readback
  // buffers only the destination side.
  switch (desc.heapKind) {
    case RenderHeapKind::DEFAULT:
      info.usage |= VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
      break;
    case RenderHeapKind::UPLOAD:
      info.usage |= VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
      break;
    case RenderHeapKind::READBACK:
      info.usage |= VK_BUFFER_USAGE_TRANSFER_DST_BIT;
      break;
    default:
      break;
  }
  VkBuffer created = VK_NULL_HANDLE;
  if (!vkSucceeded("vkCreateBuffer", vkCreateBuffer(device->device, &info, nullptr, &created))) {
    return;
  }
  VkMemoryRequirements requirements;
  vkGetBufferMemoryRequirements(device->device, created, &requirements);
  VulkanMemoryRequest request{memoryAccessFor(desc.heapKind), desc.committed,
                              pool != nullptr ? pool->allocatorPool : nullptr};
  // Vulkan wants the address of a shader binding table to be a multiple of
  // shaderGroupBaseAlignment, which the buffer's own memory requirements do not include. With a
  // base alignment of 64, for example, the memory may start at 0, 64 or 128.
  if (desc.usage & RenderBufferUsage::SHADER_BINDING_TABLE) {
    request.minAlignment = device->rayTracingPipelineProperties.shaderGroupBaseAlignment;
  }
  VkResult result = device->allocator->allocate(requirements, request, allocation);
  if (result == VK_SUCCESS) {
    result = device->allocator->bind(created, allocation);
  }
  // Reached when either the allocation or the bind failed; the handle itself exists by now, so
  // both it and the allocation are given back here. The destructor will not do it, since the
  // member buffer was not assigned.
  if (result != VK_SUCCESS) {
    printVkFailure("vkCreateBuffer", result);
    device->allocator->free(allocation);
    vkDestroyBuffer(device->device, created, nullptr);
    return;
  }
  buffer = created;
}

// A set handle implies a bound allocation, so one test covers both. The buffer goes before the
// memory it is bound to.
VulkanBuffer::~VulkanBuffer() {
  if (buffer != VK_NULL_HANDLE) {
    vkDestroyBuffer(device->device, buffer, nullptr);
    device->allocator->free(allocation);
  }
}

// The subresource and range arguments are ignored: the allocator maps the buffer's allocation and
// the caller applies any offset itself. Null means the mapping failed, so the result has to be
// checked before writing.
void* VulkanBuffer::map(uint32_t, const RenderRange*) {
  void* data = nullptr;
  const VkResult result = device->allocator->map(allocation, &data);
  if (result != VK_SUCCESS) {
    printVkFailure("vmaMapMemory", result);
    return nullptr;
  }
  return data;
}

void VulkanBuffer::unmap(uint32_t, const RenderRange*) { device->allocator->unmap(allocation); }

std::unique_ptr<RenderBufferFormattedView> VulkanBuffer::createBufferFormattedView(RenderPixelFormat format) {
  return std::make_unique<VulkanBufferFormattedView>(this, format);
}

void VulkanBuffer::setName(const std::string&) {}

// Covers the buffer from offset 0 to its full size, with the texel format given by the caller. The
// parent is kept as a pointer because the destructor needs its device.
VulkanBufferFormattedView::VulkanBufferFormattedView(VulkanBuffer* buffer, RenderPixelFormat format)
    : parentBuffer(buffer) {
  VkBufferViewCreateInfo info = {VK_STRUCTURE_TYPE_BUFFER_VIEW_CREATE_INFO};
  info.buffer = buffer->buffer;
  info.format = toVkFormat(format);
  info.range = buffer->desc.size;
  vkSucceeded("vkCreateBufferView", vkCreateBufferView(buffer->device->device, &info, nullptr, &bufferView));
}

VulkanBufferFormattedView::~VulkanBufferFormattedView() {
  if (bufferView != VK_NULL_HANDLE) {
    vkDestroyBufferView(parentBuffer->device->device, bufferView, nullptr);
  }
}

namespace {

// Whether the device makes an image of `info` at all: its format, usage and tiling, its
// extent and its size (every mip level, `blockBytes` per `blockWidth`-square block) within
// what the device names for them. VK_ERROR_FORMAT_NOT_SUPPORTED or
// VK_ERROR_OUT_OF_DEVICE_MEMORY otherwise, before any image is made.
VkResult imageFitsTheDevice(VkPhysicalDevice physicalDevice, const VkImageCreateInfo& info, uint32_t blockBytes,
                            uint32_t blockWidth) {
  // The driver answers for this exact mix of format, type, tiling, usage and flags, so the limits
  // below can be tighter than the device's general image limits.
  VkImageFormatProperties limits = {};
  const VkResult supported = vkGetPhysicalDeviceImageFormatProperties(physicalDevice, info.format, info.imageType,
                                                                      info.tiling, info.usage, info.flags, &limits);
  if (supported != VK_SUCCESS) {
    return supported;
  }
  // sampleCounts is a bit mask and samples a single bit in it, so the AND is zero when that sample
  // count is not offered.
  if (info.extent.width > limits.maxExtent.width || info.extent.height > limits.maxExtent.height ||
      info.extent.depth > limits.maxExtent.depth || info.mipLevels > limits.maxMipLevels ||
      (limits.sampleCounts & info.samples) == 0) {
    return VK_ERROR_FORMAT_NOT_SUPPORTED;
  }
  // A block width of 0 is raised to 1, as it is used as a divisor below. The 64-bit type also
  // keeps the products that follow from being worked out in 32 bits.
  const uint64_t block = std::max<uint32_t>(blockWidth, 1);
  uint64_t bytes = 0;
  // Sizes are rounded up to whole blocks at each level, and no side falls below 1. A 5x5 image
  // with 4-wide blocks of 8 bytes and 3 levels takes 2x2 blocks (32 bytes), then one block for 2x2
  // (8) and one for 1x1 (8), 48 bytes in all.
  for (uint32_t mip = 0; mip < info.mipLevels; ++mip) {
    const uint64_t width = std::max<uint64_t>(info.extent.width >> mip, 1);
    const uint64_t height = std::max<uint64_t>(info.extent.height >> mip, 1);
    const uint64_t depth = std::max<uint64_t>(info.extent.depth >> mip, 1);
    bytes += (width + block - 1) / block * ((height + block - 1) / block) * depth * blockBytes;
  }
  bytes *= uint64_t(info.samples) * info.arrayLayers;
  return bytes > limits.maxResourceSize ? VK_ERROR_OUT_OF_DEVICE_MEMORY : VK_SUCCESS;
}

}  // namespace

// Creates an image that this object owns. The spec is turned into create info, checked against the
// device's limits, and only then made, given device-local memory and bound. Each step runs only if
// the one before succeeded, and a single failure path at the end undoes whatever was done.
VulkanTexture::VulkanTexture(VulkanDevice* owner, VulkanPool* sourcePool, const RenderTextureSpec& textureSpec)
    : device(owner), pool(sourcePool), ownsImage(true), desc(textureSpec) {
  VkImageCreateInfo info = {VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
  info.imageType = toVkImageType(desc.dimension);
  info.format = toVkFormat(desc.format);
  info.extent = {desc.width, desc.height, desc.depth};
  info.mipLevels = desc.mipLevels;
  info.arrayLayers = 1;
  // The cast works because Vulkan's sample count bits have the value of the count itself: 4
  // samples is the bit with value 4.
  info.samples = VkSampleCountFlagBits(desc.multisampling.sampleCount);
  info.tiling =
      desc.arrangement == RenderTextureArrangement::ROW_MAJOR ? VK_IMAGE_TILING_LINEAR : VK_IMAGE_TILING_OPTIMAL;
  info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  // Vulkan requires this flag on a depth image that is to be rendered with custom sample
  // locations, and it has to be set before the limits are queried, as the query takes the flags
  // into account.
  if (desc.multisampling.sampleLocationsEnabled && (desc.usage & RenderTextureUsage::DEPTH_TARGET)) {
    info.flags |= VK_IMAGE_CREATE_SAMPLE_LOCATIONS_COMPATIBLE_DEPTH_BIT_EXT;
  }
  info.usage = toVkImageUsage(desc.usage);
  format = info.format;
  // Needs desc, which the initializer list has set; createDefaultView later copies the range
  // filled here.
  fillDefaultSubresourceRange();

  VkImage created = VK_NULL_HANDLE;
  VkResult result = imageFitsTheDevice(device->physicalDevice, info, RenderFormatSize(desc.format),
                                       RenderFormatBlockWidth(desc.format));
  if (result == VK_SUCCESS) {
    result = vkCreateImage(device->device, &info, nullptr, &created);
  }
  if (result == VK_SUCCESS) {
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(device->device, created, &requirements);
    const VulkanMemoryRequest request{VulkanMemoryAccess::DEVICE_LOCAL, desc.committed,
                                      pool != nullptr ? pool->allocatorPool : nullptr};
    result = device->allocator->allocate(requirements, request, allocation);
    if (result == VK_SUCCESS) {
      result = device->allocator->bind(created, allocation);
    }
  }
  // The same message covers the limit check, the creation, the allocation and the bind; the result
  // code tells more than the name. This path also runs when nothing was allocated, so the
  // allocator's free has to accept an untouched allocation.
  if (result != VK_SUCCESS) {
    printVkFailure("vmaCreateImage", result);
    device->allocator->free(allocation);
    if (created != VK_NULL_HANDLE) {
      vkDestroyImage(device->device, created, nullptr);
    }
    return;
  }
  image = created;
  createDefaultView(format);
}

// Wraps an image made elsewhere, as the swap chain does with its own. Only the handle and device
// are set: the caller must fill in desc and format, then call fillDefaultSubresourceRange and
// createDefaultView, in that order.
VulkanTexture::VulkanTexture(VulkanDevice* owner, VkImage wrapped) : image(wrapped), device(owner) {}

VulkanTexture::~VulkanTexture() {
  if (defaultView != VK_NULL_HANDLE) {
    vkDestroyImageView(device->device, defaultView, nullptr);
  }
  // A wrapped image belongs to whoever made it and has no allocation here, so only an owned one is
  // destroyed. The default view goes in either case, and before the image it looks at.
  if (ownsImage && image != VK_NULL_HANDLE) {
    vkDestroyImage(device->device, image, nullptr);
    device->allocator->free(allocation);
  }
}

// Derives the range from desc: every mip level of the single array layer. Depth targets get the
// depth aspect alone, and everything else is treated as colour.
void VulkanTexture::fillDefaultSubresourceRange() {
  subresourceRange.aspectMask =
      (desc.usage & RenderTextureUsage::DEPTH_TARGET) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
  subresourceRange.baseMipLevel = 0;
  subresourceRange.levelCount = desc.mipLevels;
  subresourceRange.baseArrayLayer = 0;
  subresourceRange.layerCount = 1;
}

void VulkanTexture::createDefaultView(VkFormat viewFormat) {
  VkImageViewCreateInfo info = {VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
  info.image = image;
  info.viewType = toVkImageViewType(desc.dimension);
  info.format = viewFormat;
  info.subresourceRange = subresourceRange;
  vkSucceeded("vkCreateImageView", vkCreateImageView(device->device, &info, nullptr, &defaultView));
}

// Computed from textureState on each call, so the layout is not stored separately and cannot drift
// from the state.
VkImageLayout VulkanTexture::layout() const { return toVkImageLayout(textureState); }

std::unique_ptr<RenderTextureView> VulkanTexture::createTextureView(const RenderTextureViewSpec& viewSpec) {
  return std::make_unique<VulkanTextureView>(this, viewSpec);
}

void VulkanTexture::setName(const std::string&) {}

VulkanTextureView::VulkanTextureView(VulkanTexture* texture, const RenderTextureViewSpec& desc)
    : parentTexture(texture) {
  VkImageViewCreateInfo info = {VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
  info.image = texture->image;
  info.viewType = toVkImageViewType(desc.dimension);
  info.format = toVkFormat(desc.format);
  info.components = {toVkComponentSwizzle(desc.r), toVkComponentSwizzle(desc.g), toVkComponentSwizzle(desc.b),
                     toVkComponentSwizzle(desc.a)};
  // The aspect comes from the parent, not from the view's format, while the mip range is the
  // caller's: mipSlice 2 with mipLevels 3 shows levels 2 to 4. The layer is fixed at 0, as
  // textures here have just one.
  info.subresourceRange = {texture->aspect(), desc.mipSlice, desc.mipLevels, 0, 1};
  vkSucceeded("vkCreateImageView", vkCreateImageView(texture->device->device, &info, nullptr, &imageView));
}

VulkanTextureView::~VulkanTextureView() {
  if (imageView != VK_NULL_HANDLE) {
    vkDestroyImageView(parentTexture->device->device, imageView, nullptr);
  }
}

VulkanSampler::VulkanSampler(VulkanDevice* owner, const RenderSamplerSpec& desc) : device(owner) {
  // Indexed by the numeric value of the spec's border colour, so the order of this table must
  // follow that enum. The first two entries both give transparent black, as does any value of 4 or
  // more through the check below.
  static constexpr VkBorderColor kBorders[] = {VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK,
                                               VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK,
                                               VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK, VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE};
  auto filter = [](RenderFilter value) { return value == RenderFilter::LINEAR ? VK_FILTER_LINEAR : VK_FILTER_NEAREST; };
  VkSamplerCreateInfo info = {VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
  info.minFilter = filter(desc.minFilter);
  info.magFilter = filter(desc.magFilter);
  info.mipmapMode =
      desc.mipmapMode == RenderMipmapMode::LINEAR ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
  info.addressModeU = toVkSamplerAddressMode(desc.addressU);
  info.addressModeV = toVkSamplerAddressMode(desc.addressV);
  info.addressModeW = toVkSamplerAddressMode(desc.addressW);
  info.mipLodBias = desc.mipLODBias;
  info.anisotropyEnable = desc.anisotropyEnabled;
  info.maxAnisotropy = float(desc.maxAnisotropy);
  info.compareEnable = desc.comparisonEnabled;
  info.compareOp = toVkCompareOp(desc.comparisonFunc);
  info.minLod = desc.minLOD;
  info.maxLod = desc.maxLOD;
  const uint32_t border = uint32_t(desc.borderColor);
  info.borderColor = border < 4 ? kBorders[border] : VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
  vkSucceeded("vkCreateSampler", vkCreateSampler(device->device, &info, nullptr, &sampler));
}

VulkanSampler::~VulkanSampler() {
  if (sampler != VK_NULL_HANDLE) {
    vkDestroySampler(device->device, sampler, nullptr);
  }
}

// Picks one memory type for the whole pool from the heap kind. If none fits or the pool cannot be
// made, allocatorPool is not filled in by a successful creation, and the destructor's null test
// covers that case.
VulkanPool::VulkanPool(VulkanDevice* owner, const RenderPoolSpec& desc) : device(owner) {
  // No resource exists yet whose requirements could narrow the choice, so the mask leaves all 32
  // possible memory types open.
  const uint32_t memoryType = device->allocator->findMemoryType(0xFFFFFFFFu, memoryAccessFor(desc.heapKind));
  if (memoryType == UINT32_MAX) {
    printVkFailure("vmaFindMemoryTypeIndex", VK_ERROR_FEATURE_NOT_PRESENT);
    return;
  }
  vkSucceeded("vmaCreatePool",
              device->allocator->createPool(memoryType, desc.minBlockCount, desc.maxBlockCount, &allocatorPool));
}

VulkanPool::~VulkanPool() {
  if (allocatorPool != nullptr) {
    device->allocator->destroyPool(allocatorPool);
  }
}

// Passing this makes the buffer take its memory from allocatorPool; the device's own createBuffer
// passes null instead.
std::unique_ptr<RenderBuffer> VulkanPool::createBuffer(const RenderBufferSpec& desc) {
  return std::make_unique<VulkanBuffer>(device, this, desc);
}

std::unique_ptr<RenderTexture> VulkanPool::createTexture(const RenderTextureSpec& desc) {
  return std::make_unique<VulkanTexture>(device, this, desc);
}

std::unique_ptr<RenderBuffer> VulkanDevice::createBuffer(const RenderBufferSpec& desc) {
  return std::make_unique<VulkanBuffer>(this, nullptr, desc);
}

std::unique_ptr<RenderTexture> VulkanDevice::createTexture(const RenderTextureSpec& desc) {
  return std::make_unique<VulkanTexture>(this, nullptr, desc);
}

std::unique_ptr<RenderSampler> VulkanDevice::createSampler(const RenderSamplerSpec& desc) {
  return std::make_unique<VulkanSampler>(this, desc);
}

std::unique_ptr<RenderPool> VulkanDevice::createPool(const RenderPoolSpec& desc) {
  return std::make_unique<VulkanPool>(this, desc);
}

}  // namespace Vyre
