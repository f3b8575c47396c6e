// Image-effect instances: reserving chains of them, releasing them, setting an effect
// kind with its parameters, and the per-frame start of the system.

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "game_data/display_list.h"
#include "hud_sprites/imgfx.h"

namespace game {

namespace {

// Keeps a fixed table of image-effect instances that callers name by index and can link into
// chains. Slot 0 is never handed out by imgfx_alloc; the frame start resets it as scratch, while
// the other slots are claimed and released through one flag bit. An update first handles the kinds
// that clear something or allocate colours, then skips a repeat of what is running, and otherwise
// stores the parameters and chooses the mesh and render type. The frame start has to come before
// the frame's meshes, because it selects the vertex buffer, zeroes its count and drops buffers
// whose kind no longer runs.
bool in_table(uint32_t index) { return index < static_cast<uint32_t>(kImgFxInstances); }

bool in_use(ImgFxInstance instance) { return (instance.flags() & kImgFxInUse) != 0; }

void release_colors(guest::Rdram rdram, ImgFxInstance instance) {
  call::game_free(rdram, instance.colors());
  // With both fields zeroed, set_vertex_color refuses to write through the old address and the
  // next frame start does not free it again.
  instance.colors() = 0;
  instance.colors_size() = 0;
}

// Kinds 11 and 12: one entry of the colour array, and the render type by its alpha.
void set_vertex_color(guest::Rdram rdram, ImgFxInstance instance, int32_t entry, uint32_t rgba, uint8_t opaque_type,
                      uint8_t translucent_type) {
  // The size is in bytes and an entry takes four, so 40 bytes hold entries 0 to 9. Entry 10, or a
  // missing array, leaves the colours and the render type as they were.
  if (instance.colors() == 0 || entry < 0 || entry >= instance.colors_size() / 4)
    return;
  const guest::addr_t color = instance.colors() + 4u * static_cast<uint32_t>(entry);
  // The bytes go out from the top of the word: 0x11223344 is stored as 11, 22, 33, 44 at rising
  // addresses, alpha last.
  for (uint32_t i = 0; i < 4; ++i)
    guest::store<uint8_t>(rdram, color + i, static_cast<uint8_t>(rgba >> (24 - 8 * i)));
  // One render type serves the whole instance, so the entry set last decides it.
  instance.render_type() = (rgba & 0xFF) == 0xFF ? opaque_type : translucent_type;
}

}  // namespace

int32_t imgfx_alloc(guest::Rdram rdram, int32_t count) {
  int32_t free = 0;
  for (int32_t i = 1; i < kImgFxInstances; ++i)
    free += in_use(call::imgfx_get_instance(rdram, i)) ? 0 : 1;
  // The free slots are counted before any is taken, so a request that cannot be met leaves the
  // table unchanged.
  if (free < count)
    return -1;
  int32_t first = -1, taken = 0;
  ImgFxInstance previous(rdram, 0);
  for (int32_t i = 1; i < kImgFxInstances; ++i) {
    const ImgFxInstance instance = call::imgfx_get_instance(rdram, i);
    if (in_use(instance))
      continue;
    // With slots 1 and 3 in use, a count of 2 takes 2 and 4: 2 is returned, its next becomes 4,
    // and the next of 4 becomes -1.
    if (taken == 0)
      first = i;
    else
      previous.next() = static_cast<int16_t>(i);
    instance.index() = static_cast<uint8_t>(i);
    call::imgfx_instance_reset(rdram, instance);
    // Set after the reset, so the slot ends up reserved whatever the reset does to the flags.
    instance.flags() |= kImgFxInUse;
    previous = instance;
    if (++taken == count) {
      instance.next() = -1;
      break;
    }
  }
  return first;
}
GUEST_FUNCTION(guest::kSection2, 0x8013A704, imgfx_alloc)

// The colour and animation buffers stay until the frame start finds them unused.
void imgfx_free(guest::Rdram rdram, uint32_t index) {
  if (!in_table(index))
    return;
  const ImgFxInstance instance = call::imgfx_get_instance(rdram, static_cast<int32_t>(index));
  instance.flags() = 0;
  // A later walk that reaches this slot stops here.
  instance.next() = -1;
}
GUEST_FUNCTION(guest::kSection2, 0x8013A854, imgfx_free)

// A chain is followed at most once round the table, so a chain that loops ends.
void imgfx_free_chain(guest::Rdram rdram, uint32_t index) {
  // A next of -1 turns into 0xFFFFFFFF as unsigned, which lies outside the table and ends the
  // loop.
  for (int32_t steps = 0; in_table(index) && steps < kImgFxInstances; ++steps) {
    // Read before the release, since imgfx_free overwrites the link with -1.
    const int32_t next = imgfx_next_in_chain(rdram, index);
    call::imgfx_free(rdram, index);
    index = static_cast<uint32_t>(next);
  }
}

int32_t imgfx_next_in_chain(guest::Rdram rdram, uint32_t index) {
  return in_table(index) ? call::imgfx_get_instance(rdram, static_cast<int32_t>(index)).next().get() : -1;
}

// Zeroing each address after handing it over makes a second call free nothing. That matters
// because the frame start calls this on every frame for each reserved instance that is not
// animating.
void imgfx_drop_anim_buffers(guest::Rdram rdram, ImgFxInstance instance) {
  instance.anim_header_rom() = 0;
  for (int32_t i = 0; i < 2; ++i) {
    if (instance.anim_vertices(i) != 0)
      call::imgfx_defer_free(rdram, instance.anim_vertices(i), 1);
    instance.anim_vertices(i) = 0;
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (instance.anim_list(i) != 0)
      call::imgfx_defer_free(rdram, instance.anim_list(i), 1);
    instance.anim_list(i) = 0;
  }
}

// These are starting values only; imgfx_wave_vertices recomputes all three phases from the step
// counter before it uses them.
void imgfx_wave_defaults(guest::Rdram, ImgFxInstance instance) {
  instance.wave_phase(0) = 0.0f;
  instance.wave_phase(1) = 50.0f;
  instance.wave_phase(2) = 30.0f;
}

void imgfx_change_flags(guest::Rdram rdram, uint32_t index, uint16_t bits, int32_t set) {
  if (!in_table(index))
    return;
  const ImgFxInstance instance = call::imgfx_get_instance(rdram, static_cast<int32_t>(index));
  if (!in_use(instance))
    return;
  // Any nonzero value adds the bits and zero removes them; flags above bit 15 are out of reach
  // because the argument has 16 bits.
  if (set != 0)
    instance.flags() |= bits;
  else
    instance.flags() &= ~uint32_t{bits};
}

// The ceiling that vertices_fit holds the frame's running vertex count to.
void imgfx_set_vertex_budget(guest::Rdram rdram, uint16_t vertices) { data::imgfx_vertex_budget(rdram) = vertices; }

namespace {

// The kinds that clear the instance or a part of it, or give it a colour buffer; false
// for every other kind.
bool imgfx_clear_kind(guest::Rdram rdram, ImgFxInstance instance, int32_t kind, int32_t p1, uint32_t flags) {
  switch (kind) {
    case kImgFxReset:
    case kImgFxResetToo: {
      const uint32_t kept = instance.flags() & kImgFxInUse;
      // The buffers are handed over first, while the instance still holds their addresses.
      imgfx_drop_anim_buffers(rdram, instance);
      call::imgfx_instance_reset(rdram, instance);
      instance.motion_param(0) = -1;
      instance.color_param(0) = -1;
      // The caller's flags replace the old ones, but the reservation is carried over so the slot
      // stays owned.
      instance.flags() = kept | flags;
      return true;
    }
    // Animation buffers are not released here; the next frame start drops them because the motion
    // kind is no longer the animation.
    case kImgFxClearMotion:
      instance.motion_kind() = 0;
      instance.render_type() = 0;
      instance.motion_param(0) = -1;
      return true;
    case kImgFxClearColor:
      instance.color_kind() = 0;
      instance.mesh_type() = 0;
      instance.color_param(0) = -1;
      return true;
    case kImgFxAllocColors: {
      if (instance.colors() != 0)
        call::game_free(rdram, instance.colors());
      // p1 counts entries, so 10 gives 40 bytes; the allocation and the recorded size share this
      // 16-bit value and so agree. Kind 11 or 12 must be set before the next frame start, which
      // releases the colours of an instance with another colour kind.
      const auto size = static_cast<uint16_t>(p1 * 4);
      instance.colors() = call::game_alloc(rdram, size);
      // Without a buffer the array has no entries, so kinds 11 and 12 write nothing.
      instance.colors_size() = instance.colors() != 0 ? size : 0;
      return true;
    }
    default:
      return false;
  }
}

// Repeating the running animation or overlay with the same parameters changes nothing.
bool imgfx_repeats_running(ImgFxInstance instance, int32_t kind, int32_t p1, int32_t p2, int32_t p3) {
  // A repeat skips imgfx_prepare_kind, which would send the animation back to its first keyframe
  // or the overlay's scroll to 0. Only p1 to p3 are compared for an animation, and p1 and p2 for
  // an overlay; the flags passed with a repeat are not stored.
  if (kind == kImgFxAnimation && instance.motion_kind() == kImgFxAnimation && instance.motion_param(0) == p1 &&
      instance.motion_param(1) == p2 && instance.motion_param(2) == p3)
    return true;
  return (kind == kImgFxOverlayPattern || kind == kImgFxOverlayPattern2) && instance.color_kind() == kind &&
         instance.color_param(0) == p1 && instance.color_param(1) == p2;
}

// The kind takes the motion or the colour slot with its parameters; a kind that leaves
// the noise takes its mesh away, and any kind but an animation ends one.
void imgfx_take_kind(ImgFxInstance instance, int32_t kind, const int32_t (&params)[4], uint32_t flags) {
  const bool leaves_noise = kind == kImgFxWave || (kind >= kImgFxTint && kind <= kImgFxVertexColorsLighten) ||
                            kind == kImgFxSilhouette || kind >= 18;
  if (leaves_noise && instance.color_kind() == kImgFxNoise) {
    instance.mesh_type() = 0;
    instance.columns() = 1;
    instance.rows() = 1;
  }
  // Only the kind is cleared; the buffers go at the next frame start.
  if (kind != kImgFxAnimation && instance.motion_kind() == kImgFxAnimation)
    instance.motion_kind() = 0;
  // Motion and colour kinds have separate slots, so a wave keeps running when a tint is added.
  if (kind == kImgFxWave || kind == kImgFxAnimation) {
    instance.motion_kind() = static_cast<int8_t>(kind);
    for (int32_t i = 0; i < 4; ++i)
      instance.motion_param(i) = params[i];
  } else if (kind >= kImgFxTint && kind <= kImgFxOverlayPattern2) {
    instance.color_kind() = static_cast<int8_t>(kind);
    for (int32_t i = 0; i < 4; ++i)
      instance.color_param(i) = params[i];
  }
  // Has to precede imgfx_prepare_kind, which adds the restart flag for an animation.
  instance.flags() = (instance.flags() & kImgFxInUse) | flags;
  instance.mesh_type() = 0;
}

// The mesh and render type of the kind.
void imgfx_prepare_kind(guest::Rdram rdram, ImgFxInstance instance, int32_t kind, const int32_t (&p)[4]) {
  switch (kind) {
    case kImgFxWave:
      // Four by four cells make imgfx_build_grid write 5 * 5 = 25 vertices.
      instance.columns() = 4;
      instance.rows() = 4;
      instance.mesh_type() = kImgFxMeshGrid;
      imgfx_wave_defaults(rdram, instance);
      break;
    case kImgFxAnimation:
      instance.mesh_type() = kImgFxMeshAnimated;
      instance.render_type() = 11;
      instance.anim_time() = 0.0f;
      instance.anim_keyframe() = 0.0f;
      // The keyframe count is not known here, so imgfx_anim_vertices uses this flag to move a
      // backwards animation to its last keyframe.
      instance.flags() |= kImgFxAnimRestart;
      break;
    case kImgFxTint:
    case kImgFxTint2:
    case kImgFxTint3:
      // The two tests add up to 0 to 3: 255, 255, 255, 128 gives 2, and 200, 255, 255, 128 gives
      // 3.
      instance.render_type() =
          static_cast<uint8_t>(((p[0] < 255 || p[1] < 255 || p[2] < 255) ? 1 : 0) + (p[3] < 255 ? 2 : 0));
      break;
    case kImgFxLightUp:
    case kImgFxLightUp2:
      instance.render_type() = static_cast<double>(p[3]) == data::imgfx_light_up_full(rdram) ? 4 : 5;
      break;
    case kImgFxVertexColorsMultiply:
      set_vertex_color(rdram, instance, p[0], static_cast<uint32_t>(p[1]), 6, 8);
      break;
    case kImgFxVertexColorsLighten:
      set_vertex_color(rdram, instance, p[0], static_cast<uint32_t>(p[1]), 9, 10);
      break;
    case kImgFxNoise:
      instance.render_type() = 12;
      break;
    case kImgFxSilhouette:
      instance.render_type() = 13;
      break;
    case kImgFxOverlayPattern:
    case kImgFxOverlayPattern2:
      instance.mesh_type() = kImgFxMeshOverlay;
      instance.render_type() = p[1] < 255 ? 15 : 14;
      instance.overlay_scroll(0) = 0.0f;
      instance.overlay_scroll(1) = 0.0f;
      break;
    default:
      break;
  }
}

}  // namespace

void imgfx_update(guest::Rdram rdram, uint32_t index, int32_t kind, int32_t p1, int32_t p2, int32_t p3, int32_t p4,
                  uint32_t flags) {
  if (!in_table(index))
    return;
  const ImgFxInstance instance = call::imgfx_get_instance(rdram, static_cast<int32_t>(index));
  if (!in_use(instance))
    return;
  // The order counts: the clearing kinds act and finish here, and the repeat test must see the
  // stored parameters before imgfx_take_kind overwrites them.
  if (imgfx_clear_kind(rdram, instance, kind, p1, flags) || imgfx_repeats_running(instance, kind, p1, p2, p3))
    return;
  const int32_t params[] = {p1, p2, p3, p4};
  imgfx_take_kind(instance, kind, params, flags);
  imgfx_prepare_kind(rdram, instance, kind, params);
}
GUEST_FUNCTION(guest::kSection2, 0x8013AA9C, imgfx_update)

void imgfx_frame_update(guest::Rdram rdram) {
  // The low bit of the pool index alternates between two buffers, so this frame's vertices do not
  // overwrite those the other pool's display list points to.
  data::imgfx_vertex_buffer(rdram) =
      data::imgfx_vertex_buffers(rdram, static_cast<int32_t>(data::display_list_pool_index(rdram) & 1));
  data::imgfx_vertex_count(rdram) = 0;
  const ImgFxInstance scratch = call::imgfx_get_instance(rdram, 0);
  call::imgfx_instance_reset(rdram, scratch);
  // Marked as reserved so that imgfx_update accepts index 0; what is set on it lasts until the
  // next frame start.
  scratch.flags() |= kImgFxInUse;
  for (int32_t i = 1; i < kImgFxInstances; ++i) {
    const ImgFxInstance instance = call::imgfx_get_instance(rdram, i);
    if (in_use(instance) && instance.motion_kind() != kImgFxAnimation)
      imgfx_drop_anim_buffers(rdram, instance);
  }
  for (int32_t i = 1; i < kImgFxInstances; ++i) {
    const ImgFxInstance instance = call::imgfx_get_instance(rdram, i);
    if (in_use(instance) && instance.colors() != 0 && instance.color_kind() != kImgFxVertexColorsMultiply &&
        instance.color_kind() != kImgFxVertexColorsLighten)
      release_colors(rdram, instance);
  }
}

}  // namespace game
