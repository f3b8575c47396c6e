// Acceleration structures, their build preparation and shader binding tables.
// Everything here needs a device that reports ray tracing; on other devices each
// request prints one line and makes nothing.
#include <cstdio>
#include <cstring>

#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_pipeline.h"
#include "vyre/gpu/vulkan/vulkan_resources.h"

namespace Vyre {

namespace {

// Rounds up to a multiple, which need not be a power of two. With alignment 256, 300 becomes 512
// and 256 stays 256. An alignment of 0 means no requirement and avoids a division by zero.
uint64_t alignUp(uint64_t value, uint64_t alignment) {
  return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

// The preferences are independent bits, but Vulkan accepts at most one of them in a build, so
// callers should choose one or neither.
VkBuildAccelerationStructureFlagsKHR buildFlags(bool preferFastBuild, bool preferFastTrace) {
  VkBuildAccelerationStructureFlagsKHR flags = 0;
  if (preferFastBuild) {
    flags |= VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_BUILD_BIT_KHR;
  }
  if (preferFastTrace) {
    flags |= VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR;
  }
  return flags;
}

}  // namespace

// `buildData` holds the geometries first and the build ranges straight after them. The pointer is
// good until `buildData` is resized or reassigned.
const VkAccelerationStructureGeometryKHR* bottomLevelGeometries(const RenderBottomLevelBuildInfo& buildInfo) {
  return reinterpret_cast<const VkAccelerationStructureGeometryKHR*>(buildInfo.buildData.data());
}

// The ranges begin after `meshCount` geometries: for 3 meshes at 3 * 96 = 288 bytes. `meshCount`
// must therefore be the count the data was laid out with.
const VkAccelerationStructureBuildRangeInfoKHR* bottomLevelRanges(const RenderBottomLevelBuildInfo& buildInfo) {
  return reinterpret_cast<const VkAccelerationStructureBuildRangeInfoKHR*>(
      buildInfo.buildData.data() + sizeof(VkAccelerationStructureGeometryKHR) * buildInfo.meshCount);
}

void printRaytracingUnavailable() { std::fprintf(stderr, "Ray tracing is not supported by this device.\n"); }

// A null buffer gives address 0. For a real one, Vulkan requires that it was created with device
// address usage.
VkDeviceAddress VulkanDevice::bufferDeviceAddress(const RenderBuffer* buffer) const {
  if (buffer == nullptr) {
    return 0;
  }
  VkBufferDeviceAddressInfo info = {VK_STRUCTURE_TYPE_BUFFER_DEVICE_ADDRESS_INFO};
  info.buffer = static_cast<const VulkanBuffer*>(buffer)->buffer;
  return vkGetBufferDeviceAddress(device, &info);
}

// The structure occupies a range of the caller's buffer and has no memory of its own, so the
// buffer must outlive it. Vulkan requires the offset to be a multiple of 256. The sizes from the
// build info methods are rounded to 256, so structures packed end to end meet this: one needing
// 300 bytes reports 512, and the next can start there.
VulkanAccelerationStructure::VulkanAccelerationStructure(VulkanDevice* owner, const RenderStructureSpec& desc)
    : device(owner), kind(desc.kind) {
  VkAccelerationStructureCreateInfoKHR info = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_CREATE_INFO_KHR};
  info.buffer = static_cast<const VulkanBuffer*>(desc.buffer)->buffer;
  info.offset = desc.offset;
  info.size = desc.size;
  // A kind other than TOP_LEVEL is treated as bottom level.
  info.type = desc.kind == RenderStructureKind::TOP_LEVEL ? VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR
                                                          : VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
  vkSucceeded("vkCreateAccelerationStructureKHR",
              vkCreateAccelerationStructureKHR(device->device, &info, nullptr, &structure));
}

VulkanAccelerationStructure::~VulkanAccelerationStructure() {
  if (structure != VK_NULL_HANDLE) {
    vkDestroyAccelerationStructureKHR(device->device, structure, nullptr);
  }
}

std::unique_ptr<RenderPipeline> VulkanDevice::createRaytracingPipeline(const RenderRayPipelineSpec& desc,
                                                                       const RenderPipeline*) {
  if (!capabilities.raytracing) {
    printRaytracingUnavailable();
    // A plain pipeline stands in, with no Vulkan object made for it, and its getProgram answers 0.
    // It is not a VulkanRaytracingPipeline, so code must check the capability before casting to
    // that type, as setShaderBindingTableInfo does.
    return std::make_unique<VulkanPipeline>(this, RenderPipelineKind::RAYTRACING);
  }
  return std::make_unique<VulkanRaytracingPipeline>(this, desc);
}

std::unique_ptr<RenderAccelerationStructure> VulkanDevice::createAccelerationStructure(
    const RenderStructureSpec& desc) {
  if (!capabilities.raytracing || desc.buffer == nullptr) {
    printRaytracingUnavailable();
    RenderStructureSpec empty;
    empty.kind = desc.kind;
    return std::make_unique<VulkanAccelerationStructure>(this, empty);
  }
  return std::make_unique<VulkanAccelerationStructure>(this, desc);
}

// Translates the meshes into Vulkan geometries and ranges, stores them in `buildInfo` for the
// later build, and asks the driver how much memory that build needs. Nothing is built here.
// Without ray tracing `buildInfo` is left as it was.
void VulkanDevice::setBottomLevelASBuildInfo(RenderBottomLevelBuildInfo& buildInfo, const RenderBottomLevelMesh* meshes,
                                             uint32_t meshCount, bool preferFastBuild, bool preferFastTrace) {
  if (!capabilities.raytracing) {
    printRaytracingUnavailable();
    return;
  }
  // Pins the layout of `buildData`: 96 + 16 = 112 bytes per mesh. As 96 is a multiple of 8, the
  // ranges that follow the geometries are suitably aligned.
  static_assert(sizeof(VkAccelerationStructureGeometryKHR) == 96);
  static_assert(sizeof(VkAccelerationStructureBuildRangeInfoKHR) == 16);
  // Set before bottomLevelRanges is called below, which uses it to find where the ranges start.
  buildInfo.meshCount = meshCount;
  buildInfo.buildData.assign(
      (sizeof(VkAccelerationStructureGeometryKHR) + sizeof(VkAccelerationStructureBuildRangeInfoKHR)) * meshCount, 0);
  auto* geometries = reinterpret_cast<VkAccelerationStructureGeometryKHR*>(buildInfo.buildData.data());
  // The helper returns a const pointer for readers. Casting that away is allowed because
  // `buildInfo` itself is not const here.
  auto* ranges = const_cast<VkAccelerationStructureBuildRangeInfoKHR*>(bottomLevelRanges(buildInfo));
  // The size query wants one primitive count per geometry, in the same order.
  auto& primitiveCounts = scratchList<uint32_t>();
  uint32_t totalPrimitives = 0;
  for (uint32_t i = 0; i < meshCount; i++) {
    const RenderBottomLevelMesh& mesh = meshes[i];
    VkAccelerationStructureGeometryKHR geometry = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR};
    geometry.geometryType = VK_GEOMETRY_TYPE_TRIANGLES_KHR;
    // Makes the any-hit shader run at most once per triangle for a ray, which matters to shaders
    // that count or blend hits.
    geometry.flags = VK_GEOMETRY_NO_DUPLICATE_ANY_HIT_INVOCATION_BIT_KHR;
    if (mesh.isOpaque) {
      geometry.flags |= VK_GEOMETRY_OPAQUE_BIT_KHR;
    }
    VkAccelerationStructureGeometryTrianglesDataKHR& triangles = geometry.geometry.triangles;
    triangles.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_TRIANGLES_DATA_KHR;
    triangles.vertexFormat = toVkFormat(mesh.vertexFormat);
    triangles.vertexData.deviceAddress = mesh.vertexBuffer.buffer != nullptr
                                             ? bufferDeviceAddress(mesh.vertexBuffer.buffer) + mesh.vertexBuffer.offset
                                             : 0;
    triangles.vertexStride = mesh.vertexStride;
    // Vulkan wants the highest vertex index, not the count: 100 vertices give 99. The test keeps 0
    // vertices from wrapping round to the largest uint32_t.
    triangles.maxVertex = mesh.vertexCount > 0 ? mesh.vertexCount - 1 : 0;
    uint32_t primitives = 0;
    if (mesh.indexBuffer.buffer != nullptr) {
      triangles.indexType = toVkIndexType(mesh.indexFormat);
      triangles.indexData.deviceAddress = bufferDeviceAddress(mesh.indexBuffer.buffer) + mesh.indexBuffer.offset;
      // Three indices make a triangle and a remainder is dropped, so 10 indices give 3 triangles.
      // Without an index buffer the vertices are counted the same way.
      primitives = mesh.indexCount / 3;
    } else {
      triangles.indexType = VK_INDEX_TYPE_NONE_KHR;
      primitives = mesh.vertexCount / 3;
    }
    std::memcpy(&geometries[i], &geometry, sizeof(geometry));
    // The three offsets are zero because the buffer offsets are already part of the device
    // addresses above.
    const VkAccelerationStructureBuildRangeInfoKHR range = {primitives, 0, 0, 0};
    std::memcpy(&ranges[i], &range, sizeof(range));
    primitiveCounts.push_back(primitives);
    totalPrimitives += primitives;
  }
  // The scratch address and the destination are left unset, as the size query does not read them.
  // A real build has to supply both.
  VkAccelerationStructureBuildGeometryInfoKHR info = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
  info.type = VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR;
  info.flags = buildFlags(preferFastBuild, preferFastTrace);
  info.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
  info.geometryCount = meshCount;
  info.pGeometries = geometries;
  VkAccelerationStructureBuildSizesInfoKHR sizes = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
  vkGetAccelerationStructureBuildSizesKHR(device, VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR, &info,
                                          primitiveCounts.data(), &sizes);
  buildInfo.primitiveCount = totalPrimitives;
  // Kept because the sizes hold only for a build that uses the same flags and geometry as this
  // query.
  buildInfo.preferFastBuild = preferFastBuild;
  buildInfo.preferFastTrace = preferFastTrace;
  buildInfo.scratchSize = alignUp(sizes.buildScratchSize, 256);
  buildInfo.accelerationStructureSize = alignUp(sizes.accelerationStructureSize, 256);
}

