// The image effects' memory: the instance table and the two vertex buffers, the reset of
// an instance, the deferred frees, the loading of a keyframe animation's header and
// display list, and the copy of per-vertex colours into the frame's vertices.

#include "boot_core/heap.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/hud_sprites.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "hud_sprites/imgfx.h"

namespace game {

void imgfx_init(guest::Rdram rdram) {
  const HeapBlockHeader heap(rdram, data::kSpriteHeap);
  const uint32_t buffer_size = uint32_t{data::imgfx_vertex_budget(rdram)} * ImgFxVertex::kSize;
  data::imgfx_vertex_buffers(rdram, 0) = call::heap_alloc_best_fit(rdram, heap, buffer_size);
  data::imgfx_vertex_buffers(rdram, 1) = call::heap_alloc_best_fit(rdram, heap, buffer_size);
  data::imgfx_instance_table(rdram) = call::heap_alloc_best_fit(rdram, heap, kImgFxInstances * ImgFxInstance::kSize);
  for (int32_t i = 0; i < kImgFxInstances; ++i) {
    call::imgfx_instance_reset(rdram, call::imgfx_get_instance(rdram, i));
    call::imgfx_instance_clear_buffers(rdram, call::imgfx_get_instance(rdram, i));
  }
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    entry.block() = 0;
    entry.countdown() = 0;
    entry.heap() = 0;
  }
  data::imgfx_vertex_buffer(rdram) =
      data::imgfx_vertex_buffers(rdram, static_cast<int32_t>(data::display_list_pool_index(rdram) & 1));
  data::imgfx_vertex_count(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8013A37C, imgfx_init)

void imgfx_instance_clear_buffers(guest::Rdram, ImgFxInstance instance) {
  instance.anim_header_rom() = 0;
  for (int32_t i = 0; i < 2; ++i) {
    instance.anim_vertices(i) = 0;
    instance.anim_list(i) = 0;
  }
  instance.colors() = 0;
  instance.colors_size() = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8013A9C8, imgfx_instance_clear_buffers)

// The own index and the buffer words stay.
void imgfx_instance_reset(guest::Rdram, ImgFxInstance instance) {
  instance.next() = -1;
  instance.motion_kind() = 0;
  instance.color_kind() = 0;
  instance.flags() = 0;
  instance.mesh_type() = 0;
  instance.render_type() = 0;
  instance.first_vertex() = 0;
  instance.last_vertex() = 0;
  instance.mesh_counter(0) = 0;
  instance.mesh_counter(1) = 0;
  instance.columns() = 0;
  instance.rows() = 0;
  for (int32_t i = 0; i < 16; ++i)
    instance.effect_word(i) = 0;
}
GUEST_FUNCTION(guest::kSection2, 0x8013A9E8, imgfx_instance_reset)

ImgFxInstance imgfx_get_instance(guest::Rdram rdram, int32_t index) {
  return ImgFxInstance(rdram, data::imgfx_instance_table(rdram) + static_cast<uint32_t>(index) * ImgFxInstance::kSize);
}
GUEST_FUNCTION(guest::kSection2, 0x8013A920, imgfx_get_instance)

void imgfx_defer_free(guest::Rdram rdram, guest::addr_t block, uint8_t heap) {
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    if (entry.block() != 0)
      continue;
    entry.block() = block;
    entry.countdown() = kImgFxDeferFrames;
    entry.heap() = heap;
    return;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013A610, imgfx_defer_free)

void imgfx_deferred_free_tick(guest::Rdram rdram) {
  for (int32_t i = 0; i < kImgFxDeferredFrees; ++i) {
    const ImgFxDeferredFree entry = imgfx_deferred_frees(rdram, i);
    if (entry.block() == 0)
      continue;
    entry.countdown() = static_cast<uint8_t>(entry.countdown() - 1);
    if (entry.countdown() != 0)
      continue;
    if (entry.heap() != 0)
      call::game_free(rdram, entry.block());
    else
      call::general_heap_free(rdram, entry.block());
    entry.block() = 0;
    entry.countdown() = 0;
    entry.heap() = 0;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013A650, imgfx_deferred_free_tick)

void step_deferred_frees(guest::Rdram rdram) { call::imgfx_deferred_free_tick(rdram); }
GUEST_FUNCTION(guest::kSection2, 0x8013A6E8, step_deferred_frees)

namespace {

// Points the template copy's vertex loads at the instance's own vertex buffer: a load's
// address, an offset of a 12-byte keyframe vertex, becomes that vertex's 16-byte slot.
// The walk ends after the end-of-list command, and in any case after the copy's own
// commands, so that a template without its end never sends it past the copy.
void patch_vertex_loads(guest::Rdram rdram, guest::addr_t list, uint32_t commands, guest::addr_t vertices,
                        uint32_t keyframes) {
  for (uint32_t i = 0; i < commands; ++i) {
    const guest::addr_t command = list + 8 * i;
    const uint32_t w0 = guest::load<uint32_t>(rdram, command);
    const auto op = static_cast<gbi::Op>(w0 >> 24);
    if (op == gbi::Op::Vertex) {
      const int32_t offset = guest::sub32(static_cast<int32_t>(guest::load<uint32_t>(rdram, command + 4)),
                                          static_cast<int32_t>(keyframes));
      guest::store<uint32_t>(rdram, command + 4, vertices + 4u * static_cast<uint32_t>(offset / 3));
    }
    if (op == gbi::Op::EndDisplayList)
      return;
  }
}

}  // namespace

ImgFxAnimHeader imgfx_load_anim_header(guest::Rdram rdram, ImgFxInstance instance) {
  const ImgFxAnimHeader header = imgfx_anim_headers(rdram, instance.index());
  const uint32_t offset = guest::load<uint32_t>(
      rdram, data::kImgFxAnimOffsets + 4u * static_cast<uint32_t>(instance.motion_param(0).get()));
  const uint32_t rom = kImgFxAnimBlockRom + offset;
  if (rom == instance.anim_header_rom())
    return header;
  instance.anim_header_rom() = rom;
  call::load_rom_range(rdram, rom, rom + ImgFxAnimHeader::kSize, header.address());
  imgfx_drop_anim_buffers(rdram, instance);
  instance.anim_header_rom() = rom;  // the drop forgets the animation; this one is loaded now
  const uint32_t vertices_size = uint32_t{header.vertex_count()} * ImgFxVertex::kSize;
  const uint32_t commands = header.gfx_count();
  for (int32_t i = 0; i < 2; ++i)
    instance.anim_vertices(i) = call::game_alloc(rdram, vertices_size);
  for (int32_t i = 0; i < 2; ++i)
    instance.anim_list(i) = call::game_alloc(rdram, commands * 8);
  if (instance.anim_vertices(0) == 0 || instance.anim_vertices(1) == 0 || instance.anim_list(0) == 0 ||
      instance.anim_list(1) == 0) {
    // A heap too full for the animation: nothing is drawn, and the next frame tries again.
    for (int32_t i = 0; i < 2; ++i) {
      if (instance.anim_vertices(i) != 0)
        call::game_free(rdram, instance.anim_vertices(i));
      if (instance.anim_list(i) != 0)
        call::game_free(rdram, instance.anim_list(i));
      instance.anim_vertices(i) = 0;
      instance.anim_list(i) = 0;
    }
    instance.anim_header_rom() = 0;
    return header;
  }
  const uint32_t gfx = kImgFxAnimBlockRom + header.gfx();
  for (int32_t i = 0; i < 2; ++i) {
    call::load_rom_range(rdram, gfx, gfx + commands * 8, instance.anim_list(i));
    patch_vertex_loads(rdram, instance.anim_list(i), commands, instance.anim_vertices(i), header.keyframes());
  }
  return header;
}
GUEST_FUNCTION(guest::kSection2, 0x8013C220, imgfx_load_anim_header)

void imgfx_apply_vertex_colours(guest::Rdram rdram, ImgFxInstance instance) {
  const float alpha_scale = static_cast<float>(static_cast<double>(imgfx_current_image(rdram).alpha()) /
                                               data::imgfx_color_alpha_divisor(rdram));
  const int32_t first = instance.first_vertex(), last = instance.last_vertex();
  // One colour entry a vertex; vertices past the end of the colour array keep theirs.
  const int32_t entries = instance.colors_size() / 4;
  for (int32_t i = 0; i <= last - first && i < entries; ++i) {
    const ImgFxVertex vertex(rdram,
                             data::imgfx_vertex_buffer(rdram) + static_cast<uint32_t>(first + i) * ImgFxVertex::kSize);
    const guest::addr_t color = instance.colors() + 4u * static_cast<uint32_t>(i);
    for (int32_t c = 0; c < 3; ++c)
      vertex.color(c) = guest::load<uint8_t>(rdram, color + static_cast<uint32_t>(c));
    vertex.color(3) = static_cast<uint8_t>(guest::trunc_w(guest::load<uint8_t>(rdram, color + 3) * alpha_scale));
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013F1F8, imgfx_apply_vertex_colours)

}  // namespace game
