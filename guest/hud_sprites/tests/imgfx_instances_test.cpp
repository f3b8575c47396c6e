// Image-effect instances: the start-up, reserving and releasing chains, the effect kinds'
// render types and mesh kinds, the colour arrays and what the frame start releases.

#include "data/hud_sprites.h"
#include "imgfx_fixture.h"

namespace game::testing {
namespace imgfx_instances_test {
namespace {

using ImgFxInstancesTest = ImgFxTest;

// Checks where the two vertex buffers and the instance table lie and that the table starts out
// empty, instance 0 included.
TEST_F(ImgFxInstancesTest, TheStartUpTakesItsMemoryFromTheSpriteHeap) {
  // The first usable address comes after the heap's own block header.
  const addr_t heap_start = data::kSpriteHeap + HeapBlockHeader::kSize;
  const addr_t heap_end = data::kSpriteHeap + 0x40000;
  const addr_t blocks[] = {data::imgfx_vertex_buffers(rdram, 0), data::imgfx_vertex_buffers(rdram, 1),
                           data::imgfx_instance_table(rdram)};
  for (const addr_t block : blocks) {
    EXPECT_GE(block, heap_start);
    EXPECT_LT(block, heap_end);
  }
  // The blocks must not overlap: each buffer needs the budget times 16 bytes, 0x100 * 16 = 0x1000,
  // before the next block may begin.
  EXPECT_GE(data::imgfx_vertex_buffers(rdram, 1), data::imgfx_vertex_buffers(rdram, 0) + kBudget * 16u);
  EXPECT_GE(data::imgfx_instance_table(rdram), data::imgfx_vertex_buffers(rdram, 1) + kBudget * 16u);
  EXPECT_EQ(data::imgfx_vertex_buffer(rdram), data::imgfx_vertex_buffers(rdram, 0));
  EXPECT_EQ(data::imgfx_vertex_count(rdram), 0);
  for (int32_t i = 0; i < kImgFxInstances; ++i) {
    const ImgFxInstance instance = imgfx_get_instance(rdram, i);
    // Pins the record size at 124 bytes, which is what turns an index into an address.
    EXPECT_EQ(instance.address(), data::imgfx_instance_table(rdram) + 124u * static_cast<uint32_t>(i));
    EXPECT_EQ(instance.flags(), 0u);
    EXPECT_EQ(instance.next(), -1);
    EXPECT_EQ(instance.colors(), 0u);
    EXPECT_EQ(instance.anim_vertices(1), 0u);
  }
  // The display context being built picks the vertex buffer.
  data::display_list_pool_index(rdram) = 1;
  imgfx_frame_update(rdram);
  EXPECT_EQ(data::imgfx_vertex_buffer(rdram), data::imgfx_vertex_buffers(rdram, 1));
}

// Follows one table through several requests, so the numbers depend on the order of the calls: 1
// and 2 are taken first, then 3 to 5, then the rest.
TEST_F(ImgFxInstancesTest, ChainsAreTakenInIndexOrderAroundInstancesInUse) {
  EXPECT_EQ(imgfx_alloc(rdram, 2), 1);
  EXPECT_EQ(imgfx_alloc(rdram, 3), 3);
  // Indexed by instance number, so entry 0 is filler. -1 ends the chains 1, 2 and 3, 4, 5.
  const int16_t expected_next[] = {0, 2, -1, 4, 5, -1};
  for (int32_t i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(imgfx_get_instance(rdram, i).index(), i);
    EXPECT_EQ(imgfx_get_instance(rdram, i).flags(), kImgFxInUse);
    EXPECT_EQ(imgfx_get_instance(rdram, i).next(), expected_next[i]);
    EXPECT_EQ(imgfx_next_in_chain(rdram, static_cast<uint32_t>(i)), expected_next[i]);
  }
  EXPECT_EQ(imgfx_get_instance(rdram, 6).flags(), 0u);
  // Valid indexes run from 0 to 89, so 90 is the first one past the table.
  EXPECT_EQ(imgfx_next_in_chain(rdram, 90), -1);

  // A request for more than are free takes none; instance 0 is never handed out.
  EXPECT_EQ(imgfx_alloc(rdram, 85), -1);
  for (int32_t i = 6; i < kImgFxInstances; ++i)
    EXPECT_EQ(imgfx_get_instance(rdram, i).flags(), 0u) << i;
  // Instances 1 to 89 can be handed out and five are taken, which leaves exactly 84: one fewer
  // than the refused request, and enough to fill the table to its end.
  EXPECT_EQ(imgfx_alloc(rdram, 84), 6);
  EXPECT_EQ(imgfx_get_instance(rdram, 89).next(), -1);
  EXPECT_EQ(imgfx_get_instance(rdram, 0).flags(), 0u);
  // With the table full even a single instance is refused, although instance 0 still has no flags
  // set.
  EXPECT_EQ(imgfx_alloc(rdram, 1), -1);

  // Releasing a chain frees every instance of it and nothing else; past the table nothing.
  imgfx_free_chain(rdram, 3);
  for (int32_t i = 3; i <= 5; ++i)
    EXPECT_EQ(imgfx_get_instance(rdram, i).flags(), 0u) << i;
  EXPECT_EQ(imgfx_get_instance(rdram, 2).flags(), kImgFxInUse);
  EXPECT_EQ(imgfx_get_instance(rdram, 6).flags(), kImgFxInUse);
  // These two calls go past the table. The check is that the instances looked at afterwards are as
  // expected.
  imgfx_free(rdram, 90);
  imgfx_free_chain(rdram, 1000);
  imgfx_free(rdram, 2);
  EXPECT_EQ(imgfx_get_instance(rdram, 2).flags(), 0u);
  EXPECT_EQ(imgfx_get_instance(rdram, 2).next(), -1);
  // Free again are 2 to 5, so the new chain joins 2 to 3 although they belonged to different
  // chains before.
  EXPECT_EQ(imgfx_alloc(rdram, 2), 2);
  EXPECT_EQ(imgfx_get_instance(rdram, 2).next(), 3);
}

TEST_F(ImgFxInstancesTest, AChainThatLoopsIsReleasedOnce) {
  ASSERT_EQ(imgfx_alloc(rdram, 2), 1);
  // Makes the chain 1, 2, 1 and so on. A walk that only waited for -1 would not come back from
  // this.
  imgfx_get_instance(rdram, 2).next() = 1;
  imgfx_free_chain(rdram, 1);
  EXPECT_EQ(imgfx_get_instance(rdram, 1).flags(), 0u);
  EXPECT_EQ(imgfx_get_instance(rdram, 2).flags(), 0u);
}

TEST_F(ImgFxInstancesTest, EffectKindsSelectRenderAndMeshTypes) {
  struct Case {
    int32_t kind, p1, p2, p3, p4;
    uint8_t render_type, mesh_type;
  };
  // The light-up kinds read this value from the game data, so the test has to plant it before the
  // updates.
  data::imgfx_light_up_full(rdram) = 255.0;
  // In the kImgFxTint rows 255 throughout gives type 0, p4 = 128 gives 2, and a colour below 255
  // with p4 = 300 gives 1, so an alpha above 255 counts as opaque. The overlay rows carry 254 and
  // 255 in p2 and leave p4 at 0.
  const Case cases[] = {
      {kImgFxTint, 255, 255, 255, 255, 0, 0},
      {kImgFxTint, 255, 255, 255, 128, 2, 0},
      {kImgFxTint2, 200, 255, 255, 255, 1, 0},
      {kImgFxTint3, 200, 255, 255, 128, 3, 0},
      {kImgFxTint, 255, 255, 0, 300, 1, 0},
      {kImgFxLightUp, 10, 20, 30, 255, 4, 0},
      {kImgFxLightUp2, 10, 20, 30, 254, 5, 0},
      {kImgFxNoise, 0, 128, 0, 255, 12, 0},
      {kImgFxSilhouette, 1, 2, 3, 0, 13, 0},
      {kImgFxOverlayPattern, 0x00400000, 254, 0, 0, 15, 4},
      {kImgFxOverlayPattern2, 0x00400000, 255, 0, 0, 14, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " p4 " << c.p4);
    // A fresh instance for each case, released at the end of the loop, so no type or flag is left
    // over from the case before.
    const int32_t n = imgfx_alloc(rdram, 1);
    ASSERT_GT(n, 0);
    imgfx_update(rdram, static_cast<uint32_t>(n), c.kind, c.p1, c.p2, c.p3, c.p4, 0x40);
    const ImgFxInstance instance = imgfx_get_instance(rdram, n);
    EXPECT_EQ(instance.render_type(), c.render_type);
    EXPECT_EQ(instance.mesh_type(), c.mesh_type);
    EXPECT_EQ(instance.color_kind(), c.kind);
    EXPECT_EQ(instance.color_param(0), c.p1);
    // Parameters are stored as given: the 300 is not cut to 255.
    EXPECT_EQ(instance.color_param(3), c.p4);
    // The flags passed in are added to the in-use bit, and nothing else may be set.
    EXPECT_EQ(instance.flags(), kImgFxInUse | 0x40);
    imgfx_free(rdram, static_cast<uint32_t>(n));
  }

  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  // The wave goes into the motion slot and gives the mesh a 4 x 4 grid. The animation below then
  // replaces it in that slot, and the mesh and render types change with it.
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxWave, 3, 5, 7, 0, 0);
  EXPECT_EQ(instance.mesh_type(), kImgFxMeshGrid);
  EXPECT_EQ(instance.columns(), 4);
  EXPECT_EQ(instance.rows(), 4);
  EXPECT_EQ(instance.motion_kind(), kImgFxWave);
  EXPECT_EQ(instance.wave_phase(1), 50.0f);
  EXPECT_EQ(instance.wave_phase(2), 30.0f);
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAnimation, 2, 1, 1, 0, kImgFxAnimLoops);
  EXPECT_EQ(instance.mesh_type(), kImgFxMeshAnimated);
  EXPECT_EQ(instance.render_type(), 11);
  // The restart bit is not passed by the caller: the update adds it when a new animation begins.
  EXPECT_EQ(instance.flags(), kImgFxInUse | kImgFxAnimLoops | kImgFxAnimRestart);

