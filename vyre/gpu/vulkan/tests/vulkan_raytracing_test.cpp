// Acceleration structures built and traced on lavapipe: one instance over a
// bottom-level structure of one or several meshes, a 4 x 4 launch whose rays hit a
// mesh or miss. Devices without ray tracing skip these tests.
#include <gtest/gtest.h>

#include "gpu_fixture.h"
#include "trace_rchit_spv.h"
#include "trace_rgen_spv.h"
#include "trace_rmiss_spv.h"
#include "vyre/gpu/vulkan/vulkan_device.h"
#include "vyre/gpu/vulkan/vulkan_pipeline.h"

using namespace Vyre;

namespace {

// Holds what the ray tracing tests share: a buffer helper, the pipeline, a mesh description and
// traceMeshes(), which builds both levels, traces and returns the cells.
class VulkanRaytracingTest : public gputest::GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    // If the base setup failed fatally there may be no device to ask, so the capabilities are read
    // only when it did not. A skip in SetUp() also keeps the test body from running.
    if (!HasFatalFailure() && !device->getCapabilities().raytracing)
      GTEST_SKIP() << "the Vulkan device has no ray tracing (VK_KHR_ray_tracing_pipeline with acceleration "
                      "structures and buffer device addresses)";
  }

  std::unique_ptr<RenderBuffer> deviceBuffer(uint64_t size, RenderFlags usage) {
    return makeBuffer(size, RenderHeapKind::DEFAULT, usage);
  }

  // The trace test's pipeline: ray generation "raygen", miss "miss" and the hit group
  // "hit" around the closest-hit shader, with the shaders kept alive in `shaders`.
  std::unique_ptr<RenderPipeline> tracePipeline(const RenderPipelineLayout* layout,
                                                std::vector<std::unique_ptr<RenderShader>>& shaders) {
    // `shaders` has to be empty on entry, since the libraries below take elements 0, 1 and 2.
    // Their pointers are read after the last push_back; growing the vector moves the owners but
    // not the shaders.
    shaders.push_back(shader(trace_rgen_spv, sizeof(trace_rgen_spv)));
    shaders.push_back(shader(trace_rmiss_spv, sizeof(trace_rmiss_spv)));
    shaders.push_back(shader(trace_rchit_spv, sizeof(trace_rchit_spv)));
    // All three modules have the entry point "main", so the export names are what tells them apart
    // in the pipeline.
    const RenderRayExport rayGenExport = {"main", RenderRayShaderType::RAYGEN, "raygen", nullptr, 0};
    const RenderRayExport missExport = {"main", RenderRayShaderType::MISS, "miss", nullptr, 0};
    const RenderRayExport hitExport = {"main", RenderRayShaderType::CLOSEST_HIT, "closest", nullptr, 0};
    const RenderRayLibrary libraries[] = {
        {shaders[0].get(), &rayGenExport, 1}, {shaders[1].get(), &missExport, 1}, {shaders[2].get(), &hitExport, 1}};
    // The group refers to its closest-hit shader by the export name "closest", and lookups later
    // use the group's own name "hit". The null names leave the other shaders out of the group.
    const RenderHitGroup hitGroup = {"hit", "closest", nullptr, nullptr};
    RenderRayPipelineSpec pipelineSpec;
    pipelineSpec.libraries = libraries;
    pipelineSpec.librariesCount = 3;
    pipelineSpec.hitGroups = &hitGroup;
    pipelineSpec.hitGroupsCount = 1;
    pipelineSpec.pipelineLayout = layout;
    // The payload is 4 bytes, and the 8 bytes of attributes are the two barycentric floats of a
    // triangle hit. A recursion depth of 1 lets ray generation trace but leaves no room for hit or
    // miss shaders to trace further.
    pipelineSpec.maxPayloadSize = 4;
    pipelineSpec.maxAttributeSize = 8;
    pipelineSpec.maxRecursionDepth = 1;
    return device->createRaytracingPipeline(pipelineSpec, nullptr);
  }

  // Builds one bottom-level structure of `meshes` under one instance (custom index 5)
  // and traces a kSize x kSize launch straight down +z through the cells' centres.
  // Each cell reads 7 for a miss, else 1005 + 100 x the index of the mesh it hit.
  std::vector<uint32_t> traceMeshes(const RenderBottomLevelMesh* meshes, uint32_t meshCount) {
    RenderBottomLevelBuildInfo bottom;
    // The build info has to come first, because it supplies the sizes for the structure's buffer
    // and its scratch buffer.
    device->setBottomLevelASBuildInfo(bottom, meshes, meshCount, false, true);
    auto bottomBuffer = deviceBuffer(bottom.accelerationStructureSize, RenderBufferUsage::ACCELERATION_STRUCTURE);
    auto bottomScratch = deviceBuffer(bottom.scratchSize, RenderBufferUsage::ACCELERATION_STRUCTURE_SCRATCH);
    // The structure takes up its whole buffer from offset 0, so the instance below can name it by
    // that buffer and offset.
    RenderStructureSpec bottomSpec = {RenderStructureKind::BOTTOM_LEVEL, bottomBuffer.get(), 0,
                                      bottom.accelerationStructureSize};
    auto bottomStructure = device->createAccelerationStructure(bottomSpec);

    RenderTopLevelInstance instance;
    instance.bottomLevelAS = {bottomBuffer.get(), 0};
    instance.instanceID = 5;
    // All eight mask bits are set, so the instance is not hidden from a ray whose mask has any bit
    // set.
    instance.instanceMask = 0xFF;
    // Ones on the diagonal leave the mesh unscaled and unrotated, so its coordinates line up
    // directly with the launch cells.
    instance.transform[0][0] = instance.transform[1][1] = instance.transform[2][2] = 1.0f;
    RenderTopLevelBuildInfo top;
    device->setTopLevelASBuildInfo(top, &instance, 1, false, true);
    // The top-level build reads its instances from a buffer, so the records prepared on the CPU
    // are uploaded before the build is recorded.
    auto instanceBuffer = uploadBuffer(top.instancesBufferData.data(), top.instancesBufferData.size(),
                                       RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
    auto topBuffer = deviceBuffer(top.accelerationStructureSize, RenderBufferUsage::ACCELERATION_STRUCTURE);
    auto topScratch = deviceBuffer(top.scratchSize, RenderBufferUsage::ACCELERATION_STRUCTURE_SCRATCH);
    RenderStructureSpec topSpec = {RenderStructureKind::TOP_LEVEL, topBuffer.get(), 0, top.accelerationStructureSize};
    auto topStructure = device->createAccelerationStructure(topSpec);

    const RenderDescriptorBinding bindings[] = {{RenderDescriptorKind::ACCELERATION_STRUCTURE, 1, 0, nullptr},
                                                {RenderDescriptorKind::READ_WRITE_STRUCTURED_BUFFER, 1, 1, nullptr}};
    RenderDescriptorSetSpec setSpec;
    setSpec.bindings = bindings;
    setSpec.bindingCount = 2;
    RenderLayoutSpec layoutSpec;
    layoutSpec.descriptorSets = &setSpec;
    layoutSpec.descriptorSetCount = 1;
    auto layout = device->createPipelineLayout(layoutSpec);
    auto set = device->createDescriptorSet(setSpec);
    // One 32-bit value per cell: 4 * 4 * 4 = 64 bytes.
    const uint64_t resultBytes = kSize * kSize * 4;
    auto result = deviceBuffer(resultBytes, RenderBufferUsage::STORAGE | RenderBufferUsage::UNORDERED_ACCESS);
    // Index 0 is the structure to trace and index 1 the buffer for the cells, in the order of
    // `bindings`.
    set->setAccelerationStructure(0, topStructure.get());
    set->setBuffer(1, result.get());

    std::vector<std::unique_ptr<RenderShader>> shaders;
    auto pipeline = tracePipeline(layout.get(), shaders);
    // Shaders and hit groups share one numbering: ray generation 0, miss 1, then the hit group 2.
    // The closest-hit shader is reached through its group.
    EXPECT_EQ(pipeline->getProgram("raygen"), 0u);
    EXPECT_EQ(pipeline->getProgram("miss"), 1u);
    EXPECT_EQ(pipeline->getProgram("hit"), 2u);

    // `groups` only points at these arrays, so they have to live until the binding table info has
    // been filled in.
    const uint32_t rayGenPrograms[] = {pipeline->getProgram("raygen")};
    const uint32_t missPrograms[] = {pipeline->getProgram("miss")};
    const uint32_t hitPrograms[] = {pipeline->getProgram("hit")};
    RenderBindingTableGroups groups;
    groups.rayGen = {rayGenPrograms, 1};
    groups.miss = {missPrograms, 1};
    groups.hitGroup = {hitPrograms, 1};
    RenderBindingTableInfo table;
    device->setShaderBindingTableInfo(table, groups, pipeline.get(), nullptr);
    EXPECT_FALSE(table.tableBufferData.empty());
    // The table is padded to a multiple of 256 bytes.
    EXPECT_EQ(table.tableBufferData.size() % 256, 0u);
    auto tableBuffer = uploadBuffer(table.tableBufferData.data(), table.tableBufferData.size(),
                                    RenderBufferUsage::SHADER_BINDING_TABLE);

    // The order of recording matters: the bottom level is built, then the top level that refers to
    // it, then the rays are traced, with a barrier between each step and the next. Without them a
    // later step could read a structure still being written.
    list->buildBottomLevelAS(bottomStructure.get(), {bottomScratch.get(), 0}, bottom);
    const RenderBufferTransition afterBottom[] = {{bottomBuffer.get(), RenderBufferAccess::READ}};
    list->barriers(RenderStageMask::COMPUTE, afterBottom, 1, nullptr, 0);
    list->buildTopLevelAS(topStructure.get(), {topScratch.get(), 0}, {instanceBuffer.get(), 0}, top);
    // The top level becomes readable for the trace, and the result buffer is made ready for the
    // shader's writes.
    const RenderBufferTransition afterTop[] = {{topBuffer.get(), RenderBufferAccess::READ},
                                               {result.get(), RenderBufferAccess::WRITE}};
    list->barriers(RenderStageMask::COMPUTE, afterTop, 2, nullptr, 0);
    list->setPipeline(pipeline.get());
    list->setRaytracingPipelineLayout(layout.get());
    list->setRaytracingDescriptorSet(set.get(), 0);
    list->traceRays(kSize, kSize, 1, {tableBuffer.get(), 0}, table.regions);
    // Makes the copy below wait until the trace has written its cells.
    const RenderBufferTransition toCopy[] = {{result.get(), RenderBufferAccess::READ}};
    list->barriers(RenderStageMask::COPY, toCopy, 1, nullptr, 0);
    auto readback = makeBuffer(resultBytes, RenderHeapKind::READBACK);
    list->copyBuffer(readback.get(), result.get());
    // The buffers, structures, pipeline and descriptor set are locals of this method, so the GPU
    // has to be done with them before it returns.
    submitAndWait();

    const std::vector<uint8_t> bytes = readBuffer(*readback, resultBytes);
    std::vector<uint32_t> cells(kSize * kSize);
    // Copying the bytes into a vector of uint32_t avoids reading them through a pointer of the
    // wrong type.
    std::memcpy(cells.data(), bytes.data(), resultBytes);
    return cells;
  }

  // A non-indexed mesh of three-component float vertices.
  static RenderBottomLevelMesh triangleMesh(RenderBuffer* vertices, uint32_t vertexCount) {
    // The stride of 12 bytes is three tightly packed floats. A caller may add an index buffer
    // afterwards, as the two-mesh test does for its quad. The mesh stores the vertex buffer's
    // pointer without owning it.
    RenderBottomLevelMesh mesh;
    mesh.vertexBuffer = {vertices, 0};
    mesh.vertexFormat = RenderPixelFormat::R32G32B32_FLOAT;
    mesh.vertexCount = vertexCount;
    mesh.vertexStride = 12;
    mesh.isOpaque = true;
    return mesh;
  }

  // Cells along each side of the launch. The shader bytecode does not follow this value, so the
  // meshes in the tests are laid out for 4.
  static constexpr uint32_t kSize = 4;
};

}  // namespace

