// Debug-draw batches drawn on lavapipe as a renderer would take them (vertices as they
// stand, batch after batch, no depth test), the picture read back and compared with one
// painted here from the shapes' own rectangles, farthest first.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "debug_vertex_frag_spv.h"
#include "debug_vertex_vert_spv.h"
#include "gpu_fixture.h"
#include "vyre/gui/debug_draw_shapes.h"

using namespace Vyre;

namespace {

constexpr uint32_t kSize = 16;
constexpr RenderPixelFormat kFormat = RenderPixelFormat::R8G8B8A8_UNORM;

std::vector<DebugDrawBatch> received;
void receive(const DebugDrawBatch& batch) { received.push_back(batch); }

struct Square {
  float x0, y0, x1, y1;  // in clip units, -1 to 1
  float z;
  std::array<uint8_t, 4> rgba;
};

// The centre of pixel column or row i in clip units (with a viewport of positive height,
// clip y -1 is the top row).
float centre(uint32_t i) { return (float(i) + 0.5f) / float(kSize) * 2 - 1; }

}  // namespace

class DebugDrawGpuTest : public gputest::GpuFixture {};

TEST_F(DebugDrawGpuTest, SortedBatchesPaintFarthestFirst) {
  DebugDrawContext context;
  DebugDrawContext* const previous = currentDebugDrawContext;
  currentDebugDrawContext = &context;
  context.frameInput.eyeDirection = {0, 0, -1};
  context.frameInput.batchCallback = receive;
  context.startFrame();

  // Three squares drawn nearest first into the sorted set; a square and a point of the
  // unsorted set drawn last still lie under them all (the unsorted batches come first).
  const Square squares[] = {
      {-0.25f, -0.25f, 0.75f, 0.75f, -2, {0, 255, 0, 255}},
      {-0.75f, -0.75f, 0.25f, 0.25f, -5, {255, 0, 0, 255}},
      {-0.5f, 0.0f, 0.5f, 1.0f, -9, {0, 0, 255, 255}},
  };
  context.pushSorting(true);
  for (const Square& s : squares) {
    context.stacks.colors.pushBack(packColor(s.rgba[0] / 255.0f, s.rgba[1] / 255.0f, s.rgba[2] / 255.0f, 1));
    drawQuadSolid({s.x0, s.y0, s.z}, {s.x1, s.y0, s.z}, {s.x1, s.y1, s.z}, {s.x0, s.y1, s.z});
    context.stacks.colors.popBack();
  }
  context.popSorting();
  const Square under = {-1, -1, 1, -0.5f, -1, {255, 255, 0, 255}};
  context.stacks.colors.pushBack(0xFFFF00FFu);
  drawQuadSolid({under.x0, under.y0, under.z}, {under.x1, under.y0, under.z}, {under.x1, under.y1, under.z},
                {under.x0, under.y1, under.z});
  context.stacks.colors.popBack();
  drawDot({centre(14), centre(14), -1}, 1, 0xFFFFFFFFu);

  received.clear();
  context.submitBatches();
  currentDebugDrawContext = previous;
  // Unsorted triangles, unsorted points, then the sorted squares in one run of triangles.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[2].vertexCount, 18u);

  auto vertexShader = shader(debug_vertex_vert_spv, sizeof(debug_vertex_vert_spv));
  auto pixelShader = shader(debug_vertex_frag_spv, sizeof(debug_vertex_frag_spv));
  auto layout = pipelineLayout(64, RenderShaderStage::VERTEX);
  const RenderInputSlot slot = {0, sizeof(DebugVertex), RenderInputClassification::PER_VERTEX};
  const RenderInputElement elements[] = {{"POSITION", 0, 0, RenderPixelFormat::R32G32B32A32_FLOAT, 0, 0},
                                         {"COLOR", 0, 1, RenderPixelFormat::R32_UINT, 0, 16}};
  std::unique_ptr<RenderPipeline> pipelines[2];
  const RenderPrimitiveTopology topologies[2] = {RenderPrimitiveTopology::TRIANGLE_LIST,
                                                 RenderPrimitiveTopology::POINT_LIST};
  for (int i = 0; i < 2; i++) {
    RenderGraphicsPipelineSpec desc = colourPipelineSpec(layout.get(), vertexShader.get(), pixelShader.get(), kFormat);
    desc.inputSlots = &slot;
    desc.inputSlotsCount = 1;
    desc.inputElements = elements;
    desc.inputElementsCount = 2;
    desc.primitiveTopology = topologies[i];
    pipelines[i] = device->createGraphicsPipeline(desc);
  }

  auto target = device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kSize, kSize, 1, 1, kFormat,
                                                        RenderTextureUsage::RENDER_TARGET));
  const RenderTexture* attachments[] = {target.get()};
  RenderFramebufferSpec framebufferSpec;
  framebufferSpec.colorAttachments = attachments;
  framebufferSpec.colorAttachmentsCount = 1;
  auto framebuffer = device->createFramebuffer(framebufferSpec);

  // World x, y straight to clip x, y; z to depth 0.5 (no depth test).
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 1};
  const DebugMat4 viewProjection = DebugMat4::fromRows(rows);
  std::vector<std::unique_ptr<RenderBuffer>> buffers;
  for (const DebugDrawBatch& batch : received) {
    buffers.push_back(uploadBuffer(batch.vertices, batch.vertexCount * sizeof(DebugVertex), RenderBufferUsage::VERTEX));
  }

  const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
  list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
  list->setFramebuffer(framebuffer.get());
  const RenderViewport viewport = {0, 0, float(kSize), float(kSize), 0, 1};
  const RenderRect scissor = {0, 0, int32_t(kSize), int32_t(kSize)};
  list->setViewports(&viewport, 1);
  list->setScissors(&scissor, 1);
  const float black[4] = {0, 0, 0, 1};
  list->clearColor(0, black);
  for (size_t b = 0; b < received.size(); b++) {
    const DebugDrawBatch& batch = received[b];
    ASSERT_NE(batch.kind, uint32_t(DebugPrimitiveKind::Line));
    list->setPipeline(pipelines[batch.kind == uint32_t(DebugPrimitiveKind::Point) ? 1 : 0].get());
    list->setGraphicsPipelineLayout(layout.get());
    list->setGraphicsPushConstants(0, viewProjection.m);
    const RenderVertexBufferView view = {{buffers[b].get(), 0}, batch.vertexCount * uint32_t(sizeof(DebugVertex))};
    list->setVertexBuffers(0, &view, 1, &slot);
    list->drawInstanced(batch.vertexCount, 1, 0, 0);
  }
  submitAndWait();
  list->begin();
  const std::vector<uint8_t> image = readTexture(*target, kSize, kSize, kFormat);

  // The model: the unsorted square and point, then the sorted squares farthest first.
  std::vector<Square> painted = {under};
  std::vector<Square> sorted(std::begin(squares), std::end(squares));
  std::sort(sorted.begin(), sorted.end(), [](const Square& a, const Square& b) { return a.z < b.z; });
  painted.insert(painted.end(), sorted.begin(), sorted.end());
  for (uint32_t y = 0; y < kSize; y++) {
    for (uint32_t x = 0; x < kSize; x++) {
      std::array<uint8_t, 4> expected = {0, 0, 0, 255};
      for (const Square& s : painted) {
        if (centre(x) > s.x0 && centre(x) < s.x1 && centre(y) > s.y0 && centre(y) < s.y1) {
          expected = s.rgba;
        }
      }
      if (x == 14 && y == 14) {
        expected = {255, 255, 255, 255};  // the point: under no sorted square
      }
      const uint8_t* p = &image[(y * kSize + x) * 4];
      EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), expected) << "pixel " << x << "," << y;
    }
  }
}