  // Kind 0 keeps only the in-use bit and takes the new flags; slots read -1.
  instance.flags() |= 0x4000;
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxReset, 0, 0, 0, 0, 0x10);
  EXPECT_EQ(instance.flags(), kImgFxInUse | 0x10);
  EXPECT_EQ(instance.motion_kind(), 0);
  EXPECT_EQ(instance.mesh_type(), 0);
  EXPECT_EQ(instance.motion_param(0), -1);
  EXPECT_EQ(instance.color_param(0), -1);

  // An instance not in use, or past the table, is left alone.
  imgfx_update(rdram, 50, kImgFxTint, 0, 0, 0, 0, 0);
  EXPECT_EQ(imgfx_get_instance(rdram, 50).flags(), 0u);
  EXPECT_EQ(imgfx_get_instance(rdram, 50).color_kind(), 0);
  // There is no record to look at for index 90, so it is enough that the call returns.
  imgfx_update(rdram, 90, kImgFxTint, 0, 0, 0, 0, 0);
}

// An animation counts as the same when its first three parameters match. The fourth parameter and
// the flags of the repeated request are then ignored.
TEST_F(ImgFxInstancesTest, RepeatingARunningAnimationChangesNothing) {
  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAnimation, 3, 2, 1, 0, 0);
  // Brings the instance into the state of an animation under way: restart bit cleared, and time
  // and keyframe away from 0 so that a reset would show.
  instance.flags() &= ~kImgFxAnimRestart;
  instance.anim_time() = 1.0f;
  instance.anim_keyframe() = 4.0f;
  // 99 and the loop flag differ from the first request on purpose, and the loop flag must not turn
  // up in the instance.
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAnimation, 3, 2, 1, 99, kImgFxAnimLoops);
  EXPECT_EQ(instance.anim_keyframe(), 4.0f);
  EXPECT_EQ(instance.anim_time(), 1.0f);
  EXPECT_EQ(instance.flags(), kImgFxInUse);
  // The second parameter changes from 2 to 3, so this is another animation: the keyframe returns
  // to 0 and the restart bit comes back.
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxAnimation, 3, 3, 1, 0, 0);
  EXPECT_EQ(instance.anim_keyframe(), 0.0f);
  EXPECT_EQ(instance.flags(), kImgFxInUse | kImgFxAnimRestart);
  // Another kind ends the animation slot.
  imgfx_update(rdram, static_cast<uint32_t>(n), kImgFxTint, 255, 255, 255, 255, 0);
  EXPECT_EQ(instance.motion_kind(), 0);
}

