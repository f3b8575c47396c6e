/*
 * Checks the data that pipelines are built from, with no device: descriptor layout descriptions,
 * the pipeline layout builder, the multisampling settings and the table of built-in SPIR-V
 * modules. The layout tests keep two numbers apart: a member of a description holds a descriptor's
 * index, counted in the order of the ranges, while the shader's binding is stored in the range.
 * The module tests walk the table by its enum and parse the words directly. Work that would change
 * the table or replace the process is done in a child process.
 */
#include "vyre/shaders/layout_specs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/testing/child_process.h"
#include "vyre/shaders/builtin_shader_set.h"
#include "vyre/shaders/multisampling.h"
#include "vyre/shaders/shader_blobs.h"

namespace Vyre {
namespace {

// The ranges of a description as (kind, binding, count) triples.
struct Range {
  RenderDescriptorKind kind;
  uint32_t binding, count;
  bool operator==(const Range&) const = default;
};
// Keeps the order of the description, so comparing the result checks the order of the ranges as
// well as their content.
std::vector<Range> rangesOf(const DescriptorLayoutSpec& layoutSpec) {
  std::vector<Range> ranges;
  const RenderDescriptorSetSpec& d = layoutSpec.description();
  for (uint32_t i = 0; i < d.bindingCount; i++) {
    ranges.push_back({d.bindings[i].kind, d.bindings[i].binding, d.bindings[i].count});
  }
  return ranges;
}

using K = RenderDescriptorKind;

TEST(LayoutSpecs, DescriptionsWithoutADeviceHaveTheirRangesButNoSet) {
  const FbReadInputLayoutSpec input;
  EXPECT_EQ(input.descriptorSet(), nullptr);
  EXPECT_FALSE(input.building());
  EXPECT_EQ(rangesOf(input),
            (std::vector<Range>{
                {K::FORMATTED_BUFFER, 1, 1}, {K::FORMATTED_BUFFER, 2, 1}, {K::READ_WRITE_STRUCTURED_BUFFER, 3, 1}}));
  // Indices start at 0 although the bindings start at 1, so gNewInput at binding 1 has index 0.
  EXPECT_EQ(input.gNewInput, 0u);
  EXPECT_EQ(input.gCurInput, 1u);
  EXPECT_EQ(input.gOutputCount, 2u);

  const RSPProcessLayoutSpec process;
  const std::vector<Range> ranges = rangesOf(process);
  ASSERT_EQ(ranges.size(), 20u);
  for (uint32_t i = 0; i < 20; i++) {
    EXPECT_EQ(ranges[i].binding, i + 1);
    EXPECT_EQ(ranges[i].kind,
              i < 11 ? K::FORMATTED_BUFFER : (i < 17 ? K::STRUCTURED_BUFFER : K::READ_WRITE_STRUCTURED_BUFFER));
  }
  // The last index of each of the three kinds: 11 formatted buffers, then 6 structured ones, then
  // 3 writable ones.
  EXPECT_EQ(process.srcLookAtIndices, 10u);
  EXPECT_EQ(process.worldTransforms, 16u);
  EXPECT_EQ(process.dstCol, 19u);

  const FramebufferLayoutSpec framebuffer;
  EXPECT_EQ(rangesOf(framebuffer),
            (std::vector<Range>{{K::CONSTANT_BUFFER, 0, 1}, {K::TEXTURE, 1, 1}, {K::TEXTURE, 2, 1}}));
  EXPECT_EQ(framebuffer.gBackgroundDepth, 2u);

  const TextureArrayLayoutSpec textures(nullptr, 300);
  EXPECT_EQ(rangesOf(textures), (std::vector<Range>{{K::TEXTURE, 0, 8192}}));
  EXPECT_TRUE(textures.description().lastRangeIsBoundless);
  // The requested size appears here, while the range itself declares a count of 8192.
  EXPECT_EQ(textures.description().boundlessRangeSize, 300u);
  EXPECT_EQ(textures.size, 300u);
  EXPECT_EQ(textures.gTextures, 0u);

  DescriptorLayoutSpec decode;
  decode.addTextureAndStorage();
  EXPECT_EQ(rangesOf(decode), (std::vector<Range>{{K::TEXTURE, 1, 1}, {K::READ_WRITE_TEXTURE, 2, 1}}));
}

TEST(LayoutSpecs, RenderDataIndicesMoveWhenTheAccelerationStructureIsLeftOut) {
  const BuiltinShaderSet set(false, true);  // no device: its samplers are null here
  const RenderDataLayoutSpec traced(nullptr, set, true);
  const RenderDataLayoutSpec plain(nullptr, set, false);
  EXPECT_EQ(rangesOf(traced).size(), 67u);
  EXPECT_EQ(rangesOf(plain).size(), 66u);
  EXPECT_EQ(traced.FrParams, 0u);
  EXPECT_EQ(traced.DynamicRenderParams, 5u);
  EXPECT_EQ(traced.gLinearWrapWrapSampler, 6u);
  EXPECT_EQ(traced.gNearestClampClampSampler, 23u);
  EXPECT_EQ(traced.RtParams, 24u);
  EXPECT_EQ(traced.accelerationStructure, 25u);
  // The member stays 0 when the range is left out. That is also the index of FrParams, so the
  // value alone doesn't tell whether the structure is there.
  EXPECT_EQ(plain.accelerationStructure, 0u);
  EXPECT_EQ(traced.rayByteAddressBuffers[0], 26u);
  EXPECT_EQ(plain.rayByteAddressBuffers[0], 25u);
  // Members behind the acceleration structure move down by one index, so an index taken from one
  // variant must not be used with the other.
  EXPECT_EQ(traced.gShadingPosition, plain.gShadingPosition + 1);
  EXPECT_EQ(traced.gDepth, plain.gDepth + 1);
  EXPECT_EQ(traced.rayTexture67, 66u);
  EXPECT_EQ(plain.rayTexture67, 65u);
  // Each named member sits at its own binding.
  const RenderDescriptorSetSpec& d = plain.description();
  // Adds up the counts to find the range that starts at an index. With counts 1, 1 and 4 the
  // ranges start at 0, 1 and 2; index 3 lies inside the last and gives UINT32_MAX, which matches
  // no expected binding.
  const auto bindingAt = [&d](uint32_t index) {
    uint32_t first = 0;
    for (uint32_t i = 0; i < d.bindingCount; i++) {
      if (first == index) {
        return d.bindings[i].binding;
      }
      first += d.bindings[i].count;
    }
    return UINT32_MAX;
  };
  EXPECT_EQ(bindingAt(plain.gShadingPosition), 46u);
  EXPECT_EQ(bindingAt(plain.gDepth), 60u);
  EXPECT_EQ(bindingAt(plain.gFilteredIndirectLight), 66u);
  // Being found at all means that this array element starts a range of its own.
  EXPECT_EQ(bindingAt(plain.rayImages61[3]), 64u);
  EXPECT_EQ(bindingAt(plain.gLinearClampClampSampler), 15u);
  EXPECT_EQ(bindingAt(plain.gNearestWrapWrapSampler), 16u);
  EXPECT_EQ(d.bindings[6].kind, K::SAMPLER);
  // The pointer to the sampler array is set even though the samplers in it are null.
  EXPECT_NE(d.bindings[6].immutableSamplers, nullptr);
}

TEST(LayoutSpecs, TheBuilderKeepsItsOwnSamplerArraysAndStartsAfreshOnBegin) {
  // Made-up addresses that are only compared, to tell the two samplers apart.
  const RenderSampler* const a = reinterpret_cast<const RenderSampler*>(uintptr_t{0x1000});
  const RenderSampler* const b = reinterpret_cast<const RenderSampler*>(uintptr_t{0x2000});
  PipelineLayoutBuilder builder;
  builder.begin();
  builder.addPushConstant(20, RenderShaderStage::PIXEL);
  {
    // Both descriptions die before end().
    const VideoInterfaceLayoutSpec first(nullptr, a);
    const VideoInterfaceLayoutSpec second(nullptr, b);
    // The return value is the set's number in the pipeline layout, given in the order of adding.
    EXPECT_EQ(builder.addDescriptorSet(first), 0u);
    EXPECT_EQ(builder.addDescriptorSet(second), 1u);
  }
  builder.end();
  const RenderLayoutSpec& layout = builder.layout();
  ASSERT_EQ(layout.descriptorSetCount, 2u);
  ASSERT_EQ(layout.pushConstantRangeCount, 1u);
  EXPECT_EQ(layout.pushConstantRanges[0].size, 20u);
  EXPECT_EQ(layout.pushConstantRanges[0].stageFlags, RenderShaderStage::PIXEL);
  // Each set must keep its own array: with one shared between them, both would show the same
  // sampler.
  EXPECT_EQ(layout.descriptorSets[0].bindings[1].immutableSamplers[0], a);
  EXPECT_EQ(layout.descriptorSets[1].bindings[1].immutableSamplers[0], b);
  EXPECT_EQ(layout.descriptorSets[1].bindings[0].binding, 1u);

  // Beginning again drops the earlier sets and push constants, and an empty layout has null
  // arrays, not pointers to old content.
  builder.begin();
  builder.end();
  EXPECT_EQ(builder.layout().descriptorSetCount, 0u);
  EXPECT_EQ(builder.layout().pushConstantRangeCount, 0u);
  EXPECT_EQ(builder.layout().pushConstantRanges, nullptr);
  EXPECT_EQ(builder.layout().descriptorSets, nullptr);
}

TEST(Multisampling, CountsAndPositions) {
  // With the flag off, a request for four samples comes back as one.
  const RenderMultisampling none = makeMultisampling(4, false);
  EXPECT_EQ(none.sampleCount, 1u);
  EXPECT_FALSE(none.sampleLocationsEnabled);
  const RenderMultisampling one = makeMultisampling(1, true);
  EXPECT_EQ(one.sampleCount, 1u);
  EXPECT_FALSE(one.sampleLocationsEnabled);
  const RenderMultisampling four = makeMultisampling(4, true);
  EXPECT_EQ(four.sampleCount, 4u);
  EXPECT_TRUE(four.sampleLocationsEnabled);
  const int8_t expected4[4][2] = {{3, 1}, {7, 3}, {1, 5}, {5, 7}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(four.sampleLocations[i].x, expected4[i][0]);
    EXPECT_EQ(four.sampleLocations[i].y, expected4[i][1]);
  }
  // Entries past the sample count stay zero.
  EXPECT_EQ(four.sampleLocations[4].x, 0);
  const RenderMultisampling eight = makeMultisampling(8, true);
  EXPECT_EQ(eight.sampleLocations[7].x, 7);
  EXPECT_EQ(eight.sampleLocations[7].y, 0);
  const RenderMultisampling sixteen = makeMultisampling(16, true);
  EXPECT_EQ(sixteen.sampleCount, 16u);
  EXPECT_TRUE(sixteen.sampleLocationsEnabled);
  for (const RenderSampleLocation& location : sixteen.sampleLocations) {
    EXPECT_EQ(location.x, 0);
    EXPECT_EQ(location.y, 0);
  }
}

TEST(ShaderBlobs, EveryBuiltinShaderIsASpirvModule) {
  // Ties the table to the enum: a shader added to only one of them fails here.
  ASSERT_EQ(shaderBlobList().size(), static_cast<size_t>(BuiltinShader::Count));
  std::set<std::string> names;
  for (uint32_t i = 0; i < static_cast<uint32_t>(BuiltinShader::Count); i++) {
    const ShaderBlob& blob = builtinShader(static_cast<BuiltinShader>(i));
    EXPECT_TRUE(isSpirvModule(blob.words, blob.byteSize)) << blob.name;
    // insert() reports false for a name already present, so this catches an entry listed twice.
    EXPECT_TRUE(names.insert(blob.name).second) << blob.name;
  }
  EXPECT_TRUE(shaderBlobsPresent());
  // A bare header: the magic number, version 1.0, generator, id bound and schema. It passes
  // without a single instruction, so the check is no proof of a valid module.
  const uint32_t header[5] = {0x07230203, 0x10000, 0, 1, 0};
  EXPECT_TRUE(isSpirvModule(header, sizeof header));
  EXPECT_FALSE(isSpirvModule(header, 16)) << "shorter than a header";
  EXPECT_FALSE(isSpirvModule(header, 22)) << "not whole words";
  EXPECT_FALSE(isSpirvModule(nullptr, 20));
  // The magic number with its bytes reversed: modules of the other byte order are refused.
  const uint32_t swapped[5] = {0x03022307, 0x10000, 0, 1, 0};
  EXPECT_FALSE(isSpirvModule(swapped, sizeof swapped));
}

TEST(ShaderBlobs, AMissingRequiredBlobIsReportedAndAnOptionalOneIsNot) {
  // The entries are appended in a child because the list is shared by the whole process, and the
  // other tests rely on its size.
  EXPECT_CHILD_OK([] {
    shaderBlobList().push_back({"optional.frag", nullptr, 0, false});
    EXPECT_TRUE(shaderBlobsPresent());
    shaderBlobList().push_back({"missing.frag", nullptr, 0, true});
    EXPECT_FALSE(shaderBlobsPresent());
  });
}

// Every module passes the SPIR-V validator for the Vulkan version the device runs;
// the blob reaches the validator through its standard input.
TEST(ShaderBlobs, EveryModulePassesTheValidator) {
  for (uint32_t i = 0; i < static_cast<uint32_t>(BuiltinShader::Count); i++) {
    const ShaderBlob& blob = builtinShader(static_cast<BuiltinShader>(i));
    const platform::testing::ChildResult result = platform::testing::run_in_child([&blob] {
      int ends[2];
      if (pipe(ends) != 0) {
        _exit(90);
      }
      // A second process does the writing, because a pipe holds only so much: writing a large
      // module before the validator reads would block for good.
      if (fork() == 0) {
        close(ends[0]);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(blob.words);
        // write() may take only part of the data, so it continues from where the last call
        // stopped.
        for (size_t written = 0; written < blob.byteSize;) {
          const ssize_t n = write(ends[1], bytes + written, blob.byteSize - written);
          if (n <= 0) {
            _exit(91);
          }
          written += static_cast<size_t>(n);
        }
        _exit(0);
      }
      // The reader's own copy of the write end has to go, or the validator would never see the end
      // of its input.
      close(ends[1]);
      dup2(ends[0], STDIN_FILENO);
      // The device runs with scalar block layout, which the draw records' arrays use.
      execlp("spirv-val", "spirv-val", "--target-env", "vulkan1.2", "--scalar-block-layout", "-",
             static_cast<char*>(nullptr));
      // Reached only when the validator could not be started; the separate code tells that from a
      // rejected module.
      _exit(92);
    });
    EXPECT_EQ(result.exit_code, 0) << blob.name << ": " << result.out << result.err;
  }
}

// The modules carry no debug names or source text, no loops (but those of compute
// programs whose bounds are push constants or data: the box filter, the vertex lights,
// the vertex test's indices, the smooth normals' faces, the
// motion blur's samples) and no dynamically indexed vectors: the program's own
// analysis reads them.
TEST(ShaderBlobs, DebugInformationLoopsAndDynamicVectorIndexingAreLeftOut) {
  constexpr uint32_t kOpSource = 3, kOpName = 5, kOpMemberName = 6, kOpString = 7, kOpLine = 8;
  constexpr uint32_t kOpVectorExtractDynamic = 77, kOpVectorInsertDynamic = 78, kOpLoopMerge = 246;
  for (uint32_t i = 0; i < static_cast<uint32_t>(BuiltinShader::Count); i++) {
    const ShaderBlob& blob = builtinShader(static_cast<BuiltinShader>(i));
    // A std::string, so that the comparisons below are by content and not by pointer.
    const std::string name = blob.name;
    const bool mayLoop = name == "box_filter.comp" || name == "rsp_process.comp" || name == "rsp_vertex_test_z.comp" ||
                         name == "rsp_vertex_test_z_ms.comp" || name == "rsp_smooth_normal.comp" ||
                         name == "post_process.frag";
    const size_t words = blob.byteSize / 4;
    // Starts behind the five header words. The first word of an instruction has its length in
    // words in the upper half and the opcode in the lower: 0x00020011 is opcode 17, two words
    // long.
    for (size_t at = 5; at < words;) {
      const uint32_t opcode = blob.words[at] & 0xFFFF, length = blob.words[at] >> 16;
      EXPECT_TRUE(opcode != kOpSource && opcode != kOpName && opcode != kOpMemberName && opcode != kOpString &&
                  opcode != kOpLine)
          << blob.name << " has debug opcode " << opcode;
      EXPECT_TRUE(opcode != kOpVectorExtractDynamic && opcode != kOpVectorInsertDynamic)
          << blob.name << " indexes a vector dynamically";
      // Structured control flow marks each loop with an OpLoopMerge, so a module without one has
      // no loops.
      EXPECT_TRUE(opcode != kOpLoopMerge || mayLoop) << blob.name << " has a loop";
      // A length of zero would keep the walk on the same word for ever, so it ends the test.
      ASSERT_GT(length, 0u) << blob.name;
      at += length;
    }
  }
}

}  // namespace
}  // namespace Vyre