// Checks the numbers and bytes prepared on the CPU; nothing is built or traced here. The zeroed
// vertices and indices are enough because only counts, sizes, flags and addresses are compared.
TEST_F(VulkanRaytracingTest, BuildInfoSizesAndInstanceRecords) {
  const float vertices[9 * 3] = {};
  auto vertexBuffer = uploadBuffer(vertices, sizeof(vertices), RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
  const uint16_t indices[10] = {};
  auto indexBuffer = uploadBuffer(indices, sizeof(indices), RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
  RenderBottomLevelMesh meshes[2];
  meshes[0].vertexBuffer = {vertexBuffer.get(), 0};
  meshes[0].vertexFormat = RenderPixelFormat::R32G32B32_FLOAT;
  meshes[0].vertexCount = 9;
  meshes[0].vertexStride = 12;
  meshes[0].isOpaque = true;
  // The second mesh shares the first one's vertices and differs in having 16-bit indices and not
  // being opaque, so each field checked below has two cases.
  meshes[1] = meshes[0];
  meshes[1].indexBuffer = {indexBuffer.get(), 0};
  meshes[1].indexFormat = RenderPixelFormat::R16_UINT;
  meshes[1].indexCount = 10;
  meshes[1].isOpaque = false;
  RenderBottomLevelBuildInfo bottom;
  device->setBottomLevelASBuildInfo(bottom, meshes, 2, false, true);
  EXPECT_EQ(bottom.meshCount, 2u);
  // Nine vertices make three triangles. Ten indices also make three, as 10 / 3 drops the odd
  // index.
  EXPECT_EQ(bottom.primitiveCount, 3u + 3u);
  EXPECT_EQ(bottom.scratchSize % 256, 0u);
  EXPECT_EQ(bottom.accelerationStructureSize % 256, 0u);
  EXPECT_GT(bottom.accelerationStructureSize, 0u);
  // One byte array holds a geometry and a build range for each of the two meshes; the two
  // accessors below give typed pointers into it, so `bottom` has to outlive them.
  ASSERT_EQ(bottom.buildData.size(),
            2 * (sizeof(VkAccelerationStructureGeometryKHR) + sizeof(VkAccelerationStructureBuildRangeInfoKHR)));
  const VkAccelerationStructureGeometryKHR* geometries = bottomLevelGeometries(bottom);
  const VkAccelerationStructureBuildRangeInfoKHR* ranges = bottomLevelRanges(bottom);
  EXPECT_EQ(ranges[0].primitiveCount, 3u) << "nine vertices";
  EXPECT_EQ(ranges[1].primitiveCount, 3u) << "ten indices";
  EXPECT_EQ(ranges[1].primitiveOffset, 0u);
  EXPECT_EQ(geometries[0].flags,
            VkGeometryFlagsKHR(VK_GEOMETRY_OPAQUE_BIT_KHR | VK_GEOMETRY_NO_DUPLICATE_ANY_HIT_INVOCATION_BIT_KHR));
  EXPECT_EQ(geometries[0].geometry.triangles.indexType, VK_INDEX_TYPE_NONE_KHR);
  // Clearing isOpaque removes the opaque bit alone; the bit against duplicate any-hit calls stays.
  EXPECT_EQ(geometries[1].flags, VkGeometryFlagsKHR(VK_GEOMETRY_NO_DUPLICATE_ANY_HIT_INVOCATION_BIT_KHR));
  EXPECT_EQ(geometries[1].geometry.triangles.indexType, VK_INDEX_TYPE_UINT16);

  auto structureBuffer = deviceBuffer(bottom.accelerationStructureSize, RenderBufferUsage::ACCELERATION_STRUCTURE);
  RenderTopLevelInstance instance;
  // The offset is there to show that it gets added to the buffer's address in the record. Vulkan
  // wants acceleration structures at multiples of 256 bytes.
  instance.bottomLevelAS = {structureBuffer.get(), 256};
  // The id, the mask and the hit group contribution are each wider than their field in the record.
  // Cut to 24, 8 and 24 bits they become 0x234567, 0xFF and 0xBCDEF1. An id that was not cut would
  // spill into the mask byte sharing its word.
  instance.instanceID = 0x1234567;
  instance.instanceMask = 0x1FF;
  instance.instanceContributionToHitGroupIndex = 0xABCDEF1;
  instance.cullDisable = true;
  instance.transform[0][0] = instance.transform[1][1] = instance.transform[2][2] = 1.0f;
  instance.transform[2][3] = 9.5f;
  RenderTopLevelBuildInfo top;
  device->setTopLevelASBuildInfo(top, &instance, 1, true, false);
  // One VkAccelerationStructureInstanceKHR is 64 bytes: 48 of transform, two packed words and an
  // 8-byte reference.
  ASSERT_EQ(top.instancesBufferData.size(), 64u);
  const uint8_t* record = top.instancesBufferData.data();
  float translation;
  // The transform is three rows of four floats, so row 2, column 3 is float 2 * 4 + 3 = 11, at
  // byte 44.
  std::memcpy(&translation, record + 44, 4);
  EXPECT_EQ(translation, 9.5f);
  uint32_t word;
  std::memcpy(&word, record + 48, 4);
  EXPECT_EQ(word, 0x234567u | (0xFFu << 24)) << "id keeps 24 bits, mask 8";
  // The hit group contribution fills the low 24 bits and the instance flags the top 8, where
  // cullDisable sets the facing-cull bit.
  std::memcpy(&word, record + 52, 4);
  EXPECT_EQ(word, 0xBCDEF1u | (uint32_t(VK_GEOMETRY_INSTANCE_TRIANGLE_FACING_CULL_DISABLE_BIT_KHR) << 24));
  uint64_t reference;
  std::memcpy(&reference, record + 56, 8);
  EXPECT_EQ(reference, static_cast<VulkanDevice&>(*device).bufferDeviceAddress(structureBuffer.get()) + 256);
  EXPECT_EQ(top.instanceCount, 1u);
  EXPECT_EQ(top.scratchSize % 256, 0u);
}

TEST_F(VulkanRaytracingTest, TraceHitsAndMissesOneTriangle) {
  // Corners (0,0), (4.5,0), (0,4.5) at z = 0: a ray through cell (x, y) hits when x + y <= 3.
  const float vertices[] = {0, 0, 0, 4.5f, 0, 0, 0, 4.5f, 0};
  auto vertexBuffer = uploadBuffer(vertices, sizeof(vertices), RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
  // Rays go through cell centres: cell (1, 2) is at 1.5 + 2.5 = 4, inside the 4.5 diagonal, and
  // cell (2, 2) at 5 is outside. Ten of the 16 cells hit.
  const RenderBottomLevelMesh mesh = triangleMesh(vertexBuffer.get(), 3);
  const std::vector<uint32_t> cells = traceMeshes(&mesh, 1);
  for (uint32_t y = 0; y < kSize; y++) {
    for (uint32_t x = 0; x < kSize; x++) {
      // A hit reads 1000 plus the instance's index 5, with nothing added for mesh 0.
      EXPECT_EQ(cells[y * kSize + x], x + y <= 3 ? 1005u : 7u) << "cell " << x << "," << y;
    }
  }
}

TEST_F(VulkanRaytracingTest, TraceReachesEveryMeshOfOneBottomLevelBuild) {
  // Mesh 0: one triangle with corners (0,0), (2.2,0), (0,2.2), hit where x + y <= 1.
  // Mesh 1: an indexed quad of two triangles over cells x >= 2 and y >= 2; its
  // vertices follow two unused ones, so a build that read mesh 0's count for it
  // (or none at all) misses some of its cells.
  const float triangle[] = {0, 0, 0, 2.2f, 0, 0, 0, 2.2f, 0};
  const float quad[] = {9, 9, 9, 9, 9, 9, 2, 2, 0, 4, 2, 0, 4, 4, 0, 2, 4, 0};
  // Indices 2 to 5 skip the two vertices at (9, 9, 9). The triangles share the diagonal from (2,
  // 2) to (4, 4), which runs through the centres of cells (2, 2) and (3, 3). Either triangle may
  // take those hits, as the value names the mesh and not the triangle.
  const uint32_t quadIndices[] = {2, 3, 4, 2, 4, 5};
  auto triangleBuffer = uploadBuffer(triangle, sizeof(triangle), RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
  auto quadBuffer = uploadBuffer(quad, sizeof(quad), RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
  auto indexBuffer = uploadBuffer(quadIndices, sizeof(quadIndices), RenderBufferUsage::ACCELERATION_STRUCTURE_INPUT);
  // The quad is described by its six vertices first; the index fields set below then make its
  // triangle count 6 / 3 = 2.
  RenderBottomLevelMesh meshes[2] = {triangleMesh(triangleBuffer.get(), 3), triangleMesh(quadBuffer.get(), 6)};
  meshes[1].indexBuffer = {indexBuffer.get(), 0};
  meshes[1].indexFormat = RenderPixelFormat::R32_UINT;
  meshes[1].indexCount = 6;
  const std::vector<uint32_t> cells = traceMeshes(meshes, 2);
  for (uint32_t y = 0; y < kSize; y++) {
    for (uint32_t x = 0; x < kSize; x++) {
      // The two meshes share no cell: x + y <= 1 cannot hold where both x and y are at least 2.
      // Mesh 1 reads 1005 + 100 = 1105, and a cell such as (1, 1), in neither mesh, reads 7.
      const uint32_t expected = x + y <= 1 ? 1005u : (x >= 2 && y >= 2 ? 1105u : 7u);
      EXPECT_EQ(cells[y * kSize + x], expected) << "cell " << x << "," << y;
    }
  }
}