// The render type follows the low byte, the alpha, of the colour written: 0xFF gives 6 for
// multiply and 9 for lighten, and the lower values used here give 8 and 10.
TEST_F(ImgFxInstancesTest, VertexColoursGoIntoTheArrayWithinItsEntries) {
  const int32_t n = imgfx_alloc(rdram, 1);
  const ImgFxInstance instance = imgfx_get_instance(rdram, n);
  const auto u = static_cast<uint32_t>(n);
  // Without an array nothing is written.
  imgfx_update(rdram, u, kImgFxVertexColorsMultiply, 0, 0x11223344, 0, 0, 0);
  EXPECT_EQ(instance.render_type(), 0);
  imgfx_update(rdram, u, kImgFxAllocColors, 16, 0, 0, 0, 0);
  ASSERT_NE(instance.colors(), 0u);
  // 16 entries of 4 bytes each.
  EXPECT_EQ(instance.colors_size(), 64);
  const addr_t colors = instance.colors();
  for (uint32_t i = 0; i < 64; i += 4)
    guest::store<uint32_t>(rdram, colors + i, 0);
  // Entry 15 is the last of 16 and lies at byte 60.
  imgfx_update(rdram, u, kImgFxVertexColorsMultiply, 15, 0x102030FF, 0, 0, 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, colors + 60), 0x102030FFu);
  EXPECT_EQ(instance.render_type(), 6);
  imgfx_update(rdram, u, kImgFxVertexColorsMultiply, 0, 0x40506070, 0, 0, 0);
  EXPECT_EQ(guest::load<uint32_t>(rdram, colors), 0x40506070u);
  EXPECT_EQ(instance.render_type(), 8);
  imgfx_update(rdram, u, kImgFxVertexColorsLighten, 1, 0x01020380, 0, 0, 0);
  EXPECT_EQ(instance.render_type(), 10);
  // Entry 0 still holds alpha 0x70, yet the type goes to 9, so the entry just written decides and
  // not the whole array.
  imgfx_update(rdram, u, kImgFxVertexColorsLighten, 1, 0x010203FF, 0, 0, 0);
  EXPECT_EQ(instance.render_type(), 9);
  // Out of range: nothing, not even the render type.
  for (const int32_t entry : {16, -1, 1000}) {
    imgfx_update(rdram, u, kImgFxVertexColorsMultiply, entry, 0x01010101, 0, 0, 0);
    EXPECT_EQ(instance.render_type(), 9);
  }
  EXPECT_EQ(guest::load<uint32_t>(rdram, colors + 64 - 4), 0x102030FFu);

  // The array survives the frame start while slot 2 holds kind 11 or 12, else it goes.
  imgfx_frame_update(rdram);
  EXPECT_EQ(instance.colors(), colors);
  // Tint takes over the slot that held the vertex colour kind, so the next frame start releases
  // the array.
  imgfx_update(rdram, u, kImgFxTint, 255, 255, 255, 255, 0);
  imgfx_frame_update(rdram);
  EXPECT_EQ(instance.colors(), 0u);
  EXPECT_EQ(instance.colors_size(), 0);
  // A request of the same size can get the same address only if the block has been released.
  EXPECT_EQ(general_heap_alloc(rdram, 64), colors) << "the array went back to the heap";
}

