// Ray tracing is not built by this back end: the device never reports the
// capability, and the ray-tracing entry points say so and make nothing.
#include <cstdio>

#include "vyre/gpu/vulkan/vulkan_pipeline.h"

namespace Vyre {

void printRaytracingUnavailable() {
    std::fprintf(stderr, "Ray tracing is not supported by this back end.\n");
}

// Neither argument is read. The result is still a non-null pipeline object, so a null check does
// not tell the caller that ray tracing is missing.
std::unique_ptr<RenderPipeline> VulkanDevice::createRaytracingPipeline(const RenderRayPipelineSpec&,
                                                                       const RenderPipeline*) {
    printRaytracingUnavailable();
    return std::make_unique<VulkanRaytracingPipeline>(this);
}

// The structure object is built from the caller's spec alone, without the device, and it too comes
// back non-null.
std::unique_ptr<RenderAccelerationStructure> VulkanDevice::createAccelerationStructure(
    const RenderStructureSpec& spec) {
    printRaytracingUnavailable();
    return std::make_unique<VulkanAccelerationStructure>(spec);
}

void VulkanDevice::setBottomLevelASBuildInfo(RenderBottomLevelBuildInfo& buildInfo, const RenderBottomLevelMesh*,
                                             uint32_t, bool, bool) {
    printRaytracingUnavailable();
    // Resetting the whole struct keeps values from an earlier use from being taken for the answer
    // to this call.
    buildInfo = {};
}

void VulkanDevice::setTopLevelASBuildInfo(RenderTopLevelBuildInfo& buildInfo, const RenderTopLevelInstance*,
                                          uint32_t, bool, bool) {
    printRaytracingUnavailable();
    buildInfo = {};
}

void VulkanDevice::setShaderBindingTableInfo(RenderBindingTableInfo& tableInfo, const RenderBindingTableGroups&,
                                             const RenderPipeline*, RenderDescriptorSet* const*) {
    printRaytracingUnavailable();
    // As with the build infos, the caller's struct is reset, so no stale table layout survives the
    // call.
    tableInfo = {};
}

} // namespace Vyre
