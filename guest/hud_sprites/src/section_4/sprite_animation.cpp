// Sprite animation: NPC sprite instances, the start and update of an animation on a
// component list, and the interpreter of the 16-bit commands each component's track
// runs (raster, palette, position, rotation, scale, waits, jumps, loops, parents and
// signals).

#include <cstdio>

#include "calls/hud_sprites.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// Commands one update may run before its track is taken as a cycle without a wait.
constexpr int32_t kCommandsPerUpdate = 0x1000;
constexpr int32_t kForeverWait = 4095;
constexpr uint32_t kNone12 = 0xFFF;

// Walks a component list with its animation's tracks: the track pointer stops at the
// animation's end marker, so the components after the last track get -1.
template <class Each>
void for_each_component(guest::Rdram rdram, guest::addr_t components, guest::addr_t tracks, Each&& each) {
  for (guest::addr_t c = components;; c += 4) {
    const uint32_t component = guest::load<uint32_t>(rdram, c);
    if (component == kSpriteListEnd)
      return;
    const uint32_t track = tracks == 0 ? kSpriteListEnd : guest::load<uint32_t>(rdram, tracks);
    each(SpriteAnimComponent(rdram, component), track);
    if (track != kSpriteListEnd)
      tracks += 4;
  }
}

// Component `n` of a list, or a null view past its end.
SpriteAnimComponent component_at(guest::Rdram rdram, guest::addr_t components, uint32_t n) {
  for (uint32_t i = 0;; ++i) {
    const uint32_t component = guest::load<uint32_t>(rdram, components + 4 * i);
    if (component == kSpriteListEnd)
      return SpriteAnimComponent(rdram, 0);
    if (i == n)
      return SpriteAnimComponent(rdram, component);
  }
}

int32_t palette_or_none(uint32_t n) { return n == kNone12 ? -1 : static_cast<int32_t>(n); }

}  // namespace

int32_t sign_extend_12(guest::Rdram, uint32_t word) { return static_cast<int32_t>((word & 0xFFF) ^ 0x800) - 0x800; }
GUEST_FUNCTION(guest::kSection4, 0x802DD0DC, sign_extend_12)

int32_t sign_extend_16(guest::Rdram, uint32_t word) { return static_cast<int16_t>(word); }
GUEST_FUNCTION(guest::kSection4, 0x802DD0FC, sign_extend_16)

namespace {

// One update of a component's track: where its commands stand and what they set.
struct TrackRun {
  guest::Rdram rdram;
  SpriteAnimComponent k;
  guest::addr_t start, at;
  guest::addr_t last_goto = 0;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float position[3] = {};
  int32_t rotation[3] = {};
  bool set_position = false, set_rotation = false, set_scale = false;

