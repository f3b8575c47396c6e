/*
 * Turns descriptions of shaders, layouts, pipelines and framebuffers into Vulkan objects, held by
 * wrappers whose destructors release the handles. The constructors do the work: they translate the
 * description into create infos kept in locals and per-thread scratch lists, then call Vulkan
 * while those are still alive. Graphics pipelines and framebuffers each make a render pass of
 * their own, and the two work together when those passes are compatible. Ray tracing pipelines
 * number their shader groups, and getProgram hands out those numbers. A failed Vulkan call does
 * not stop construction, so the destructors test for null handles.
 */
#include "vyre/gpu/vulkan/vulkan_pipeline.h"

#include <algorithm>
#include <cstdio>

#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_resources.h"

namespace Vyre {

namespace {

// Fills `info` from the desc constants (values as consecutive 32-bit words); null when there are none.
const VkSpecializationInfo* specialization(const RenderSpecConstant* constants, uint32_t count,
                                           VkSpecializationInfo& info) {
  // `info` is left untouched here, so callers may pass it uninitialised as long as they go through
  // the returned pointer.
  if (count == 0) {
    return nullptr;
  }
  // The entries and values must survive until the pipeline is created, so no code between here and
  // that call may ask for these two lists again.
  auto& entries = scratchList<VkSpecializationMapEntry>();
  // The second template argument selects a separate uint32_t list, distinct from the plain
  // scratchList<uint32_t>() used elsewhere.
  auto& values = scratchList<uint32_t, 1>();
  for (uint32_t i = 0; i < count; i++) {
    // Constant i sits at byte 4 * i and is 4 bytes long. Three constants get offsets 0, 4 and 8,
    // and the data size below comes to 12 bytes.
    entries.push_back({constants[i].index, 4 * i, 4});
    values.push_back(constants[i].value);
  }
  info = {count, entries.data(), 4 * size_t(count), values.data()};
  return &info;
}

// The result borrows the module handle and the entry point's characters from the shader, so the
// shader must be non-null and outlive the pipeline creation call. A null `specializationInfo`
// leaves the shader's constants at their built-in defaults.
VkPipelineShaderStageCreateInfo shaderStage(VkShaderStageFlagBits stage, const RenderShader* shader,
                                            const VkSpecializationInfo* specializationInfo) {
  const auto* vulkanShader = static_cast<const VulkanShader*>(shader);
  VkPipelineShaderStageCreateInfo info = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
  info.stage = stage;
  info.module = vulkanShader->module;
  info.pName = vulkanShader->entryPointName.c_str();
  info.pSpecializationInfo = specializationInfo;
  return info;
}

}  // namespace

// Builds the module straight from the caller's bytes. `size` is in bytes although the code is read
// as 32-bit words, so Vulkan needs it to be a multiple of 4 and `data` to be aligned for uint32_t.
// A null entry point is stored as an empty string, because constructing a std::string from null is
// undefined. The name is kept because shaderStage passes it on for each pipeline that uses the
// shader.
VulkanShader::VulkanShader(VulkanDevice* owner, const void* data, uint64_t size, const char* entryPoint,
                           RenderShaderEncoding encoding)
    : entryPointName(entryPoint != nullptr ? entryPoint : ""), device(owner), format(encoding) {
  VkShaderModuleCreateInfo info = {VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
  info.codeSize = size;
  info.pCode = static_cast<const uint32_t*>(data);
  vkSucceeded("vkCreateShaderModule", vkCreateShaderModule(device->device, &info, nullptr, &module));
}

VulkanShader::~VulkanShader() {
  if (module != VK_NULL_HANDLE) {
    vkDestroyShaderModule(device->device, module, nullptr);
  }
}

// Creates the descriptor set layouts first, since the pipeline layout is made from their handles.
// A set's position in `desc.descriptorSets` becomes its set number in the shaders, so the order
// matters.
VulkanPipelineLayout::VulkanPipelineLayout(VulkanDevice* owner, const RenderLayoutSpec& desc) : device(owner) {
  for (uint32_t i = 0; i < desc.pushConstantRangeCount; i++) {
    const RenderPushConstantRange& range = desc.pushConstantRanges[i];
    pushConstantRanges.push_back({toVkShaderStageFlags(range.stageFlags), range.offset, range.size});
  }
  // A flat array of handles is needed because Vulkan can't read them out of the owning wrappers.
  // It is needed just for this constructor, while the wrappers stay with the object.
  auto& setLayouts = scratchList<VkDescriptorSetLayout>();
  for (uint32_t i = 0; i < desc.descriptorSetCount; i++) {
    descriptorSetLayouts.push_back(std::make_unique<VulkanDescriptorSetLayout>(device, desc.descriptorSets[i]));
    setLayouts.push_back(descriptorSetLayouts.back()->layout);
  }
  VkPipelineLayoutCreateInfo info = {VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
  info.setLayoutCount = uint32_t(setLayouts.size());
  info.pSetLayouts = setLayouts.data();
  info.pushConstantRangeCount = uint32_t(pushConstantRanges.size());
  info.pPushConstantRanges = pushConstantRanges.empty() ? nullptr : pushConstantRanges.data();
  vkSucceeded("vkCreatePipelineLayout", vkCreatePipelineLayout(device->device, &info, nullptr, &layout));
}

// The body runs before the members are destroyed, so the pipeline layout goes first and the
// descriptor set layouts it was made from go after it.
VulkanPipelineLayout::~VulkanPipelineLayout() {
  if (layout != VK_NULL_HANDLE) {
    vkDestroyPipelineLayout(device->device, layout, nullptr);
  }
}

// Runs after a derived destructor. VulkanGraphicsPipeline has already destroyed and nulled the
// handle by then, so the test keeps it from being destroyed twice.
VulkanPipeline::~VulkanPipeline() {
  if (pipeline != VK_NULL_HANDLE) {
    vkDestroyPipeline(device->device, pipeline, nullptr);
  }
}

// Plain pipelines have no named programs, so the name is ignored and the answer is 0.
// VulkanRaytracingPipeline has its own lookup.
uint32_t VulkanPipeline::getProgram(const std::string&) const { return 0; }

// Needs a compute shader and a pipeline layout, as both are dereferenced without a test. The
// specialisation constants are optional.
VulkanComputePipeline::VulkanComputePipeline(VulkanDevice* owner, const RenderComputePipelineSpec& desc)
    : VulkanPipeline(owner, RenderPipelineKind::COMPUTE) {
  // Declared here rather than inside the helper because `info.stage` may point at it until the
  // create call returns.
  VkSpecializationInfo specializationInfo;
  VkComputePipelineCreateInfo info = {VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
  info.stage = shaderStage(VK_SHADER_STAGE_COMPUTE_BIT, desc.computeShader,
                           specialization(desc.specConstants, desc.specConstantsCount, specializationInfo));
  info.layout = static_cast<const VulkanPipelineLayout*>(desc.pipelineLayout)->layout;
  vkSucceeded("vkCreateComputePipelines",
              vkCreateComputePipelines(device->device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline));
}

// Maps a signed position on a 16-step grid, -8 to 7, linearly onto the device's coordinate range,
// so that -8 gives `low` and 7 gives `high`. With a range of 0 to 0.9375 the step is 0.9375 / 15 =
// 0.0625, and a value of 0 becomes 8 * 0.0625 = 0.5, the middle of the pixel.
float sampleLocationCoordinate(int8_t value, float low, float high) {
  return float(value + 8) * ((high - low) / 15.0f) + low;
}

namespace {

// The parts of a graphics pipeline's create info, each from the description. Lists they point
// at are per-thread scratch lists of their own type, valid until that list is asked for
// again.
const std::vector<VkPipelineShaderStageCreateInfo>& graphicsStages(const RenderGraphicsPipelineSpec& desc,
                                                                   const VkSpecializationInfo* shared) {
  // A stage is added only for a shader that is present, so a depth-only pipeline can leave out the
  // pixel shader. The stages share one set of constants; Vulkan ignores entries whose constant ID
  // a shader does not declare.
  auto& stages = scratchList<VkPipelineShaderStageCreateInfo>();
  if (desc.vertexShader != nullptr) {
    stages.push_back(shaderStage(VK_SHADER_STAGE_VERTEX_BIT, desc.vertexShader, shared));
  }
  if (desc.geometryShader != nullptr) {
    stages.push_back(shaderStage(VK_SHADER_STAGE_GEOMETRY_BIT, desc.geometryShader, shared));
  }
  if (desc.pixelShader != nullptr) {
    stages.push_back(shaderStage(VK_SHADER_STAGE_FRAGMENT_BIT, desc.pixelShader, shared));
  }
  // This is a reference to the scratch list itself, not a copy. It stays good in the pipeline
  // constructor because the other state helpers use lists of different element types.
  return stages;
}

VkPipelineVertexInputStateCreateInfo vertexInputState(const RenderGraphicsPipelineSpec& desc) {
  auto& vertexBindings = scratchList<VkVertexInputBindingDescription>();
  for (uint32_t i = 0; i < desc.inputSlotsCount; i++) {
    const RenderInputSlot& slot = desc.inputSlots[i];
    // A classification other than these two yields a placeholder that is not a real input rate, so
    // descriptions must use one of them.
    const VkVertexInputRate rate =
        slot.classification == RenderInputClassification::PER_VERTEX     ? VK_VERTEX_INPUT_RATE_VERTEX
        : slot.classification == RenderInputClassification::PER_INSTANCE ? VK_VERTEX_INPUT_RATE_INSTANCE
                                                                         : VK_VERTEX_INPUT_RATE_MAX_ENUM;
    // The binding number is the slot's own index, not its place in the array. Elements name their
    // slot by that same index below, so slots may be listed in any order or with gaps.
    vertexBindings.push_back({slot.index, slot.stride, rate});
  }
  auto& attributes = scratchList<VkVertexInputAttributeDescription>();
  for (uint32_t i = 0; i < desc.inputElementsCount; i++) {
    const RenderInputElement& element = desc.inputElements[i];
    attributes.push_back({element.location, element.slotIndex, toVkFormat(element.format), element.alignedByteOffset});
  }
  VkPipelineVertexInputStateCreateInfo vertexInput = {VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
  // With no slots and no elements both counts are 0 and Vulkan does not read the pointers, which
  // suits shaders that fetch or generate their own vertices.
  vertexInput.vertexBindingDescriptionCount = uint32_t(vertexBindings.size());
  vertexInput.pVertexBindingDescriptions = vertexBindings.data();
  vertexInput.vertexAttributeDescriptionCount = uint32_t(attributes.size());
  vertexInput.pVertexAttributeDescriptions = attributes.data();
  return vertexInput;
}

VkPipelineRasterizationStateCreateInfo rasterizationState(const RenderGraphicsPipelineSpec& desc) {
  VkPipelineRasterizationStateCreateInfo raster = {VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO};
  // Core Vulkan ties the two together: turning depth clamping on turns clipping against the near
  // and far planes off. The flag is therefore the inverse of the description's.
  raster.depthClampEnable = !desc.depthClipEnabled;
  raster.polygonMode = VK_POLYGON_MODE_FILL;
  raster.cullMode = toVkCullMode(desc.cullMode);
  // The winding is fixed, so `cullMode` is read with clockwise triangles as the front faces.
  // Changing it would swap front and back culling for all graphics pipelines made here.
  raster.frontFace = VK_FRONT_FACE_CLOCKWISE;
  // Left at zero this would be invalid: widths other than 1.0 need the wide lines device feature.
  raster.lineWidth = 1.0f;
  return raster;
}

// `sampleLocations` receives the programmable sample positions when the description enables
// them; the result then points at it. `range` is the device's coordinate range.
VkPipelineMultisampleStateCreateInfo multisampleState(const RenderGraphicsPipelineSpec& desc, const float* range,
                                                      VkPipelineSampleLocationsStateCreateInfoEXT& sampleLocations) {
  const uint32_t sampleCount = desc.multisampling.sampleCount;
  VkPipelineMultisampleStateCreateInfo multisample = {VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO};
  // The sample count flags have the same values as the counts they stand for, so 4 samples is
  // VK_SAMPLE_COUNT_4_BIT. The cast holds for powers of two from 1 to 64; a count of 0 or 3 is not
  // a valid flag.
  multisample.rasterizationSamples = VkSampleCountFlagBits(sampleCount);
  multisample.alphaToCoverageEnable = desc.alphaToCoverageEnabled;
  if (desc.multisampling.sampleLocationsEnabled) {
    auto& locations = scratchList<VkSampleLocationEXT>();
    // At most 16 positions are taken from the description, whatever the sample count says.
    for (uint32_t i = 0; i < sampleCount && i < 16; i++) {
      const RenderSampleLocation& location = desc.multisampling.sampleLocations[i];
      // Both axes use the same range, since Vulkan reports one pair of limits for x and y alike.
      locations.push_back({sampleLocationCoordinate(location.x, range[0], range[1]),
                           sampleLocationCoordinate(location.y, range[0], range[1])});
    }
    sampleLocations.sampleLocationsEnable = VK_TRUE;
    sampleLocations.sampleLocationsInfo = {VK_STRUCTURE_TYPE_SAMPLE_LOCATIONS_INFO_EXT};
    sampleLocations.sampleLocationsInfo.sampleLocationsPerPixel = VkSampleCountFlagBits(sampleCount);
    // A 1 by 1 grid means that all pixels share the same positions. Vulkan expects the number of
    // locations to be samples per pixel times grid area, so 4 samples need exactly 4 entries.
    sampleLocations.sampleLocationsInfo.sampleLocationGridSize = {1, 1};
    sampleLocations.sampleLocationsInfo.sampleLocationsCount = uint32_t(locations.size());
    sampleLocations.sampleLocationsInfo.pSampleLocations = locations.data();
    // The address is of the caller's structure, so it remains valid when `multisample` is returned
    // by value. The caller must keep that structure until the pipeline is created.
    multisample.pNext = &sampleLocations;
  }
  return multisample;
}

// Fields not set here are zero from the aggregate initialisation, so the stencil test and the
// depth bounds test are off. The 0 to 1 bounds thus have no effect on drawing.
VkPipelineDepthStencilStateCreateInfo depthStencilState(const RenderGraphicsPipelineSpec& desc) {
  VkPipelineDepthStencilStateCreateInfo depthStencil = {VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO};
  depthStencil.depthTestEnable = desc.depthEnabled;
  depthStencil.depthWriteEnable = desc.depthWriteEnabled;
  depthStencil.depthCompareOp = toVkCompareOp(desc.depthFunction);
  depthStencil.minDepthBounds = 0.0f;
  depthStencil.maxDepthBounds = 1.0f;
  return depthStencil;
}

VkPipelineColorBlendStateCreateInfo colorBlendState(const RenderGraphicsPipelineSpec& desc) {
  auto& blendAttachments = scratchList<VkPipelineColorBlendAttachmentState>();
  // The limit of 8 matches the one used for the colour formats in the pipeline constructor. The
  // two must agree, because Vulkan wants as many blend states as the subpass has colour
  // attachments.
  for (uint32_t i = 0; i < desc.renderTargetCount && i < 8; i++) {
    const RenderBlendTarget& target = desc.renderTargetBlend[i];
    VkPipelineColorBlendAttachmentState state = {};
    state.blendEnable = target.blendEnabled;
    state.srcColorBlendFactor = toVkBlendFactor(target.srcBlend);
    state.dstColorBlendFactor = toVkBlendFactor(target.dstBlend);
    state.colorBlendOp = toVkBlendOp(target.blendOp);
    state.srcAlphaBlendFactor = toVkBlendFactor(target.srcBlendAlpha);
    state.dstAlphaBlendFactor = toVkBlendFactor(target.dstBlendAlpha);
    state.alphaBlendOp = toVkBlendOp(target.blendOpAlpha);
    // Copied bit for bit, so the description's mask must use Vulkan's order: red 1, green 2, blue
    // 4, alpha 8. A mask of 0xF writes all four channels and 0 writes none.
    state.colorWriteMask = target.renderTargetWriteMask;
    blendAttachments.push_back(state);
  }
  VkPipelineColorBlendStateCreateInfo blend = {VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO};
  blend.logicOpEnable = desc.logicOpEnabled;
  blend.logicOp = toVkLogicOp(desc.logicOp);
  blend.attachmentCount = uint32_t(blendAttachments.size());
  blend.pAttachments = blendAttachments.data();
  return blend;
}

}  // namespace

// Gathers the fixed-function state, makes a render pass from the target formats, then creates the
// pipeline. The state structures stay in this scope because the final create info refers to them
// by address.
VulkanGraphicsPipeline::VulkanGraphicsPipeline(VulkanDevice* owner, const RenderGraphicsPipelineSpec& desc)
    : VulkanPipeline(owner, RenderPipelineKind::GRAPHICS) {
  VkSpecializationInfo specializationInfo;
  const VkSpecializationInfo* shared = specialization(desc.specConstants, desc.specConstantsCount, specializationInfo);
  // Bound by reference to a scratch list; asking for another list of shader stages before the
  // create call would change it.
  const std::vector<VkPipelineShaderStageCreateInfo>& stages = graphicsStages(desc, shared);
  const VkPipelineVertexInputStateCreateInfo vertexInput = vertexInputState(desc);
  VkPipelineInputAssemblyStateCreateInfo inputAssembly = {VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO};
  inputAssembly.topology = toVkPrimitiveTopology(desc.primitiveTopology);
  VkPipelineViewportStateCreateInfo viewport = {VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO};
  viewport.viewportCount = desc.renderTargetCount;
  viewport.scissorCount = desc.renderTargetCount;
  const VkPipelineRasterizationStateCreateInfo raster = rasterizationState(desc);
  // Lives here so that `multisample` can chain to it. When sample locations are not enabled
  // nothing points at it and it is not read.
  VkPipelineSampleLocationsStateCreateInfoEXT sampleLocations = {
      VK_STRUCTURE_TYPE_PIPELINE_SAMPLE_LOCATIONS_STATE_CREATE_INFO_EXT};
  const VkPipelineMultisampleStateCreateInfo multisample =
      multisampleState(desc, device->sampleLocationsProperties.sampleLocationCoordinateRange, sampleLocations);
  const VkPipelineDepthStencilStateCreateInfo depthStencil = depthStencilState(desc);
  const VkPipelineColorBlendStateCreateInfo blend = colorBlendState(desc);
  // Viewports and scissors are dynamic, so no rectangles are given at creation and the command
  // buffer has to set both before it draws. One pipeline then serves targets of different sizes.
  static constexpr VkDynamicState kDynamicStates[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
  VkPipelineDynamicStateCreateInfo dynamic = {VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO};
  dynamic.dynamicStateCount = 2;
  dynamic.pDynamicStates = kDynamicStates;

  VkFormat colorFormats[8];
  // Just the entries below the render target count are written. The same capped count goes to the
  // render pass, so the uninitialised rest is not used.
  for (uint32_t i = 0; i < desc.renderTargetCount && i < 8; i++) {
    colorFormats[i] = toVkFormat(desc.renderTargetFormat[i]);
  }
  // Vulkan lets a pipeline run inside another render pass if the attachment formats and sample
  // counts match, regardless of load and store operations or layouts. That is why this pass can be
  // made from formats alone, before the framebuffer is known.
  renderPass = device->createCompatibleRenderPass(colorFormats, std::min(desc.renderTargetCount, 8u),
                                                  toVkFormat(desc.depthTargetFormat),
                                                  VkSampleCountFlagBits(desc.multisampling.sampleCount));
  // Without a render pass there is nothing to create the pipeline against, so the constructor
  // stops before the create call.
  if (renderPass == VK_NULL_HANDLE) {
    return;
  }
  VkGraphicsPipelineCreateInfo info = {VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO};
  info.stageCount = uint32_t(stages.size());
  info.pStages = stages.data();
  info.pVertexInputState = &vertexInput;
  info.pInputAssemblyState = &inputAssembly;
  info.pViewportState = &viewport;
  info.pRasterizationState = &raster;
  info.pMultisampleState = &multisample;
  info.pDepthStencilState = &depthStencil;
  info.pColorBlendState = &blend;
  info.pDynamicState = &dynamic;
  // The layout must be non-null. It has to cover the push constants and descriptor sets that the
  // shaders use.
  info.layout = static_cast<const VulkanPipelineLayout*>(desc.pipelineLayout)->layout;
  info.renderPass = renderPass;
  vkSucceeded("vkCreateGraphicsPipelines",
              vkCreateGraphicsPipelines(device->device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline));
}

// Takes the pipeline down before the render pass it was created with. The base destructor, which
// runs last, could not keep that order.
VulkanGraphicsPipeline::~VulkanGraphicsPipeline() {
  if (pipeline != VK_NULL_HANDLE) {
    vkDestroyPipeline(device->device, pipeline, nullptr);
    // The base destructor also destroys a non-null handle, so without this reset the pipeline
    // would be destroyed twice.
    pipeline = VK_NULL_HANDLE;
  }
  if (renderPass != VK_NULL_HANDLE) {
    vkDestroyRenderPass(device->device, renderPass, nullptr);
  }
}

namespace {

// The stage of each ray shader type, by RenderRayShaderType's value.
constexpr VkShaderStageFlagBits kRayStages[] = {VkShaderStageFlagBits(0),        VK_SHADER_STAGE_RAYGEN_BIT_KHR,
                                                VK_SHADER_STAGE_MISS_BIT_KHR,    VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR,
                                                VK_SHADER_STAGE_ANY_HIT_BIT_KHR, VK_SHADER_STAGE_INTERSECTION_BIT_KHR,
                                                VK_SHADER_STAGE_CALLABLE_BIT_KHR};

// Each export has its own specialisation, alive until the pipeline is made.
struct ExportSpecialization {
  std::vector<VkSpecializationMapEntry> entries;
  std::vector<uint32_t> values;
  // Points into the two lists above, so it is filled after they have stopped growing. A shader
  // stage in turn points at this field, so the whole object must stay at its address.
  VkSpecializationInfo info = {};
};

// The stages and groups of a ray tracing pipeline as they are gathered.
struct RayPipelineParts {
  std::vector<ExportSpecialization> specializations;
  // A position in this list is the stage number that the shader groups refer to.
  std::vector<VkPipelineShaderStageCreateInfo> stages;
  // A position in this list is the program number that getProgram returns and that selects a
  // handle for the shader binding table.
  std::vector<VkRayTracingShaderGroupCreateInfoKHR> groups;
  // Export name to position in `stages`. Filled by addExportStages and read by addHitGroups.
  std::unordered_map<std::string, uint32_t> stageOfProgram;
};

// A group that runs a single shader. The other slots must be marked unused explicitly, because 0
// would mean the first stage. addHitGroups also starts from this with the general slot unused.
VkRayTracingShaderGroupCreateInfoKHR generalGroup(uint32_t stage) {
  VkRayTracingShaderGroupCreateInfoKHR group = {VK_STRUCTURE_TYPE_RAY_TRACING_SHADER_GROUP_CREATE_INFO_KHR};
  group.type = VK_RAY_TRACING_SHADER_GROUP_TYPE_GENERAL_KHR;
  group.generalShader = stage;
  group.closestHitShader = VK_SHADER_UNUSED_KHR;
  group.anyHitShader = VK_SHADER_UNUSED_KHR;
  group.intersectionShader = VK_SHADER_UNUSED_KHR;
  return group;
}

// The export's constants as consecutive 32-bit words; `specialization` stays where it is,
// its info pointing into its own lists.
void fillSpecialization(const RenderRayExport& rayExport, ExportSpecialization& specialization) {
  for (uint32_t c = 0; c < rayExport.specConstantsCount; c++) {
    specialization.entries.push_back({rayExport.specConstants[c].index, 4 * c, 4});
    specialization.values.push_back(rayExport.specConstants[c].value);
  }
  // Written after the loop because each push may reallocate the lists and leave earlier pointers
  // dangling.
  specialization.info = {uint32_t(specialization.entries.size()), specialization.entries.data(),
                         4 * specialization.values.size(), specialization.values.data()};
}

// One stage per export of every library; ray generation and miss shaders are also a
// general group each, registered under their name in `programs`.
void addExportStages(const RenderRayPipelineSpec& desc, RayPipelineParts& parts,
                     std::unordered_map<std::string, uint32_t>& programs) {
  // Counts the exports of all libraries together: libraries with 3 and 2 exports need room for 5.
  size_t exportCount = 0;
  for (uint32_t l = 0; l < desc.librariesCount; l++) {
    exportCount += desc.libraries[l].exportsCount;
  }
  // Reserved up front: the stages point at the specialisations.
  parts.specializations.reserve(exportCount);
  for (uint32_t l = 0; l < desc.librariesCount; l++) {
    const RenderRayLibrary& library = desc.libraries[l];
    // The exports of one library share its shader module and differ in entry point, type and
    // constants.
    const auto* module = static_cast<const VulkanShader*>(library.shader);
    for (uint32_t e = 0; e < library.exportsCount; e++) {
      const RenderRayExport& rayExport = library.exports[e];
      // Stays within the reserved capacity, so earlier elements keep their addresses and the
      // stages already pointing at them remain valid.
      ExportSpecialization& specialization = parts.specializations.emplace_back();
      fillSpecialization(rayExport, specialization);
      VkPipelineShaderStageCreateInfo stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
      const uint32_t type = uint32_t(rayExport.type);
      // A value past the end of the table yields no stage bit instead of an out-of-bounds read.
      stage.stage = type < 7 ? kRayStages[type] : VkShaderStageFlagBits(0);
      stage.module = module->module;
      // The import name is the entry point inside the module. Its characters are borrowed from the
      // description, which must last until the pipeline is created.
      stage.pName = rayExport.importName;
      stage.pSpecializationInfo = specialization.entries.empty() ? nullptr : &specialization.info;
      // The export name is an optional alias for lookups. It lets one entry point be exported
      // several times, for instance with different constants.
      const std::string name = rayExport.exportName != nullptr ? rayExport.exportName : rayExport.importName;
      const uint32_t stageIndex = uint32_t(parts.stages.size());
      // If two exports share a name, the later one wins the lookup, though both stages stay in the
      // list.
      parts.stageOfProgram[name] = stageIndex;
      parts.stages.push_back(stage);
      // Closest-hit, any-hit and intersection shaders get no group here; they become part of the
      // groups made by addHitGroups.
      if (rayExport.type == RenderRayShaderType::RAYGEN || rayExport.type == RenderRayShaderType::MISS) {
        // Taken before the push, so it is the index the new group is about to get.
        programs[name] = uint32_t(parts.groups.size());
        parts.groups.push_back(generalGroup(stageIndex));
      }
    }
  }
}

// One triangles hit group per desc hit group, its shaders found among the exports' stages
// by name; registered under the group's name in `programs`.
void addHitGroups(const RenderRayPipelineSpec& desc, RayPipelineParts& parts,
                  std::unordered_map<std::string, uint32_t>& programs) {
  // A missing name and a name that was not exported both give an unused slot, so a misspelt shader
  // name produces no message here.
  auto stageOf = [&](const char* name) {
    if (name == nullptr) {
      return VK_SHADER_UNUSED_KHR;
    }
    const auto found = parts.stageOfProgram.find(name);
    return found != parts.stageOfProgram.end() ? found->second : VK_SHADER_UNUSED_KHR;
  };
  for (uint32_t h = 0; h < desc.hitGroupsCount; h++) {
    const RenderHitGroup& hitGroup = desc.hitGroups[h];
    VkRayTracingShaderGroupCreateInfoKHR group = generalGroup(VK_SHADER_UNUSED_KHR);
    group.type = VK_RAY_TRACING_SHADER_GROUP_TYPE_TRIANGLES_HIT_GROUP_KHR;
    group.closestHitShader = stageOf(hitGroup.closestHitName);
    group.anyHitShader = stageOf(hitGroup.anyHitName);
    group.intersectionShader = stageOf(hitGroup.intersectionName);
    // Hit groups continue the numbering of the general groups. With exports ray generation, miss
    // and closest hit, the stages are 0, 1 and 2, the first two take groups 0 and 1, and a hit
    // group using the third becomes program 2 with closest-hit stage 2. A name already in
    // `programs` is given the new number.
    programs[hitGroup.hitGroupName] = uint32_t(parts.groups.size());
    parts.groups.push_back(group);
  }
}

}  // namespace

VulkanRaytracingPipeline::VulkanRaytracingPipeline(VulkanDevice* owner, const RenderRayPipelineSpec& desc)
    : VulkanPipeline(owner, RenderPipelineKind::RAYTRACING) {
  RayPipelineParts parts;
  // Must come before addHitGroups, which looks up the stages recorded here and numbers its groups
  // after these.
  addExportStages(desc, parts, programs);
  addHitGroups(desc, parts, programs);
  VkRayTracingPipelineCreateInfoKHR info = {VK_STRUCTURE_TYPE_RAY_TRACING_PIPELINE_CREATE_INFO_KHR};
  info.stageCount = uint32_t(parts.stages.size());
  info.pStages = parts.stages.data();
  info.groupCount = uint32_t(parts.groups.size());
  info.pGroups = parts.groups.data();
  info.maxPipelineRayRecursionDepth = desc.maxRecursionDepth;
  info.layout = static_cast<const VulkanPipelineLayout*>(desc.pipelineLayout)->layout;
  // The two null handles mean no deferred operation and no pipeline cache, so `parts` is no longer
  // needed once the call returns.
  if (vkSucceeded("vkCreateRayTracingPipelinesKHR",
                  vkCreateRayTracingPipelinesKHR(device->device, VK_NULL_HANDLE, VK_NULL_HANDLE, 1, &info, nullptr,
                                                 &pipeline))) {
    // Set only on success. setShaderBindingTableInfo uses this count to ask for handles and to
    // reject program numbers beyond it.
    groupCount = uint32_t(parts.groups.size());
  }
}

// An unknown name gives 0, which is also the number of the first group, so a result of 0 does not
// prove that the name exists.
uint32_t VulkanRaytracingPipeline::getProgram(const std::string& name) const {
  const auto found = programs.find(name);
  return found != programs.end() ? found->second : 0;
}

// Picks the layout with the load and store operations for a framebuffer's depth attachment. Both
// cases load the old contents. A read-only attachment on a device without store operation NONE
// gets STORE, while keeping the read-only layout.
DepthAttachmentOps depthAttachmentOps(bool readOnly, bool storeOpNoneSupported) {
  if (!readOnly) {
    return {VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_ATTACHMENT_LOAD_OP_LOAD, VK_ATTACHMENT_STORE_OP_STORE};
  }
  // A read-only depth attachment may be sampled in the same pass: it is loaded so
  // that depth tests see its contents, and never stored, so the pass writes nothing
  // the shaders read.
  return {VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL, VK_ATTACHMENT_LOAD_OP_LOAD,
          storeOpNoneSupported ? VK_ATTACHMENT_STORE_OP_NONE : VK_ATTACHMENT_STORE_OP_STORE};
}

// Collects the attachments, makes a matching render pass, then the framebuffer. Attachments of
// 1920 by 1080 and 1280 by 1440 give 1280 by 1080, as each dimension is minimised on its own. The
// texture pointers are kept but not owned, so the textures must outlive this object.
VulkanFramebuffer::VulkanFramebuffer(VulkanDevice* owner, const RenderFramebufferSpec& desc)
    : device(owner), depthAttachmentReadOnly(desc.depthAttachmentReadOnly) {
  // `attachments` and `views` run in parallel, colours first and depth last. The render pass and
  // the framebuffer match them by index, so an entry added to one needs its partner in the other.
  auto& attachments = scratchList<VkAttachmentDescription>();
  auto& views = scratchList<VkImageView>();
  for (uint32_t i = 0; i < desc.colorAttachmentsCount; i++) {
    const auto* texture = static_cast<const VulkanTexture*>(desc.colorAttachments[i]);
    colorAttachments.push_back(texture);
    views.push_back(texture->defaultView);
    // The framebuffer covers what every attachment holds: the smallest of them.
    width = i == 0 ? texture->desc.width : std::min(width, texture->desc.width);
    height = i == 0 ? texture->desc.height : std::min(height, texture->desc.height);
    attachments.push_back(colorAttachmentDescription(toVkFormat(texture->desc.format),
                                                     VkSampleCountFlagBits(texture->desc.multisampling.sampleCount)));
  }
  if (desc.depthAttachment != nullptr) {
    depthAttachment = static_cast<const VulkanTexture*>(desc.depthAttachment);
    views.push_back(depthAttachment->defaultView);
    // With no colour attachment there is no earlier size to compare with, so the depth texture's
    // size is taken as it is.
    const bool first = desc.colorAttachmentsCount == 0;
    width = first ? depthAttachment->desc.width : std::min(width, depthAttachment->desc.width);
    height = first ? depthAttachment->desc.height : std::min(height, depthAttachment->desc.height);
    const DepthAttachmentOps ops = depthAttachmentOps(desc.depthAttachmentReadOnly, device->loadStoreOpNoneSupported);
    // The operations are passed twice, once for depth and once for stencil, so both parts are
    // treated alike.
    attachments.push_back(attachmentDescription(toVkFormat(depthAttachment->desc.format),
                                                VkSampleCountFlagBits(depthAttachment->desc.multisampling.sampleCount),
                                                ops.layout, ops.loadOp, ops.storeOp, ops.loadOp, ops.storeOp));
  }
  renderPass =
      device->createSingleSubpassRenderPass(attachments, desc.colorAttachmentsCount, depthAttachment != nullptr);
  if (renderPass == VK_NULL_HANDLE) {
    return;
  }
  VkFramebufferCreateInfo info = {VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO};
  info.renderPass = renderPass;
  info.attachmentCount = uint32_t(views.size());
  info.pAttachments = views.data();
  info.width = width;
  info.height = height;
  info.layers = 1;
  vkSucceeded("vkCreateFramebuffer", vkCreateFramebuffer(device->device, &info, nullptr, &framebuffer));
}

// The framebuffer goes before the render pass it was created with. The textures and their views
// are left alone.
VulkanFramebuffer::~VulkanFramebuffer() {
  if (framebuffer != VK_NULL_HANDLE) {
    vkDestroyFramebuffer(device->device, framebuffer, nullptr);
  }
  if (renderPass != VK_NULL_HANDLE) {
    vkDestroyRenderPass(device->device, renderPass, nullptr);
  }
}

uint32_t VulkanFramebuffer::getWidth() const { return width; }

uint32_t VulkanFramebuffer::getHeight() const { return height; }

// Compares object identity, so another texture with the same size and format does not count.
bool VulkanFramebuffer::contains(const RenderTexture* texture) const {
  for (const VulkanTexture* attachment : colorAttachments) {
    if (attachment == texture) {
      return true;
    }
  }
  // The null test matters when `texture` is null: without it a framebuffer with no depth
  // attachment would claim to contain it.
  return depthAttachment != nullptr && depthAttachment == texture;
}

// As with the create methods below, an object comes back even if Vulkan refused the request. It
// keeps a pointer to this device, which must therefore outlive it.
std::unique_ptr<RenderShader> VulkanDevice::createShader(const void* data, uint64_t size, const char* entryPointName,
                                                         RenderShaderEncoding format) {
  return std::make_unique<VulkanShader>(this, data, size, entryPointName, format);
}

std::unique_ptr<RenderPipelineLayout> VulkanDevice::createPipelineLayout(const RenderLayoutSpec& desc) {
  return std::make_unique<VulkanPipelineLayout>(this, desc);
}

std::unique_ptr<RenderPipeline> VulkanDevice::createComputePipeline(const RenderComputePipelineSpec& desc) {
  return std::make_unique<VulkanComputePipeline>(this, desc);
}

// The description and what it points at are needed during this call, not to draw with the pipeline
// later.
std::unique_ptr<RenderPipeline> VulkanDevice::createGraphicsPipeline(const RenderGraphicsPipelineSpec& desc) {
  return std::make_unique<VulkanGraphicsPipeline>(this, desc);
}

std::unique_ptr<RenderFramebuffer> VulkanDevice::createFramebuffer(const RenderFramebufferSpec& desc) {
  return std::make_unique<VulkanFramebuffer>(this, desc);
}

}  // namespace Vyre