// Packs the instances into the byte layout the GPU reads and queries the sizes for that many. The
// caller still has to put `instancesBufferData` into a buffer before building.
void VulkanDevice::setTopLevelASBuildInfo(RenderTopLevelBuildInfo& buildInfo, const RenderTopLevelInstance* instances,
                                          uint32_t instanceCount, bool preferFastBuild, bool preferFastTrace) {
  if (!capabilities.raytracing) {
    printRaytracingUnavailable();
    return;
  }
  static_assert(sizeof(VkAccelerationStructureInstanceKHR) == 64);
  buildInfo.instancesBufferData.assign(sizeof(VkAccelerationStructureInstanceKHR) * instanceCount, 0);
  for (uint32_t i = 0; i < instanceCount; i++) {
    const RenderTopLevelInstance& instance = instances[i];
    VkAccelerationStructureInstanceKHR record = {};
    // Copies 48 bytes, a matrix of 3 rows by 4 columns of floats, so the source must hold 12
    // floats in row order.
    std::memcpy(&record.transform, instance.transform, sizeof(record.transform));
    // The field is 24 bits wide and shares a word with the 8-bit mask. Higher bits are cut off:
    // 0x1000005 becomes 5.
    record.instanceCustomIndex = instance.instanceID & 0xFFFFFF;
    record.mask = instance.instanceMask & 0xFF;
    record.instanceShaderBindingTableRecordOffset = instance.instanceContributionToHitGroupIndex & 0xFFFFFF;
    record.flags = instance.cullDisable ? VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR : 0;
    record.accelerationStructureReference =
        bufferDeviceAddress(instance.bottomLevelAS.buffer) + instance.bottomLevelAS.offset;
    std::memcpy(&buildInfo.instancesBufferData[i * sizeof(record)], &record, sizeof(record));
  }
  // The address of the instance data is left at zero because the size depends on the instance
  // count, not on the contents.
  VkAccelerationStructureGeometryKHR geometry = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR};
  geometry.geometryType = VK_GEOMETRY_TYPE_INSTANCES_KHR;
  geometry.geometry.instances.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_INSTANCES_DATA_KHR;
  VkAccelerationStructureBuildGeometryInfoKHR info = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR};
  info.type = VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR;
  info.flags = buildFlags(preferFastBuild, preferFastTrace);
  info.mode = VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR;
  // A top-level structure has exactly one geometry, and its primitive count is the number of
  // instances, which is why `instanceCount` itself is passed to the query.
  info.geometryCount = 1;
  info.pGeometries = &geometry;
  VkAccelerationStructureBuildSizesInfoKHR sizes = {VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
  vkGetAccelerationStructureBuildSizesKHR(device, VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR, &info,
                                          &instanceCount, &sizes);
  buildInfo.instanceCount = instanceCount;
  buildInfo.preferFastBuild = preferFastBuild;
  buildInfo.preferFastTrace = preferFastTrace;
  buildInfo.scratchSize = alignUp(sizes.buildScratchSize, 256);
  buildInfo.accelerationStructureSize = alignUp(sizes.accelerationStructureSize, 256);
}