  uint16_t word(uint32_t i) const { return guest::load<uint16_t>(rdram, at + 2 * i); }
  // Back to the track's start, with a time that ends the update.
  void restart() {
    at = start;
    k.time_left() = 1.0f;
  }
  guest::addr_t relative(uint16_t c) const { return start + static_cast<uint32_t>(2 * call::sign_extend_12(rdram, c)); }
};

// The commands by their top four bits; each steps past what it reads.
using TrackCommand = void (*)(TrackRun&, uint16_t c);

// A wait of n frames (0: for ever) puts back what no command of the update set.
void track_wait(TrackRun& t, uint16_t c) {
  const uint32_t n = c & 0xFFF;
  t.k.time_left() = static_cast<float>(n == 0 ? kForeverWait : static_cast<int32_t>(n));
  for (int i = 0; i < 3; ++i) {
    t.k.offset(i) = 0.0f;
    t.k.rotation(i) = 0;
    t.k.scale(i) = 1.0f;
  }
  t.at += 2;
}

void track_raster(TrackRun& t, uint16_t c) {
  t.k.raster() = palette_or_none(c & 0xFFF);
  t.k.palette() = -1;
  t.at += 2;
}

// A jump; the same jump twice in one update is a cycle without a wait, which restarts.
void track_goto(TrackRun& t, uint16_t c) {
  const guest::addr_t target = t.relative(c);
  if (target == t.last_goto) {
    t.restart();
  } else {
    t.last_goto = target;
    t.at = target;
  }
}

void track_position(TrackRun& t, uint16_t c) {
  if ((c & 0xF) > 1) {
    t.at += 2;
    return;
  }
  for (uint32_t i = 0; i < 3; ++i)
    t.position[i] = static_cast<float>(static_cast<int16_t>(t.word(1 + i)));
  t.set_position = true;
  t.at += 8;
}

void track_rotation(TrackRun& t, uint16_t c) {
  t.rotation[0] = call::sign_extend_12(t.rdram, c);
  t.rotation[1] = static_cast<int16_t>(t.word(1));
  t.rotation[2] = static_cast<int16_t>(t.word(2));
  t.set_rotation = true;
  t.at += 6;
}

// The scale of one axis (1 to 3) or of all three (0), in hundredths.
void track_scale(TrackRun& t, uint16_t c) {
  const uint32_t axis = c & 0xF;
  t.set_scale = true;
  if (axis > 3) {
    t.at += 2;
    return;
  }
  const float value = static_cast<float>(t.word(1)) / 100.0f;
  for (uint32_t i = 0; i < 3; ++i) {
    if (axis == 0 || axis == i + 1)
      t.scale[i] = value;
  }
  t.at += 4;
}

void track_palette(TrackRun& t, uint16_t c) {
  t.k.palette() = palette_or_none(c & 0xFFF);
  t.at += 2;
}

// A loop back to its target as many times as its count says.
void track_loop(TrackRun& t, uint16_t c) {
  const guest::addr_t target = t.relative(c);
  if (t.k.loop_counter() == 0) {
    t.k.loop_counter() = t.word(1);
    t.at = target;
  } else if ((t.k.loop_counter() -= 1) != 0) {
    t.at = target;
  } else {
    t.at += 4;
  }
}

// The component's properties, or a signal to the sprite's owner.
void track_property(TrackRun& t, uint16_t c) {
  if ((c & 0xF00) == 0x100) {
    t.k.properties() = (t.k.properties() & 0xFFFF0000) | c;
  } else if ((c & 0xF00) == 0x200) {
    data::sprite_signal(t.rdram) = static_cast<int32_t>(c & 0xFF);
    t.k.properties() = (t.k.properties() & 0xFF00FFFF) | (c & 0xFFu) << 16;
  }
  t.at += 2;
}

// Any other command restarts the track.
void track_unknown(TrackRun& t, uint16_t) { t.restart(); }

constexpr TrackCommand kTrackCommands[16] = {
    track_wait,    track_raster,  track_goto,     track_position, track_rotation, track_scale,
    track_palette, track_loop,    track_property, track_unknown,  track_unknown,  track_unknown,
    track_unknown, track_unknown, track_unknown,  track_unknown,
};

}  // namespace

// Runs the component's commands for one update: while its time is used up, command by
// command until a wait. What the commands of this update set is applied at the end;
// a wait first puts back whatever no command of the update set.
void sprite_component_step(guest::Rdram rdram, SpriteAnimComponent k, guest::addr_t data) {
  if (k.active() == 0 || data == kSpriteListEnd)
    return;
  const SpriteAnimTrack track(rdram, data);
  const float remaining = k.time_left() - data::sprite_time_step(rdram);
  k.time_left() = remaining;
  if (remaining > 0.0f)
    return;
  const guest::addr_t start = track.commands();
  const guest::addr_t end = start + static_cast<uint32_t>(track.length() / 2) * 2;
  TrackRun t{rdram, k, start, k.read_position()};
  for (int32_t ran = 0; k.time_left() <= 0.0f; ++ran) {
    if (t.at >= end) {
      t.at = start;
      break;
    }
    if (ran == kCommandsPerUpdate) {
      t.restart();
      break;
    }
    const uint16_t c = t.word(0);
    kTrackCommands[c >> 12](t, c);
  }
  k.read_position() = t.at;
  for (int i = 0; i < 3; ++i) {
    if (t.set_position)
      k.offset(i) = t.position[i];
    if (t.set_rotation)
      k.rotation(i) = t.rotation[i];
    if (t.set_scale)
      k.scale(i) = t.scale[i];
  }
}
GUEST_FUNCTION(guest::kSection4, 0x802DD11C, sprite_component_step)

// Components are finished in list order, so a parent earlier in the list contributes
// this update's position and a later one its previous position. A parent past the end
// of the list is none.
void sprite_component_finish_update(guest::Rdram rdram, SpriteAnimComponent c, guest::addr_t components,
                                    guest::addr_t rasters, int32_t palette_override) {
  if (c.active() == 0)
    return;
  for (int i = 0; i < 3; ++i)
    c.position(i) = c.offset(i).get();
  if ((c.properties() & 0xF00) == 0x100) {
    if (const SpriteAnimComponent parent = component_at(rdram, components, c.properties() & 0xFF); parent) {
      for (int i = 0; i < 3; ++i)
        c.position(i) += parent.position(i);
    }
  }
  if (c.raster() != -1 && c.palette() == -1) {
    const SpriteRaster raster(rdram, guest::load<uint32_t>(rdram, rasters + 4 * static_cast<uint32_t>(c.raster())));
    c.palette() = raster.default_palette();
    if (palette_override != 0 && raster.default_palette() == 0)
      c.palette() = palette_override;
  }
}
GUEST_FUNCTION(guest::kSection4, 0x802DD634, sprite_component_finish_update)

