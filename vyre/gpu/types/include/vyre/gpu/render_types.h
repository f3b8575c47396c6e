// Vocabulary shared by every caller of the GPU interface and by its back ends:
// enumerations with fixed numeric values, the description records callers fill
// to create objects and record commands, and what a device reports about itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Xlib's display connection (Display is a typedef of it).
struct _XDisplay;

namespace Vyre {

// The records below refer to these classes by pointer, so forward declarations are enough.
class RenderBuffer;
class RenderTexture;
class RenderAccelerationStructure;
class RenderShader;
class RenderSampler;
class RenderPipelineLayout;

// Values count up from 0 without gaps, and the size table and block range in render_format.cpp are
// written against them. A name added in the middle shifts all later ones, so the table has to
// change with it.
enum class RenderPixelFormat : uint32_t {
  UNKNOWN = 0,
  R32G32B32A32_TYPELESS,
  R32G32B32A32_FLOAT,
  R32G32B32A32_UINT,
  R32G32B32A32_SINT,
  R32G32B32_TYPELESS,
  R32G32B32_FLOAT,
  R32G32B32_UINT,
  R32G32B32_SINT,
  R16G16B16A16_TYPELESS,
  R16G16B16A16_FLOAT,
  R16G16B16A16_UNORM,
  R16G16B16A16_UINT,
  R16G16B16A16_SNORM,
  R16G16B16A16_SINT,
  R32G32_TYPELESS,
  R32G32_FLOAT,
  R32G32_UINT,
  R32G32_SINT,
  R8G8B8A8_TYPELESS,
  R8G8B8A8_UNORM,
  R8G8B8A8_UINT,
  R8G8B8A8_SNORM,
  R8G8B8A8_SINT,
  B8G8R8A8_UNORM,
  R16G16_TYPELESS,
  R16G16_FLOAT,
  R16G16_UNORM,
  R16G16_UINT,
  R16G16_SNORM,
  R16G16_SINT,
  R32_TYPELESS,
  // The depth formats sit among the colour formats of the same size, so no value range separates
  // them; RenderFormatIsDepth compares against each by name.
  D32_FLOAT,
  R32_FLOAT,
  R32_UINT,
  R32_SINT,
  R8G8_TYPELESS,
  R8G8_UNORM,
  R8G8_UINT,
  R8G8_SNORM,
  R8G8_SINT,
  R16_TYPELESS,
  R16_FLOAT,
  D16_UNORM,
  R16_UNORM,
  R16_UINT,
  R16_SNORM,
  R16_SINT,
  R8_TYPELESS,
  R8_UNORM,
  R8_UINT,
  R8_SNORM,
  R8_SINT,
  // From here to BC7_UNORM_SRGB the formats store 4x4 blocks, and RenderFormatSize counts bytes
  // per block instead of per texel.
  BC1_TYPELESS,
  BC1_UNORM,
  BC1_UNORM_SRGB,
  BC2_TYPELESS,
  BC2_UNORM,
  BC2_UNORM_SRGB,
  BC3_TYPELESS,
  BC3_UNORM,
  BC3_UNORM_SRGB,
  BC4_TYPELESS,
  BC4_UNORM,
  BC4_SNORM,
  BC5_TYPELESS,
  BC5_UNORM,
  BC5_SNORM,
  BC6H_TYPELESS,
  BC6H_UF16,
  BC6H_SF16,
  BC7_TYPELESS,
  BC7_UNORM,
  BC7_UNORM_SRGB,
  // One past the last format, 74. It is a bound, not a format.
  MAX
};
// A name added or dropped earlier in the list moves this value and stops the build. Two earlier
// names swapped with each other would still pass.
static_assert(uint32_t(RenderPixelFormat::BC7_UNORM_SRGB) == 73);

// A texture is in one of these states at a time; they are consecutive numbers and can't be
// combined like the flags below.
enum class RenderTextureState : uint32_t {
  UNKNOWN = 0,
  GENERAL,
  SHADER_READ,
  COLOR_WRITE,
  DEPTH_WRITE,
  DEPTH_READ,
  COPY_SOURCE,
  COPY_DEST,
  RESOLVE_SOURCE,
  RESOLVE_DEST,
  PRESENT
};

// Bit sets are plain 32-bit words; the names below are their bits.
using RenderFlags = uint32_t;
namespace RenderStageMask {
// The enum is unscoped so its names combine into RenderFlags without a cast, as in GRAPHICS |
// COPY, which is 0x5. The namespace keeps COMPUTE and COPY apart from the same names elsewhere.
enum : RenderFlags { GRAPHICS = 0x1, COMPUTE = 0x2, COPY = 0x4 };
}
namespace RenderBufferAccess {
enum : RenderFlags { READ = 0x1, WRITE = 0x2 };
}
namespace RenderBufferUsage {
// All flag sets share one integer type, so the compiler accepts a bit from the wrong namespace.
// UNORDERED_ACCESS is 0x200 here but 0x8 in RenderTextureUsage.
enum : RenderFlags {
  VERTEX = 0x1,
  INDEX = 0x2,
  STORAGE = 0x4,
  CONSTANT = 0x8,
  FORMATTED = 0x10,
  ACCELERATION_STRUCTURE = 0x20,
  ACCELERATION_STRUCTURE_INPUT = 0x40,
  ACCELERATION_STRUCTURE_SCRATCH = 0x80,
  SHADER_BINDING_TABLE = 0x100,
  UNORDERED_ACCESS = 0x200
};
}
namespace RenderTextureUsage {
enum : RenderFlags { RENDER_TARGET = 0x1, DEPTH_TARGET = 0x2, STORAGE = 0x4, UNORDERED_ACCESS = 0x8 };
}
namespace RenderShaderStage {
// These bits differ from RenderStageMask: COMPUTE is 0x8 here and 0x2 there.
enum : RenderFlags {
  VERTEX = 0x1,
  GEOMETRY = 0x2,
  PIXEL = 0x4,
  COMPUTE = 0x8,
  RAYGEN = 0x10,
  ANY_HIT = 0x20,
  CLOSEST_HIT = 0x40,
  MISS = 0x80,
  INTERSECTION = 0x100,
  CALLABLE = 0x200
};
}

// Plain numbers, not bits: COPY is 3 but doesn't mean DIRECT together with COMPUTE.
enum class RenderQueueKind : uint32_t { UNKNOWN = 0, DIRECT = 1, COMPUTE = 2, COPY = 3 };
enum class RenderHeapKind : uint32_t { UNKNOWN = 0, DEFAULT = 1, UPLOAD = 2, READBACK = 3 };
enum class RenderTextureDimension : uint32_t { UNKNOWN = 0, TEXTURE_1D = 1, TEXTURE_2D = 2, TEXTURE_3D = 3 };
enum class RenderTextureArrangement : uint32_t { UNKNOWN = 0, ROW_MAJOR = 1 };
// IDENTITY keeps the channel's own component, and being 0 it is also what zeroed memory holds.
// ZERO, with value 1, makes the channel read as constant 0.
enum class RenderSwizzle : uint8_t { IDENTITY = 0, ZERO, ONE, R, G, B, A };
enum class RenderFilter : uint32_t { UNKNOWN = 0, NEAREST = 1, LINEAR = 2 };
enum class RenderMipmapMode : uint32_t { UNKNOWN = 0, NEAREST = 1, LINEAR = 2 };
enum class RenderAddressMode : uint32_t { UNKNOWN = 0, WRAP = 1, MIRROR, CLAMP, BORDER, MIRROR_ONCE };
enum class RenderBorderColor : uint32_t { UNKNOWN = 0, TRANSPARENT_BLACK = 1, OPAQUE_BLACK, OPAQUE_WHITE };
enum class RenderCompareOp : uint32_t {
  UNKNOWN = 0,
  NEVER = 1,
  LESS,
  EQUAL,
  LESS_EQUAL,
  GREATER,
  NOT_EQUAL,
  GREATER_EQUAL,
  ALWAYS
};
// The SRC1 factors take the second colour output of the pixel shader, so they need a shader that
// writes one.
enum class RenderBlendFactor : uint32_t {
  UNKNOWN = 0,
  ZERO = 1,
  ONE,
  SRC_COLOR,
  INV_SRC_COLOR,
  SRC_ALPHA,
  INV_SRC_ALPHA,
  DEST_ALPHA,
  INV_DEST_ALPHA,
  DEST_COLOR,
  INV_DEST_COLOR,
  SRC_ALPHA_SAT,
  BLEND_FACTOR,
  INV_BLEND_FACTOR,
  SRC1_COLOR,
  INV_SRC1_COLOR,
  SRC1_ALPHA,
  INV_SRC1_ALPHA
};
enum class RenderBlendOp : uint32_t { UNKNOWN = 0, ADD = 1, SUBTRACT, REV_SUBTRACT, MIN, MAX };
enum class RenderLogicOp : uint32_t {
  UNKNOWN = 0,
  CLEAR = 1,
  SET,
  COPY,
  COPY_INVERTED,
  NOOP,
  INVERT,
  AND,
  NAND,
  OR,
  NOR,
  XOR,
  EQUIV,
  AND_REVERSE,
  AND_INVERTED,
  OR_REVERSE,
  OR_INVERTED
};
enum class RenderPrimitiveTopology : uint32_t {
  UNKNOWN = 0,
  POINT_LIST = 1,
  LINE_LIST,
  TRIANGLE_LIST,
  TRIANGLE_STRIP,
  TRIANGLE_FAN
};
enum class RenderCullMode : uint32_t { UNKNOWN = 0, NONE = 1, FRONT, BACK };
enum class RenderInputClassification : uint32_t { UNKNOWN = 0, PER_VERTEX = 1, PER_INSTANCE = 2 };
enum class RenderDescriptorKind : uint32_t {
  UNKNOWN = 0,
  CONSTANT_BUFFER = 1,
  FORMATTED_BUFFER,
  READ_WRITE_FORMATTED_BUFFER,
  TEXTURE,
  READ_WRITE_TEXTURE,
  SAMPLER,
  STRUCTURED_BUFFER,
  READ_WRITE_STRUCTURED_BUFFER,
  BYTE_ADDRESS_BUFFER,
  READ_WRITE_BYTE_ADDRESS_BUFFER,
  ACCELERATION_STRUCTURE
};
// A single choice rather than a mask: either all stages or exactly one.
enum class RenderShaderVisibility : uint32_t { UNKNOWN = 0, ALL = 1, VERTEX, GEOMETRY, PIXEL };
enum class RenderShaderEncoding : uint32_t { UNKNOWN = 0, DXIL = 1, SPIRV = 2 };
// The order differs from the bits in RenderShaderStage, so shifting by these values doesn't
// convert between them. MISS is 2 here and 0x80 there, CLOSEST_HIT 3 and 0x40.
enum class RenderRayShaderType : uint32_t {
  UNKNOWN = 0,
  RAYGEN = 1,
  MISS,
  CLOSEST_HIT,
  ANY_HIT,
  INTERSECTION,
  CALLABLE
};
enum class RenderStructureKind : uint32_t { UNKNOWN = 0, TOP_LEVEL = 1, BOTTOM_LEVEL = 2 };
// Tells which half of a RenderCopyLocation is filled.
enum class RenderCopyKind : uint32_t { UNKNOWN = 0, TEXTURE = 1, BUFFER = 2 };
enum class RenderPipelineKind : uint32_t { UNKNOWN = 0, COMPUTE = 1, GRAPHICS = 2, RAYTRACING = 3 };

// The caller has to set size and heapKind; left alone they are 0 and UNKNOWN, which describes no
// buffer.
struct RenderBufferSpec {
  uint64_t size = 0;
  RenderHeapKind heapKind = RenderHeapKind::UNKNOWN;
  RenderFlags usage = 0;
  bool committed = false;
};

struct RenderSampleLocation {
  int8_t x = 0;
  int8_t y = 0;
};

// One sample means no multisampling. The location array has room for 16 samples, and its entries
// count only when sampleLocationsEnabled is set.
struct RenderMultisampling {
  uint32_t sampleCount = 1;
  RenderSampleLocation sampleLocations[16] = {};
  bool sampleLocationsEnabled = false;
};

// The colour and the depth-stencil pair share storage, so writing depth overwrites color[0]. There
// is no tag besides format, so the member that is filled has to suit it.
struct RenderClearValue {
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
  struct DepthStencil {
    float depth;
    uint8_t stencil;
  };
  union {
    float color[4];
    DepthStencil depthStencil;
  };
  // Makes color the active member and zeroes its 16 bytes, which also cover the smaller
  // depthStencil. Without this the union would start with indeterminate contents.
  RenderClearValue() : color{} {}
};

// Depth and mip count start at 1, so a plain 2D texture needs just its dimension, size, format and
// usage.
struct RenderTextureSpec {
  RenderTextureDimension dimension = RenderTextureDimension::UNKNOWN;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t depth = 1;
  uint16_t mipLevels = 1;
  RenderMultisampling multisampling;
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
  RenderTextureArrangement arrangement = RenderTextureArrangement::UNKNOWN;
  // Not owned: the clear value has to stay alive for as long as this record is in use.
  const RenderClearValue* optimizedClearValue = nullptr;
  RenderFlags usage = 0;
  bool committed = false;
};

// The common way to fill a texture desc: one sample, no clear value, optimal layout.
RenderTextureSpec RenderTextureDesc(RenderTextureDimension dimension, uint32_t width, uint32_t height, uint16_t depth,
                                    uint16_t mipLevels, RenderPixelFormat format, RenderFlags usage = 0);

// Starts as one mip level at slice 0 with the channels unchanged. Format and dimension start as
// UNKNOWN and are for the caller to set.
struct RenderTextureViewSpec {
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
  RenderTextureDimension dimension = RenderTextureDimension::UNKNOWN;
  uint32_t mipLevels = 1;
  uint32_t mipSlice = 0;
  RenderSwizzle r = RenderSwizzle::IDENTITY;
  RenderSwizzle g = RenderSwizzle::IDENTITY;
  RenderSwizzle b = RenderSwizzle::IDENTITY;
  RenderSwizzle a = RenderSwizzle::IDENTITY;
};

// Anisotropy and comparison each have a value and a separate switch, and both switches are off.
// Changing maxAnisotropy or comparisonFunc alone therefore leaves the feature disabled.
struct RenderSamplerSpec {
  RenderFilter minFilter = RenderFilter::LINEAR;
  RenderFilter magFilter = RenderFilter::LINEAR;
  RenderMipmapMode mipmapMode = RenderMipmapMode::LINEAR;
  RenderAddressMode addressU = RenderAddressMode::WRAP;
  RenderAddressMode addressV = RenderAddressMode::WRAP;
  RenderAddressMode addressW = RenderAddressMode::WRAP;
  float mipLODBias = 0.0f;
  uint32_t maxAnisotropy = 1;
  bool anisotropyEnabled = false;
  RenderCompareOp comparisonFunc = RenderCompareOp::LESS_EQUAL;
  bool comparisonEnabled = false;
  RenderBorderColor borderColor = RenderBorderColor::OPAQUE_BLACK;
  float minLOD = 0.0f;
  // Lies beyond any real mip chain (a side of 16384 texels gives 15 levels), so the smallest
  // levels stay reachable.
  float maxLOD = 1000.0f;
  RenderShaderVisibility shaderVisibility = RenderShaderVisibility::ALL;
};

// Unlike RenderBufferSpec, the heap starts as DEFAULT, so a pool for uploads or readback has to
// name its heap.
struct RenderPoolSpec {
  RenderHeapKind heapKind = RenderHeapKind::DEFAULT;
  uint32_t minBlockCount = 0;
  uint32_t maxBlockCount = 0;
  bool useLinearAlgorithm = false;
  bool allowOnlyBuffers = false;
};

// The structure occupies a part of a buffer that the caller provides, so the buffer must hold at
// least offset + size bytes and outlive the structure.
struct RenderStructureSpec {
  RenderStructureKind kind = RenderStructureKind::UNKNOWN;
  const RenderBuffer* buffer = nullptr;
  uint64_t offset = 0;
  uint64_t size = 0;
};

struct RenderBufferReference {
  const RenderBuffer* buffer = nullptr;
  uint64_t offset = 0;
};

struct RenderRange {
  uint64_t begin = 0;
  uint64_t end = 0;
};

// The pointer isn't const, unlike those in the copy records, so a back end can note on the buffer
// which stages used it last.
struct RenderBufferTransition {
  RenderBuffer* buffer = nullptr;
  RenderFlags access = 0;
};

// Carries a single state, the one to move to. The state being left isn't given, so it has to be
// remembered with the texture.
struct RenderTextureTransition {
  RenderTexture* texture = nullptr;
  RenderTextureState state = RenderTextureState::UNKNOWN;
};

// Describes either a texture subresource or texel data laid out in a buffer. The two factory
// functions set kind together with the fields that belong to it, which keeps them consistent.
struct RenderCopyLocation {
  const RenderTexture* texture = nullptr;
  const RenderBuffer* buffer = nullptr;
  RenderCopyKind kind = RenderCopyKind::UNKNOWN;
  // kind decides which member is valid: subresourceIndex for TEXTURE, format for BUFFER. A
  // footprint in R8G8B8A8_UNORM stores 20 here, which must not be taken for subresource 20.
  union {
    uint32_t subresourceIndex;
    RenderPixelFormat format;
  };
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
  uint32_t rowWidth = 0;
  uint64_t offset = 0;

