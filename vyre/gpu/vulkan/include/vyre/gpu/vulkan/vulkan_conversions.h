// Abstract GPU values to Vulkan values.
#pragma once

#include "vyre/gpu/render_types.h"
#include "vyre/gpu/vulkan/vulkan_common.h"

namespace Vyre {

VkFormat toVkFormat(RenderPixelFormat format);
VkImageLayout toVkImageLayout(RenderTextureState state);
VkBlendFactor toVkBlendFactor(RenderBlendFactor factor);
VkBlendOp toVkBlendOp(RenderBlendOp op);
VkCompareOp toVkCompareOp(RenderCompareOp op);
VkComponentSwizzle toVkComponentSwizzle(RenderSwizzle swizzle);
VkDescriptorType toVkDescriptorType(RenderDescriptorKind kind);
VkSamplerAddressMode toVkSamplerAddressMode(RenderAddressMode mode);
VkLogicOp toVkLogicOp(RenderLogicOp op);
VkPrimitiveTopology toVkPrimitiveTopology(RenderPrimitiveTopology topology);
VkCullModeFlags toVkCullMode(RenderCullMode mode);
VkImageType toVkImageType(RenderTextureDimension dimension);
VkImageViewType toVkImageViewType(RenderTextureDimension dimension);
VkIndexType toVkIndexType(RenderPixelFormat format);
VkBufferUsageFlags toVkBufferUsage(RenderFlags usage);
VkImageUsageFlags toVkImageUsage(RenderFlags usage);
// RenderShaderStage bits to Vulkan stage bits (intersection is not carried over).
VkShaderStageFlags toVkShaderStageFlags(RenderFlags stages);
// RenderStageMask bits to pipeline stages; `raytracing` adds the ray stages to COMPUTE.
VkPipelineStageFlags toVkPipelineStages(RenderFlags stageMask, bool raytracing);

}  // namespace Vyre