int32_t sprite_update_components(guest::Rdram rdram, int32_t signal, guest::addr_t components, guest::addr_t animation,
                                 guest::addr_t rasters, int32_t palette_override) {
  data::sprite_signal(rdram) = signal;
  for_each_component(rdram, components, animation,
                     [&](SpriteAnimComponent c, uint32_t track) { call::sprite_component_step(rdram, c, track); });
  for_each_component(rdram, components, 0, [&](SpriteAnimComponent c, uint32_t) {
    call::sprite_component_finish_update(rdram, c, components, rasters, palette_override);
  });
  return data::sprite_signal(rdram);
}
GUEST_FUNCTION(guest::kSection4, 0x802DD6DC, sprite_update_components)

void sprite_component_init(guest::Rdram rdram, SpriteAnimComponent k, guest::addr_t data) {
  if (data == kSpriteListEnd) {
    k.active() = 0;
    return;
  }
  k.active() = 1;
  k.properties() = 0;
  k.read_position() = SpriteAnimTrack(rdram, data).commands();
  k.time_left() = 0.0f;
  k.loop_counter() = 0;
  k.raster() = -1;
  k.palette() = -1;
  for (int i = 0; i < 3; ++i) {
    k.offset(i) = 0.0f;
    k.position(i) = 0.0f;
    k.rotation(i) = 0;
    k.scale(i) = 1.0f;
  }
}
GUEST_FUNCTION(guest::kSection4, 0x802DD7B0, sprite_component_init)

void sprite_start_animation(guest::Rdram rdram, guest::addr_t components, guest::addr_t animation) {
  for_each_component(rdram, components, animation,
                     [&](SpriteAnimComponent c, uint32_t track) { call::sprite_component_init(rdram, c, track); });
}
GUEST_FUNCTION(guest::kSection4, 0x802DD820, sprite_start_animation)

void sprite_set_time_step(guest::Rdram rdram, float timescale) { data::sprite_time_step(rdram) = timescale * 2.0f; }
GUEST_FUNCTION(guest::kSection4, 0x802DD88C, sprite_set_time_step)

// A sprite id outside 1..233, or one whose file holds no sprite, is refused like a full
// table: -1, nothing loaded.
int32_t npc_sprite_instantiate(guest::Rdram rdram, uint32_t id_word, guest::addr_t animations) {
  const int32_t id = static_cast<int32_t>((id_word >> 16) & 0x7FFF);
  int32_t slot = 0;
  while (slot < kNpcSpriteInstances && npc_sprite_instances(rdram, slot).sprite_id() != 0)
    ++slot;
  if (slot > data::npc_sprite_highest_instance(rdram))
    data::npc_sprite_highest_instance(rdram) = slot;
  if (slot == kNpcSpriteInstances)
    return -1;
  if (id < 1 || id >= kNpcSpriteIds) {
    std::fprintf(stderr, "[WARN] no NPC sprite %d\n", id);
    return -1;
  }
  const NpcSpriteInstance instance = npc_sprite_instances(rdram, slot);
  SpriteData data(rdram, data::npc_sprite_table(rdram, id));
  if (!data.is_null()) {
    data::npc_sprite_counts(rdram, id) += 1;
  } else {
    data = call::sprite_load_data(rdram, id - 1, 0, static_cast<int32_t>(id_word >> 31));
    if (data.is_null())
      return -1;
    data::npc_sprite_counts(rdram, id) = 1;
    data::npc_sprite_table(rdram, id) = data.address();
    if (animations != 0)
      call::npc_sprite_keep_used_rasters(rdram, data, animations);
  }
  instance.data() = data.address();
  instance.components() = call::sprite_alloc_components(rdram, data.component_count());
  for_each_component(rdram, instance.components(), 0, [&](SpriteAnimComponent c, uint32_t) {
    c.effect() = static_cast<uint32_t>(call::imgfx_alloc(rdram, 1));
  });
  instance.sprite_id() = id;
  instance.animation() = -1;
  return slot;
}
GUEST_FUNCTION(guest::kSection4, 0x802DE0EC, npc_sprite_instantiate)