  // The union has no initialiser of its own, so the constructor gives it a defined start.
  RenderCopyLocation() : subresourceIndex(0) {}
  static RenderCopyLocation Subresource(const RenderTexture* texture, uint32_t subresourceIndex = 0);
  static RenderCopyLocation PlacedFootprint(const RenderBuffer* buffer, RenderPixelFormat format, uint32_t width,
                                            uint32_t height, uint32_t depth, uint32_t rowWidth, uint64_t offset = 0);
};

struct RenderBox {
  uint32_t left = 0, top = 0, front = 0, right = 0, bottom = 0, back = 0;
};

// Edges are signed here, so a rectangle may begin left of or above the origin, which the unsigned
// RenderBox can't express.
struct RenderRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The depth range is already the full 0 to 1, but width and height are 0 until set.
struct RenderViewport {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f, minDepth = 0.0f, maxDepth = 1.0f;
};

// The start offset is 64-bit and the size 32-bit: a view may begin beyond 4 GiB but can't itself
// reach that length.
struct RenderVertexBufferView {
  RenderBufferReference buffer;
  uint32_t size = 0;
};

// The index width is given as a pixel format, R16_UINT for two-byte indices and R32_UINT for
// four-byte ones.
struct RenderIndexBufferView {
  RenderBufferReference buffer;
  uint32_t size = 0;
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
};

struct RenderInputSlot {
  uint32_t index = 0;
  uint32_t stride = 0;
  RenderInputClassification classification = RenderInputClassification::PER_VERTEX;
};

// Names the shader input twice: HLSL matches by semantic name and index, SPIR-V by location. For
// offsets, a position in R32G32B32_FLOAT at 0 takes 12 bytes, so an element packed behind it
// starts at 12.
struct RenderInputElement {
  const char* semanticName = nullptr;
  uint32_t semanticIndex = 0;
  uint32_t location = 0;
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
  uint32_t slotIndex = 0;
  uint32_t alignedByteOffset = 0;
};

struct RenderSpecConstant {
  uint32_t index = 0;
  uint32_t value = 0;
};

// The default factors compute source * 1 + destination * 0, which is the source itself. Turning on
// blendEnabled alone thus changes nothing in the result.
struct RenderBlendTarget {
  bool blendEnabled = false;
  RenderBlendFactor srcBlend = RenderBlendFactor::ONE;
  RenderBlendFactor dstBlend = RenderBlendFactor::ZERO;
  RenderBlendOp blendOp = RenderBlendOp::ADD;
  RenderBlendFactor srcBlendAlpha = RenderBlendFactor::ONE;
  RenderBlendFactor dstBlendAlpha = RenderBlendFactor::ZERO;
  RenderBlendOp blendOpAlpha = RenderBlendOp::ADD;
  // One bit per channel; 0xF writes all four, and 0 would leave the target's colour untouched.
  uint8_t renderTargetWriteMask = 0xF;
};

struct RenderDescriptorBinding {
  RenderDescriptorKind kind = RenderDescriptorKind::UNKNOWN;
  uint32_t count = 1;
  uint32_t binding = 0;
  // Points to an array of sampler pointers. Neither the array nor the samplers belong to this
  // record.
  const RenderSampler* const* immutableSamplers = nullptr;
};

// Only the last binding can be boundless, so an array of open size has to come at the end of
// bindings.
struct RenderDescriptorSetSpec {
  const RenderDescriptorBinding* bindings = nullptr;
  uint32_t bindingCount = 0;
  bool lastRangeIsBoundless = false;
  uint32_t boundlessRangeSize = 0;
};

struct RenderPushConstantRange {
  uint32_t binding = 0;
  uint32_t set = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  RenderFlags stageFlags = 0;
};

// Recording code names push-constant ranges and descriptor sets by index, so reordering these
// arrays means changing the indices passed to the command list as well.
struct RenderLayoutSpec {
  const RenderPushConstantRange* pushConstantRanges = nullptr;
  uint32_t pushConstantRangeCount = 0;
  const RenderDescriptorSetSpec* descriptorSets = nullptr;
  uint32_t descriptorSetCount = 0;
  bool isLocal = false;
  bool allowInputLayout = false;
};

struct RenderComputePipelineSpec {
  const RenderPipelineLayout* pipelineLayout = nullptr;
  const RenderShader* computeShader = nullptr;
  const RenderSpecConstant* specConstants = nullptr;
  uint32_t specConstantsCount = 0;
};

struct RenderGraphicsPipelineSpec {
  const RenderPipelineLayout* pipelineLayout = nullptr;
  const RenderShader* vertexShader = nullptr;
  const RenderShader* geometryShader = nullptr;
  const RenderShader* pixelShader = nullptr;
  // Takes effect only with depthEnabled, which starts as false.
  RenderCompareOp depthFunction = RenderCompareOp::LESS;
  RenderMultisampling multisampling;
  RenderPrimitiveTopology primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
  RenderCullMode cullMode = RenderCullMode::NONE;
  // The empty braces set all eight entries to UNKNOWN, because that enumerator is 0.
  // renderTargetCount says how many are in use and must not exceed 8.
  RenderPixelFormat renderTargetFormat[8] = {};
  RenderBlendTarget renderTargetBlend[8];
  uint32_t renderTargetCount = 0;
  // As a logic operation NOOP keeps what the target already holds, so choose another operation
  // when setting logicOpEnabled.
  RenderLogicOp logicOp = RenderLogicOp::NOOP;
  RenderPixelFormat depthTargetFormat = RenderPixelFormat::UNKNOWN;
  const RenderInputSlot* inputSlots = nullptr;
  uint32_t inputSlotsCount = 0;
  const RenderInputElement* inputElements = nullptr;
  uint32_t inputElementsCount = 0;
  const RenderSpecConstant* specConstants = nullptr;
  uint32_t specConstantsCount = 0;
  bool depthClipEnabled = false;
  bool depthEnabled = false;
  bool depthWriteEnabled = false;
  bool logicOpEnabled = false;
  bool alphaToCoverageEnabled = false;
};

// Specialisation constants belong to the export, not to the library, so exports of one shader can
// carry different values.
struct RenderRayExport {
  const char* importName = nullptr;
  RenderRayShaderType type = RenderRayShaderType::UNKNOWN;
  const char* exportName = nullptr;
  const RenderSpecConstant* specConstants = nullptr;
  uint32_t specConstantsCount = 0;
};

struct RenderRayLibrary {
  const RenderShader* shader = nullptr;
  const RenderRayExport* exports = nullptr;
  uint32_t exportsCount = 0;
};

// Links shaders by name instead of by pointer, so the names must match those the pipeline's
// libraries export.
struct RenderHitGroup {
  const char* hitGroupName = nullptr;
  const char* closestHitName = nullptr;
  const char* anyHitName = nullptr;
  const char* intersectionName = nullptr;
};

// The limits start at 0 and have to cover the largest payload and attributes, in bytes, and the
// deepest recursion used by the shaders.
struct RenderRayPipelineSpec {
  const RenderRayLibrary* libraries = nullptr;
  uint32_t librariesCount = 0;
  const RenderHitGroup* hitGroups = nullptr;
  uint32_t hitGroupsCount = 0;
  const RenderPipelineLayout* pipelineLayout = nullptr;
  uint32_t maxPayloadSize = 0;
  uint32_t maxAttributeSize = 0;
  uint32_t maxRecursionDepth = 0;
  bool stateUpdateEnabled = false;
};

// colorAttachments is an array of pointers with colorAttachmentsCount entries. A null
// depthAttachment means there is no depth target.
struct RenderFramebufferSpec {
  const RenderTexture* const* colorAttachments = nullptr;
  uint32_t colorAttachmentsCount = 0;
  const RenderTexture* depthAttachment = nullptr;
  bool depthAttachmentReadOnly = false;
};

struct RenderBottomLevelMesh {
  RenderBufferReference indexBuffer;
  RenderBufferReference vertexBuffer;
  RenderPixelFormat indexFormat = RenderPixelFormat::UNKNOWN;
  RenderPixelFormat vertexFormat = RenderPixelFormat::UNKNOWN;
  uint32_t indexCount = 0;
  uint32_t vertexCount = 0;
  uint32_t vertexStride = 0;
  // Rays skip any-hit shaders on opaque geometry; the default lets them run.
  bool isOpaque = false;
};

struct RenderTopLevelInstance {
  RenderBufferReference bottomLevelAS;
  uint32_t instanceID = 0;
  // A ray tests an instance only if its own mask and this one share a bit, so with the default 0
  // no ray hits the instance.
  uint32_t instanceMask = 0;
  uint32_t instanceContributionToHitGroupIndex = 0;
  bool cullDisable = false;
  // Three rows of four, the last column being the translation. It starts as all zeros, not as the
  // identity, so even an unmoved instance needs 1 at [0][0], [1][1] and [2][2].
  float transform[3][4] = {};
};

// Carries what a build needs between two steps: the sizes tell the caller how large the scratch
// and structure buffers must be, and the same record then goes to buildBottomLevelAS.
struct RenderBottomLevelBuildInfo {
  uint32_t meshCount = 0;
  uint32_t primitiveCount = 0;
  bool preferFastBuild = false;
  bool preferFastTrace = false;
  uint64_t scratchSize = 0;
  uint64_t accelerationStructureSize = 0;
  // Kept as raw bytes so that this header needs no types of a particular graphics API.
  std::vector<uint8_t> buildData;
};

// The instance bytes have to be in a GPU buffer before the build, since buildTopLevelAS takes the
// instances as a buffer reference.
struct RenderTopLevelBuildInfo {
  std::vector<uint8_t> instancesBufferData;
  uint32_t instanceCount = 0;
  bool preferFastBuild = false;
  bool preferFastTrace = false;
  uint64_t scratchSize = 0;
  uint64_t accelerationStructureSize = 0;
};

struct RenderBindingTableGroup {
  const uint32_t* programs = nullptr;
  uint32_t count = 0;
};

struct RenderBindingTableGroups {
  RenderBindingTableGroup rayGen;
  RenderBindingTableGroup miss;
  RenderBindingTableGroup hitGroup;
  RenderBindingTableGroup callable;
};

struct RenderBindingTableRegion {
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t stride = 0;
  uint32_t startIndex = 0;
};

// The regions hold offsets but no buffer; traceRays receives the table's buffer beside them.
struct RenderBindingTableRegions {
  RenderBindingTableRegion rayGen;
  RenderBindingTableRegion miss;
  RenderBindingTableRegion hitGroup;
  RenderBindingTableRegion callable;
};

// The bytes are to be copied into a buffer, and the regions then describe that copy to traceRays.
struct RenderBindingTableInfo {
  std::vector<uint8_t> tableBufferData;
  RenderBindingTableRegions regions;
};

struct RenderApiFeatures {
  RenderShaderEncoding shaderFormat = RenderShaderEncoding::UNKNOWN;
};

// Each capability starts as absent, so one that a back end doesn't report counts as unsupported.
struct RenderDeviceFeatures {
  bool raytracing = false;
  bool raytracingStateUpdate = false;
  bool sampleLocations = false;
  bool descriptorIndexing = false;
  bool scalarBlockLayout = false;
  bool presentWait = false;
  bool displayTiming = false;
  uint64_t maxTextureSize = 0;
  bool preferHDR = false;
};

struct RenderAdapterInfo {
  std::string name = "Unknown";
  uint32_t vendor = 0;
  uint64_t driverVersion = 0;
  uint64_t dedicatedVideoMemory = 0;
};

// The native window a swap chain presents to. On Linux this is the X11 window of
// the program's SDL window together with its display connection.
struct RenderWindow {
  ::_XDisplay* display = nullptr;
  // Xlib's Window is an unsigned long. Spelling it out avoids including Xlib.h, whose macros, such
  // as None and Always, would reach every user of this header.
  unsigned long window = 0;
};

}  // namespace Vyre
