/*
 * Translates the renderer's own enums and flags into Vulkan's. Most enums go through a table
 * indexed by the enum's numeric value, so the order of the entries is the mapping, and lookup
 * answers a fallback for values past the end. Others use a switch or arithmetic where the
 * numbering allows it, and flags are translated bit by bit into a combined mask. The functions
 * keep no state and report no errors: an unknown value yields either a harmless default or a
 * MAX_ENUM marker that isn't a usable Vulkan value.
 */
#include "vyre/gpu/vulkan/vulkan_conversions.h"

namespace Vyre {

namespace {

// Entry i belongs to the RenderPixelFormat with value i. Neighbours that repeat are separate
// formats of the renderer sharing one Vulkan format, so removing a repeat would shift everything
// after it.
constexpr VkFormat kFormats[] = {
    VK_FORMAT_UNDEFINED,
    VK_FORMAT_R32G32B32A32_SFLOAT,
    VK_FORMAT_R32G32B32A32_SFLOAT,
    VK_FORMAT_R32G32B32A32_UINT,
    VK_FORMAT_R32G32B32A32_SINT,
    VK_FORMAT_R32G32B32_SFLOAT,
    VK_FORMAT_R32G32B32_SFLOAT,
    VK_FORMAT_R32G32B32_UINT,
    VK_FORMAT_R32G32B32_SINT,
    VK_FORMAT_R16G16B16A16_SFLOAT,
    VK_FORMAT_R16G16B16A16_SFLOAT,
    VK_FORMAT_R16G16B16A16_UNORM,
    VK_FORMAT_R16G16B16A16_UINT,
    VK_FORMAT_R16G16B16A16_SNORM,
    VK_FORMAT_R16G16B16A16_SINT,
    VK_FORMAT_R32G32_SFLOAT,
    VK_FORMAT_R32G32_SFLOAT,
    VK_FORMAT_R32G32_UINT,
    VK_FORMAT_R32G32_SINT,
    VK_FORMAT_R8G8B8A8_UNORM,
    VK_FORMAT_R8G8B8A8_UNORM,
    VK_FORMAT_R8G8B8A8_UINT,
    VK_FORMAT_R8G8B8A8_SNORM,
    VK_FORMAT_R8G8B8A8_SINT,
    VK_FORMAT_B8G8R8A8_UNORM,
    VK_FORMAT_R16G16_SFLOAT,
    VK_FORMAT_R16G16_SFLOAT,
    VK_FORMAT_R16G16_UNORM,
    VK_FORMAT_R16G16_UINT,
    VK_FORMAT_R16G16_SNORM,
    VK_FORMAT_R16G16_SINT,
    VK_FORMAT_R32_SFLOAT,
    VK_FORMAT_D32_SFLOAT,
    VK_FORMAT_R32_SFLOAT,
    VK_FORMAT_R32_UINT,
    VK_FORMAT_R32_SINT,
    VK_FORMAT_R8G8_UNORM,
    VK_FORMAT_R8G8_UNORM,
    VK_FORMAT_R8G8_UINT,
    VK_FORMAT_R8G8_SNORM,
    VK_FORMAT_R8G8_SINT,
    VK_FORMAT_R16_SFLOAT,
    VK_FORMAT_R16_SFLOAT,
    VK_FORMAT_D16_UNORM,
    VK_FORMAT_R16_UNORM,
    VK_FORMAT_R16_UINT,
    VK_FORMAT_R16_SNORM,
    VK_FORMAT_R16_SINT,
    VK_FORMAT_R8_UNORM,
    VK_FORMAT_R8_UNORM,
    VK_FORMAT_R8_UINT,
    VK_FORMAT_R8_SNORM,
    VK_FORMAT_R8_SINT,
    VK_FORMAT_BC1_RGBA_UNORM_BLOCK,
    VK_FORMAT_BC1_RGBA_UNORM_BLOCK,
    VK_FORMAT_BC1_RGBA_SRGB_BLOCK,
    VK_FORMAT_BC2_UNORM_BLOCK,
    VK_FORMAT_BC2_UNORM_BLOCK,
    VK_FORMAT_BC2_SRGB_BLOCK,
    VK_FORMAT_BC3_UNORM_BLOCK,
    VK_FORMAT_BC3_UNORM_BLOCK,
    VK_FORMAT_BC3_SRGB_BLOCK,
    VK_FORMAT_BC4_UNORM_BLOCK,
    VK_FORMAT_BC4_UNORM_BLOCK,
    VK_FORMAT_BC4_SNORM_BLOCK,
    VK_FORMAT_BC5_UNORM_BLOCK,
    VK_FORMAT_BC5_UNORM_BLOCK,
    VK_FORMAT_BC5_SNORM_BLOCK,
    VK_FORMAT_BC6H_UFLOAT_BLOCK,
    VK_FORMAT_BC6H_UFLOAT_BLOCK,
    VK_FORMAT_BC6H_SFLOAT_BLOCK,
    VK_FORMAT_BC7_UNORM_BLOCK,
    VK_FORMAT_BC7_UNORM_BLOCK,
    VK_FORMAT_BC7_SRGB_BLOCK,
};
// Catches a format added to or removed from only one side. It can't notice two entries in the
// wrong order.
static_assert(std::size(kFormats) == size_t(RenderPixelFormat::MAX));

// Indexed by RenderTextureState. The transfer layouts appear twice because two different states
// share each of them.
constexpr VkImageLayout kLayouts[] = {
    VK_IMAGE_LAYOUT_UNDEFINED,
    VK_IMAGE_LAYOUT_GENERAL,
    VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
    VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
    VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
    VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL,
    VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
    VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
    VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
    VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
    VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
};

// Values 0 and 1 both give ZERO, so a factor left at zero behaves as the explicit zero factor.
constexpr VkBlendFactor kBlendFactors[] = {
    VK_BLEND_FACTOR_ZERO,
    VK_BLEND_FACTOR_ZERO,
    VK_BLEND_FACTOR_ONE,
    VK_BLEND_FACTOR_SRC_COLOR,
    VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR,
    VK_BLEND_FACTOR_SRC_ALPHA,
    VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
    VK_BLEND_FACTOR_DST_ALPHA,
    VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA,
    VK_BLEND_FACTOR_DST_COLOR,
    VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR,
    VK_BLEND_FACTOR_SRC_ALPHA_SATURATE,
    VK_BLEND_FACTOR_CONSTANT_COLOR,
    VK_BLEND_FACTOR_ONE_MINUS_CONSTANT_COLOR,
    VK_BLEND_FACTOR_SRC1_COLOR,
    VK_BLEND_FACTOR_ONE_MINUS_SRC1_COLOR,
    VK_BLEND_FACTOR_SRC1_ALPHA,
    VK_BLEND_FACTOR_ONE_MINUS_SRC1_ALPHA,
};

// Entry 0 has no Vulkan counterpart and maps to the MAX_ENUM marker, the same answer as for a
// value outside the table.
constexpr VkBlendOp kBlendOps[] = {VK_BLEND_OP_MAX_ENUM,         VK_BLEND_OP_ADD, VK_BLEND_OP_SUBTRACT,
                                   VK_BLEND_OP_REVERSE_SUBTRACT, VK_BLEND_OP_MIN, VK_BLEND_OP_MAX};

// Four kinds of the renderer's buffers become plain storage buffers, as Vulkan has a single
// descriptor type for them.
constexpr VkDescriptorType kDescriptorTypes[] = {
    VK_DESCRIPTOR_TYPE_MAX_ENUM,
    VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,
    VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER,
    VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER,
    VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE,
    VK_DESCRIPTOR_TYPE_STORAGE_IMAGE,
    VK_DESCRIPTOR_TYPE_SAMPLER,
    VK_DESCRIPTOR_TYPE_STORAGE_BUFFER,
    VK_DESCRIPTOR_TYPE_STORAGE_BUFFER,
    VK_DESCRIPTOR_TYPE_STORAGE_BUFFER,
    VK_DESCRIPTOR_TYPE_STORAGE_BUFFER,
    VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR,
};

// Value 0 repeats, like value 1 and like the fallback in toVkSamplerAddressMode.
constexpr VkSamplerAddressMode kAddressModes[] = {
    VK_SAMPLER_ADDRESS_MODE_REPEAT,          VK_SAMPLER_ADDRESS_MODE_REPEAT,
    VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT, VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
    VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER, VK_SAMPLER_ADDRESS_MODE_MIRROR_CLAMP_TO_EDGE,
};

constexpr VkLogicOp kLogicOps[] = {
    VK_LOGIC_OP_MAX_ENUM,      VK_LOGIC_OP_CLEAR,       VK_LOGIC_OP_SET,          VK_LOGIC_OP_COPY,
    VK_LOGIC_OP_COPY_INVERTED, VK_LOGIC_OP_NO_OP,       VK_LOGIC_OP_INVERT,       VK_LOGIC_OP_AND,
    VK_LOGIC_OP_NAND,          VK_LOGIC_OP_OR,          VK_LOGIC_OP_NOR,          VK_LOGIC_OP_XOR,
    VK_LOGIC_OP_EQUIVALENT,    VK_LOGIC_OP_AND_REVERSE, VK_LOGIC_OP_AND_INVERTED, VK_LOGIC_OP_OR_REVERSE,
    VK_LOGIC_OP_OR_INVERTED,
};

constexpr VkPrimitiveTopology kTopologies[] = {
    VK_PRIMITIVE_TOPOLOGY_MAX_ENUM,      VK_PRIMITIVE_TOPOLOGY_POINT_LIST,     VK_PRIMITIVE_TOPOLOGY_LINE_LIST,
    VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_FAN,
};

// VK_CULL_MODE_NONE is itself zero in Vulkan, so it sits at index 1 and an unset mode stays
// distinguishable from it.
constexpr VkCullModeFlags kCullModes[] = {VK_CULL_MODE_FLAG_BITS_MAX_ENUM, VK_CULL_MODE_NONE, VK_CULL_MODE_FRONT_BIT,
                                          VK_CULL_MODE_BACK_BIT};

// Looks `value` up in `table`, answering `fallback` outside it.
template <typename T, size_t N, typename E>
T lookup(const T (&table)[N], E value, T fallback) {
  // A negative enum value turns into a very large index here, so the single comparison rejects it
  // too.
  const size_t index = size_t(value);
  return index < N ? table[index] : fallback;
}

}  // namespace

// An unknown format becomes VK_FORMAT_UNDEFINED, which is also the entry for value 0.
VkFormat toVkFormat(RenderPixelFormat format) { return lookup(kFormats, format, VK_FORMAT_UNDEFINED); }

VkImageLayout toVkImageLayout(RenderTextureState state) { return lookup(kLayouts, state, VK_IMAGE_LAYOUT_UNDEFINED); }

VkBlendFactor toVkBlendFactor(RenderBlendFactor factor) { return lookup(kBlendFactors, factor, VK_BLEND_FACTOR_ZERO); }

VkBlendOp toVkBlendOp(RenderBlendOp op) { return lookup(kBlendOps, op, VK_BLEND_OP_MAX_ENUM); }

// The operators have the same order as Vulkan's but start at 1, so 1 to 8 become 0 to 7: 2 becomes
// 1, VK_COMPARE_OP_LESS. The range check comes first because 0 minus 1 would wrap.
VkCompareOp toVkCompareOp(RenderCompareOp op) {
  const uint32_t value = uint32_t(op);
  return (value >= 1 && value <= 8) ? VkCompareOp(value - 1) : VK_COMPARE_OP_MAX_ENUM;
}

// Values 0 to 6 equal Vulkan's, from identity to alpha, so a cast is enough. Anything larger
// leaves the channel unchanged.
VkComponentSwizzle toVkComponentSwizzle(RenderSwizzle swizzle) {
  const uint32_t value = uint32_t(swizzle);
  return value <= 6 ? VkComponentSwizzle(value) : VK_COMPONENT_SWIZZLE_IDENTITY;
}

VkDescriptorType toVkDescriptorType(RenderDescriptorKind kind) {
  return lookup(kDescriptorTypes, kind, VK_DESCRIPTOR_TYPE_MAX_ENUM);
}

VkSamplerAddressMode toVkSamplerAddressMode(RenderAddressMode mode) {
  return lookup(kAddressModes, mode, VK_SAMPLER_ADDRESS_MODE_REPEAT);
}

VkLogicOp toVkLogicOp(RenderLogicOp op) { return lookup(kLogicOps, op, VK_LOGIC_OP_MAX_ENUM); }

VkPrimitiveTopology toVkPrimitiveTopology(RenderPrimitiveTopology topology) {
  return lookup(kTopologies, topology, VK_PRIMITIVE_TOPOLOGY_MAX_ENUM);
}

VkCullModeFlags toVkCullMode(RenderCullMode mode) {
  // The cast makes the fallback the same type as the table's entries, which lookup needs to deduce
  // T.
  return lookup(kCullModes, mode, VkCullModeFlags(VK_CULL_MODE_FLAG_BITS_MAX_ENUM));
}

VkImageType toVkImageType(RenderTextureDimension dimension) {
  switch (dimension) {
    case RenderTextureDimension::TEXTURE_1D:
      return VK_IMAGE_TYPE_1D;
    case RenderTextureDimension::TEXTURE_3D:
      return VK_IMAGE_TYPE_3D;
    // Everything except 1D and 3D is treated as 2D, as in toVkImageViewType below, so that an
    // image and its view agree.
    default:
      return VK_IMAGE_TYPE_2D;
  }
}

VkImageViewType toVkImageViewType(RenderTextureDimension dimension) {
  switch (dimension) {
    case RenderTextureDimension::TEXTURE_1D:
      return VK_IMAGE_VIEW_TYPE_1D;
    case RenderTextureDimension::TEXTURE_3D:
      return VK_IMAGE_VIEW_TYPE_3D;
    default:
      return VK_IMAGE_VIEW_TYPE_2D;
  }
}

// Only unsigned integer formats can index. The 8-bit type needs the index type extension on the
// device; all other formats give the MAX_ENUM marker.
VkIndexType toVkIndexType(RenderPixelFormat format) {
  switch (format) {
    case RenderPixelFormat::R32_UINT:
      return VK_INDEX_TYPE_UINT32;
    case RenderPixelFormat::R16_UINT:
      return VK_INDEX_TYPE_UINT16;
    case RenderPixelFormat::R8_UINT:
      return VK_INDEX_TYPE_UINT8_EXT;
    default:
      return VK_INDEX_TYPE_MAX_ENUM;
  }
}

// Collects the Vulkan flags of every usage bit that is set. The ray tracing usages add the device
// address flag as well, because builds and shader tables refer to buffers by address rather than
// by handle.
VkBufferUsageFlags toVkBufferUsage(RenderFlags usage) {
  static constexpr struct {
    RenderFlags bit;
    VkBufferUsageFlags vk;
  } kUsage[] = {
      {RenderBufferUsage::VERTEX, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT},
      {RenderBufferUsage::INDEX, VK_BUFFER_USAGE_INDEX_BUFFER_BIT},
      {RenderBufferUsage::STORAGE, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT},
      {RenderBufferUsage::CONSTANT, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT},
      {RenderBufferUsage::FORMATTED, VK_BUFFER_USAGE_UNIFORM_TEXEL_BUFFER_BIT},
      {RenderBufferUsage::ACCELERATION_STRUCTURE,
       VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_STORAGE_BIT_KHR | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT},
      {RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT,
       VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR |
           VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT},
      {RenderBufferUsage::ACCELERATION_STRUCTURE_SCRATCH,
       VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT},
      {RenderBufferUsage::SHADER_BINDING_TABLE,
       VK_BUFFER_USAGE_SHADER_BINDING_TABLE_BIT_KHR | VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT},
  };
  VkBufferUsageFlags flags = 0;
  for (const auto& entry : kUsage) {
    if (usage & entry.bit) {
      flags |= entry.vk;
    }
  }
  // Formatted alone allows only read access through a uniform texel buffer. Together with storage,
  // shaders may also write through a typed view, which needs this extra flag that neither bit
  // brings by itself.
  if ((usage & RenderBufferUsage::FORMATTED) && (usage & RenderBufferUsage::STORAGE)) {
    flags |= VK_BUFFER_USAGE_STORAGE_TEXEL_BUFFER_BIT;
  }
  return flags;
}

VkImageUsageFlags toVkImageUsage(RenderFlags usage) {
  // Every texture can be copied from, copied to and sampled, whatever usage was asked for; the
  // remaining flags depend on `usage`.
  VkImageUsageFlags flags =
      VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT;
  if (usage & RenderTextureUsage::RENDER_TARGET) {
    flags |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
  }
  if (usage & RenderTextureUsage::DEPTH_TARGET) {
    flags |= VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
  }
  if (usage & RenderTextureUsage::STORAGE) {
    flags |= VK_IMAGE_USAGE_STORAGE_BIT;
  }
  return flags;
}

// Moves groups of bits to Vulkan's positions. Bit 0 stays as vertex; bits 1 to 3 shift by 2, past
// the two tessellation bits, so 0x4 becomes 0x10, fragment; the higher group shifts by 4, so 0x10
// becomes 0x100, ray generation. Bits outside the three masks are dropped.
VkShaderStageFlags toVkShaderStageFlags(RenderFlags stages) {
  return ((stages & 0x2F0u) << 4) | ((stages & 0xEu) << 2) | (stages & 0x1u);
}

// Expands the coarse stage groups to all pipeline stages they may involve, so a barrier may wait
// for more than strictly needed. With no group set the result is 0, which the barrier code makes
// valid by adding top or bottom of pipe.
VkPipelineStageFlags toVkPipelineStages(RenderFlags stageMask, bool raytracing) {
  VkPipelineStageFlags stages = 0;
  if (stageMask & RenderStageMask::GRAPHICS) {
    stages |= VK_PIPELINE_STAGE_DRAW_INDIRECT_BIT | VK_PIPELINE_STAGE_VERTEX_INPUT_BIT |
              VK_PIPELINE_STAGE_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_GEOMETRY_SHADER_BIT |
              VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT | VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT |
              VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
  }
  if (stageMask & RenderStageMask::COMPUTE) {
    stages |= VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;
    // Ray tracing work and acceleration structure builds count as compute. Their stage bits may
    // only be used when the extensions are enabled, which is why the caller passes the capability.
    if (raytracing) {
      stages |= VK_PIPELINE_STAGE_RAY_TRACING_SHADER_BIT_KHR | VK_PIPELINE_STAGE_ACCELERATION_STRUCTURE_BUILD_BIT_KHR;
    }
  }
  if (stageMask & RenderStageMask::COPY) {
    // The host stage is included, so that CPU access to mapped memory, as for uploads and
    // read-backs, is covered along with the transfers.
    stages |= VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_HOST_BIT;
  }
  return stages;
}

}  // namespace Vyre