// Instance 0 is scratch: the frame start clears it and marks it in use. Elsewhere it keeps the
// buffers of an instance with a running animation and queues those of one without.
TEST_F(ImgFxInstancesTest, TheFrameStartResetsTheScratchInstanceAndDropsUnusedAnimations) {
  const ImgFxInstance scratch = imgfx_get_instance(rdram, 0);
  scratch.render_type() = 3;
  scratch.color_kind() = kImgFxTint;
  data::imgfx_vertex_count(rdram) = 40;
  const int32_t n = imgfx_alloc(rdram, 2);
  const ImgFxInstance animated = imgfx_get_instance(rdram, n), other = imgfx_get_instance(rdram, n + 1);
  // Set directly rather than through imgfx_update, so the two instances differ in their motion
  // kind and not in other state of an update.
  animated.motion_kind() = kImgFxAnimation;
  const addr_t blocks[] = {0x80410000, 0x80410100, 0x80410200, 0x80410300};
  for (int32_t i = 0; i < 2; ++i) {
    animated.anim_vertices(i) = 0x80400000;
    // Vertices take blocks 0 and 1 and lists blocks 2 and 3, which is the order in which the queue
    // is expected to hold them.
    other.anim_vertices(i) = blocks[i];
    other.anim_list(i) = blocks[2 + i];
  }
  other.anim_header_rom() = 0x24B800;
  // A released instance keeps its buffers until it is reused.
  const int32_t released = imgfx_alloc(rdram, 1);
  imgfx_get_instance(rdram, released).anim_list(0) = 0x80420000;
  imgfx_free(rdram, static_cast<uint32_t>(released));
  imgfx_frame_update(rdram);
  EXPECT_EQ(imgfx_get_instance(rdram, released).anim_list(0), 0x80420000u);
  EXPECT_EQ(scratch.flags(), kImgFxInUse);
  EXPECT_EQ(scratch.render_type(), 0);
  EXPECT_EQ(scratch.color_kind(), 0);
  EXPECT_EQ(data::imgfx_vertex_count(rdram), 0);
  EXPECT_EQ(animated.anim_vertices(0), 0x80400000u);
  EXPECT_EQ(other.anim_header_rom(), 0u);
  for (int32_t i = 0; i < 4; ++i) {
    // The blocks are queued with a countdown of 4 instead of being freed at once, while the
    // instance's own pointers are cleared in the same call.
    EXPECT_EQ(imgfx_deferred_frees(rdram, i).block(), blocks[i]);
    EXPECT_EQ(imgfx_deferred_frees(rdram, i).countdown(), 4);
    EXPECT_EQ(imgfx_deferred_frees(rdram, i).heap(), 1);
  }
  EXPECT_EQ(other.anim_vertices(0), 0u);
  EXPECT_EQ(other.anim_list(1), 0u);
}