// Lays the groups end to end in the order ray generation, miss, hit, callable. With stride 64 and
// counts 1, 2, 0 and 1, the offsets are 0 for ray generation, 64 for miss and 192 for callable.
RenderBindingTableRegions bindingTableRegions(const RenderBindingTableGroups& groups, uint32_t stride) {
  RenderBindingTableRegions regions;
  uint64_t offset = 0;
  auto place = [&](const RenderBindingTableGroup& group, RenderBindingTableRegion& region) {
    // An empty group keeps its default region and does not move the offset, so the next group
    // takes its place.
    if (group.count == 0) {
      return;
    }
    region.offset = offset;
    region.stride = stride;
    // Widened before multiplying so that a large table does not overflow 32 bits.
    region.size = uint64_t(stride) * group.count;
    offset += region.size;
  };
  place(groups.rayGen, regions.rayGen);
  place(groups.miss, regions.miss);
  place(groups.hitGroup, regions.hitGroup);
  place(groups.callable, regions.callable);
  return regions;
}

// Fetches the pipeline's group handles and copies the chosen ones into a table image in
// `tableInfo`, which the caller uploads. A record holds just a handle, with no inline shader data,
// and the descriptor sets are ignored.
void VulkanDevice::setShaderBindingTableInfo(RenderBindingTableInfo& tableInfo, const RenderBindingTableGroups& groups,
                                             const RenderPipeline* pipeline, RenderDescriptorSet* const*) {
  if (!capabilities.raytracing) {
    printRaytracingUnavailable();
    return;
  }
  const auto* rayPipeline = static_cast<const VulkanRaytracingPipeline*>(pipeline);
  const uint32_t handleSize = rayTracingPipelineProperties.shaderGroupHandleSize;
  auto& handles = scratchList<uint8_t>();
  // Handles arrive tightly packed in group order, so program p starts at p * handleSize.
  handles.assign(size_t(handleSize) * rayPipeline->groupCount, 0);
  const VkResult result = vkGetRayTracingShaderGroupHandlesKHR(device, rayPipeline->pipeline, 0,
                                                               rayPipeline->groupCount, handles.size(), handles.data());
  if (!vkSucceeded("vkGetRayTracingShaderGroupHandlesKHR", result)) {
    return;
  }
  // Rounding to the base alignment as well makes each record start a valid region start, so
  // regions can follow one another without padding. A handle of 32 bytes with handle alignment 32
  // and base alignment 64 gives a stride of 64.
  const uint32_t stride = uint32_t(alignUp(alignUp(handleSize, rayTracingPipelineProperties.shaderGroupHandleAlignment),
                                           rayTracingPipelineProperties.shaderGroupBaseAlignment));
  tableInfo.regions = bindingTableRegions(groups, stride);
  const RenderBindingTableRegions& regions = tableInfo.regions;
  const uint64_t total = regions.rayGen.size + regions.miss.size + regions.hitGroup.size + regions.callable.size;
  tableInfo.tableBufferData.assign(alignUp(total, 256), 0);
  auto copyHandles = [&](const RenderBindingTableGroup& group, const RenderBindingTableRegion& region) {
    for (uint32_t i = 0; i < group.count; i++) {
      const uint32_t program = group.programs[i];
      // An unknown program number leaves its record filled with zeros and keeps the later records
      // in their places.
      if (program >= rayPipeline->groupCount) {
        continue;
      }
      // Source and destination use different steps. With handle size 32 and stride 64, program 3
      // is read from byte 96, and as the second record it lands 64 bytes into the region.
      std::memcpy(&tableInfo.tableBufferData[region.offset + uint64_t(i) * region.stride],
                  &handles[size_t(program) * handleSize], handleSize);
    }
  };
  copyHandles(groups.rayGen, regions.rayGen);
  copyHandles(groups.miss, regions.miss);
  copyHandles(groups.hitGroup, regions.hitGroup);
  copyHandles(groups.callable, regions.callable);
}

}  // namespace Vyre