// A free instance (or an index past the table) is not animated: its signal is returned.
int32_t npc_sprite_animate(guest::Rdram rdram, uint32_t instance_word, uint32_t animation_word, float timescale) {
  const int32_t slot = static_cast<int32_t>(instance_word & 0xFF);
  if (slot >= kNpcSpriteInstances)
    return 0;
  const NpcSpriteInstance instance = npc_sprite_instances(rdram, slot);
  const SpriteData data(rdram, instance.data());
  if (data.is_null() || instance.components() == 0)
    return instance.signal();
  const int32_t index = static_cast<int32_t>(animation_word & 0xFF);
  const int32_t palette = static_cast<int32_t>(animation_word >> 8 & 0xFF);
  const guest::addr_t animation = data.animation(index);
  call::sprite_set_time_step(rdram, timescale);
  if ((instance_word & kSpriteRestart) != 0 || index != (instance.animation() & 0xFF)) {
    call::sprite_start_animation(rdram, instance.components(), animation);
    instance.animation() = palette << 8 | index;
    instance.signal() = 0;
  }
  if ((instance_word & kSpriteRecordOnly) == 0)
    instance.signal() = call::sprite_update_components(rdram, instance.signal(), instance.components(), animation,
                                                       data.rasters(), palette);
  return instance.signal();
}
GUEST_FUNCTION(guest::kSection4, 0x802DE2AC, npc_sprite_animate)

int32_t player_sprite_animate(guest::Rdram rdram, uint32_t slot_word, uint32_t id, float timescale) {
  const int32_t n = static_cast<int32_t>(slot_word & 0xFF);
  if (n >= kPlayerSpriteSlots)
    return 0;
  const PlayerSpriteSlot slot = player_sprite_slots(rdram, n);
  const int32_t sprite = static_cast<int32_t>(id >> 16 & 0xFF) - 1;
  data::current_player_sprite(rdram) = sprite;
  const int32_t index = static_cast<int32_t>(id & 0xFF);
  if (slot.components() == 0) {
    slot.components() = call::sprite_alloc_components(rdram, data::player_component_count(rdram));
    for_each_component(rdram, slot.components(), 0, [&](SpriteAnimComponent c, uint32_t) {
      c.effect() = static_cast<uint32_t>(call::imgfx_alloc(rdram, 1));
    });
  }
  if (sprite < 0 || sprite >= kPlayerSpriteIds)
    return 0;
  const SpriteData data(rdram, data::player_sprite_table(rdram, sprite));
  if (data.is_null())
    return 0;
  call::sprite_set_time_step(rdram, timescale);
  const guest::addr_t animation = data.animation(index);
  constexpr uint32_t kIdentity = ~kSpriteBackView;
  if ((slot_word & kSpriteRestart) != 0 || (id & kIdentity) != (static_cast<uint32_t>(slot.animation()) & kIdentity)) {
    call::sprite_start_animation(rdram, slot.components(), animation);
    slot.signal() = 0;
  }
  slot.animation() = static_cast<int32_t>(id);
  if ((slot_word & kSpriteRecordOnly) == 0)
    slot.signal() =
        call::sprite_update_components(rdram, slot.signal(), slot.components(), animation, data.rasters(), 0);
  return slot.signal();
}
GUEST_FUNCTION(guest::kSection4, 0x802DDA8C, player_sprite_animate)

int32_t npc_sprite_component_position(guest::Rdram rdram, int32_t instance_index, int32_t n, guest::addr_t x,
                                      guest::addr_t y, guest::addr_t z) {
  const NpcSpriteInstance instance = npc_sprite_instances(rdram, instance_index);
  const int32_t index = instance.animation() & 0xFF;
  if (index == 0xFF)
    return 255;
  if (instance.components() == 0)
    return -1;
  const SpriteData data(rdram, instance.data());
  int32_t k = 0, result = -1;
  for_each_component(rdram, instance.components(), data.animation(index), [&](SpriteAnimComponent c, uint32_t track) {
    if (k++ != n || result == 0)
      return;
    const bool has_track = track != kSpriteListEnd;
    const SpriteAnimTrack t(rdram, has_track ? track : 0);
    const float base[3] = {has_track ? static_cast<float>(t.base_x()) : 0.0f,
                           has_track ? static_cast<float>(t.base_y()) : 0.0f,
                           has_track ? static_cast<float>(t.base_z()) : 0.0f};
    const guest::addr_t out[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
      guest::store<int32_t>(rdram, out[i], guest::trunc_w(base[i] + c.position(i)));
    result = 0;
  });
  return result;
}

}  // namespace game