TEST_F(ImgFxInstancesTest, FlagsChangeOnlyInTheLowHalfOfInstancesInUse) {
  const int32_t n = imgfx_alloc(rdram, 1);
  // The last argument chooses the direction: 1 sets the bits of the mask and 0 clears them.
  imgfx_change_flags(rdram, static_cast<uint32_t>(n), 0x8010, 1);
  EXPECT_EQ(imgfx_get_instance(rdram, n).flags(), kImgFxInUse | 0x8010);
  // Planted directly because it lies above the low 16 bits. Clearing 0x10 must leave it and 0x8000
  // as they are.
  imgfx_get_instance(rdram, n).flags() |= 0x80000;
  imgfx_change_flags(rdram, static_cast<uint32_t>(n), 0x0010, 0);
  EXPECT_EQ(imgfx_get_instance(rdram, n).flags(), kImgFxInUse | 0x8000 | 0x80000);
  // Instance 40 was never reserved, so its flags must stay 0. The call for 90 below lies past the
  // table and only has to return.
  imgfx_change_flags(rdram, 40, 0x10, 1);
  EXPECT_EQ(imgfx_get_instance(rdram, 40).flags(), 0u);
  imgfx_change_flags(rdram, 90, 0x10, 1);
}

}  // namespace
}  // namespace imgfx_instances_test
}  // namespace game::testing
