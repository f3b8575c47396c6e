// Effect 0x10, the animated sign above a character: the placement, entry, update, render
// and draw of its overlay.

#include "effect_overlays/character_sign.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_states/npc_record.h"
#include "guest/arith.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

// In the sequences a byte of 0 or more is a frame value, -1 ends the sign, and -(10 + n) goes on
// with sequence n: -12 leads to sequence 2.
constexpr int32_t kSequenceEnd = -1, kJumpBase = 10;
constexpr uint32_t kFanColour = 0xEB1C00FF, kRedColour = 0xDC0000FF;
constexpr uint32_t kFanList = 0x09002578, kBackingList = 0x09002170;

// Part 0 is the head: it holds the kind, sequence, position and life for the whole sign, while the
// placement fields belong to each part.
Effect10Data sign_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect10Data>(rdram, effect, i);
}

// A kind's colour (0: none) and its cell: the cell's left edge per frame value, its size.
struct SignCell {
  uint32_t colour;
  int32_t left_step, width, height;
};
// The default row serves the kinds without a case of their own. With colour 0, and outside kind 3,
// the draw sets no primitive colour itself.
SignCell cell_of(int32_t kind) {
  switch (kind) {
    case 0:
      return {kRedColour, 16, 16, 16};
    case 2:
      return {kRedColour, 32, 32, 48};
    case 3:
      return {0, 32, 32, 32};  // its colour from the table
    default:
      return {0, 32, 32, 8};
  }
}

// Sequence `n`'s byte at `position`, sign-extended.
int32_t sequence_byte(guest::Rdram rdram, int32_t n, int32_t position) {
  // The signed load is what makes command bytes negative: 0xFF reads as -1. Neither argument is
  // checked here, so `n` must have passed known_sequence, and each sequence must hold a negative
  // byte to stop the position running on.
  return guest::load<int8_t>(rdram, data::character_sign_sequences(rdram, n) + static_cast<uint32_t>(position));
}

bool known_sequence(int32_t n) { return n >= 0 && n < kCharacterSignKinds; }

}  // namespace

// Puts a part on a circle round its base point, in the upright plane that faces the camera.
// Indices 0, 1 and 2 give the start angle less 20, the start angle itself and 20 more, which is
// why a sign of one part is placed with index 1. It uses the camera and the anchor as they stand
// now, so a moving sign needs it again on each update.
void effect_10_place_part(guest::Rdram rdram, Effect10Data p, int32_t index) {
  const float yaw = current_camera_yaw(rdram);
  // The axis is level and turns with the camera: yaw 0 gives (0, 0, -1). The negated angle below
  // makes up for the axis pointing backwards.
  const float ax = fxlib::sin_deg(rdram, yaw), az = -fxlib::cos_deg(rdram, yaw);
  const float a = (p.start_angle() - 20.0f) + static_cast<float>(20 * index);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_rotate(rdram, m.address(), -a, ax, 0.0f, az);
  // The 16 keeps a sign clear of its base point even with a radius of 0.
  const float r = p.radius() + 16.0f;
  float base_x = p.offset_x(), base_y = p.offset_y(), base_z = p.offset_z();
  // The anchor has three readings: 0 leaves the offset as a world position, kSignFollowsPlayer
  // adds the player's position, and any other value is taken as the address of an NPC record. The
  // player's value must be tested before the last case, or it would be used as an address.
  if (p.anchor() == kSignFollowsPlayer) {
    const PlayerRecord player = player_record(rdram);
    base_x = base_x + player.pos_x();
    base_y = base_y + player.pos_y();
    base_z = base_z + player.pos_z();
  } else if (p.anchor() != 0) {
    const NpcRecord npc(rdram, p.anchor());
    base_x = base_x + npc.pos().x();
    base_y = base_y + npc.pos().y();
    base_z = base_z + npc.pos().z();
  }
  // Row 1 of the rotation is where the upward direction ends up, so r times that row is the step
  // from the base. At angle 0 the row is (0, 1, 0) and the part sits r straight above.
  p.x() = base_x + r * m.m(1, 0);
  p.y() = base_y + r * m.m(1, 1);
  p.z() = base_z + r * m.m(1, 2);
  p.angle() = a;
  // Radius 0 gives scale 0.5, radius 12 gives 1.0 and radius 24 gives 1.5. Only the fan's draw
  // reads it.
  p.scale() = static_cast<float>(static_cast<double>((p.radius() / 12.0f) * 0.5f) + 0.5);
}
GUEST_FUNCTION(kCharacterSignSection, 0xE0020000, effect_10_place_part)

// A null word (a caller that wants no instance back) receives nothing.
void effect_10_main(guest::Rdram rdram, int32_t kind, uint32_t anchor, float x, float y, float z, float radius,
                    float angle, int32_t life, guest::addr_t instance_word) {
  const int32_t parts = kind == kCharacterSignFanKind ? 3 : 1;
  const EffectObject effect =
      spawn_effect(rdram, kCharacterSignEffectId,
                   {call::effect_10_init.address, call::effect_10_update.address, call::effect_10_render.address});
  const Effect10Data head = alloc_effect_parts<Effect10Data>(rdram, effect, parts, EffectBlock::kAsAllocated);
  head.anchor() = anchor;
  head.kind() = kind;
  head.sequence() = kind;
  // The update counts down only values below kCharacterSignUnlimited, so a life of 0 or less,
  // stored as that value, has no time limit. The sequence can still end the sign.
  head.frames_left() = life <= 0 ? kCharacterSignUnlimited : life;
  head.position() = 0;
  const auto set_up = [&](Effect10Data p) {
    p.offset_x() = x;
    p.offset_y() = y;
    p.offset_z() = z;
    p.start_angle() = angle;
    p.radius() = radius;
    p.anchor() = anchor;
  };
  if (kind != kCharacterSignFanKind) {
    set_up(head);
    call::effect_10_place_part(rdram, head, 1);
  } else {
    for (int32_t i = 0; i < parts; ++i) {
      const Effect10Data p = sign_part(rdram, effect, i);
      set_up(p);
      call::effect_10_place_part(rdram, p, i);
    }
  }
  if (instance_word != 0)
    guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kCharacterSignSection, 0xE00202CC, effect_10_main)

void effect_10_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCharacterSignSection, 0xE0020460, effect_10_init)

// A sequence number outside the overlay's table (a kind without a row, or a jump past
// it) has no bytes to read: the sign ends as at the sequence's end.
void effect_10_update(guest::Rdram rdram, EffectObject effect) {
  const Effect10Data head = sign_part(rdram, effect, 0);
  if (!known_sequence(head.sequence())) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t b = sequence_byte(rdram, head.sequence(), head.position());
  head.position() = head.position() + 1;
  head.current() = b;
  if (b < 0) {
    // A byte of -10 gives sequence 0 and -12 gives 2. Bytes -2 to -9 give a negative number, which
    // known_sequence turns down, so they end the sign as -1 does.
    const int32_t next = -b - kJumpBase;
    if (b == kSequenceEnd || !known_sequence(next)) {
      fxlib::destroy_instance(rdram, effect);
      return;
    }
    head.sequence() = next;
    // The new sequence's first byte is used in this same update, so the jump costs no frame, and
    // the position goes to 1 because byte 0 is spent. That byte is not tested for a command, so it
    // must be a frame value.
    head.current() = sequence_byte(rdram, next, 0);
    head.position() = 1;
  }
  // A life of 1 goes to 0 and the sign lives through this update; the next one takes it to -1 and
  // ends it.
  if (head.frames_left() < kCharacterSignUnlimited) {
    head.frames_left() = head.frames_left() - 1;
    if (head.frames_left() < 0) {
      fxlib::destroy_instance(rdram, effect);
      return;
    }
  }
  if (head.anchor() == 0)
    return;
  if (head.kind() != kCharacterSignFanKind) {
    call::effect_10_place_part(rdram, head, 1);
    return;
  }
  for (int32_t i = 0; i < effect.part_count(); ++i)
    call::effect_10_place_part(rdram, sign_part(rdram, effect, i), i);
}
GUEST_FUNCTION(kCharacterSignSection, 0xE0020468, effect_10_update)

DrawQueueEntry effect_10_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_10_appendGfx.address});
}
GUEST_FUNCTION(kCharacterSignSection, 0xE002058C, effect_10_render)

// A kind outside 0 to 4 has no row in the cell tables: it draws nothing past the opening.
void effect_10_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect10Data head = sign_part(rdram, effect, 0);
  const int32_t kind = head.kind();
  const float yaw = current_camera_yaw(rdram);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  // Multiplies the turn in ahead of what `t` already holds, so the turn added last acts on the
  // model first. Changing the order of the calls changes the picture.
  const auto turn_onto = [&](float angle, float x, float y, float z) {
    fxlib::mtx_rotate(rdram, r.address(), angle, x, y, z);
    fxlib::mtx_multiply(rdram, r.address(), t.address(), t.address());
  };
  if (kind == kCharacterSignFanKind) {
    // The fan is visible only while its sequence gives 0; other frame values blank it, which lets
    // the sequence make it blink.
    if (head.current() != 0)
      return;
    for (int32_t i = 0; i < effect.part_count(); ++i) {
      const Effect10Data p = sign_part(rdram, effect, i);
      fxlib::mtx_translate(rdram, t.address(), p.x(), p.y(), p.z());
      turn_onto(-yaw, 0.0f, 1.0f, 0.0f);
      turn_onto(p.angle(), 0.0f, 0.0f, 1.0f);
      fxlib::mtx_scale(rdram, r.address(), p.scale(), p.scale(), 1.0f);
      fxlib::mtx_multiply(rdram, r.address(), t.address(), t.address());
      // The list refers to the matrix by address, so each part needs a slot of its own: `t` is
      // overwritten on the next pass.
      const guest::addr_t slot = fix_into_next_slot(rdram, t);
      gfx_append(rdram, gbi::set_prim_color(kFanColour));
      gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, slot));
      gfx_append(rdram, gbi::call_list(kFanList));
      gfx_append(rdram, gbi::pop_matrix(1));
    }
    return;
  }
  if (kind < 0 || kind >= kCharacterSignKinds)
    return;
  fxlib::mtx_translate(rdram, t.address(), head.x(), head.y(), head.z());
  turn_onto(-yaw, 0.0f, 1.0f, 0.0f);
  // This copy is taken before the squash and the sign's own angle go in, so the cell stays upright
  // while the backing behind it leans.
  const guest::addr_t facing = fix_into_next_slot(rdram, t);
  // The turn is added after this squash and so acts before it: the 0.8 stays along the screen's
  // vertical at any angle.
  fxlib::mtx_scale(rdram, r.address(), 1.0f, 0.8f, 1.0f);
  fxlib::mtx_multiply(rdram, r.address(), t.address(), t.address());
  turn_onto(head.angle(), 0.0f, 0.0f, 1.0f);
  const guest::addr_t backing = fix_into_next_slot(rdram, t);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, backing));
  gfx_append(rdram, gbi::call_list(kBackingList));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, facing));

  const SignCell cell = cell_of(kind);
  const int32_t c = head.current();
  if (kind == 3) {
    // The row follows the frames left, so it changes from frame to frame on a timed sign and
    // stands still on an unlimited one.
    const int32_t row = guest::divide<int32_t>(3 * head.frames_left(), 7).remainder;
    gfx_append(rdram, gbi::set_prim_color(colour_row(rdram, data::character_sign_colours, row) | 0xFF));
  } else if (cell.colour != 0) {
    gfx_append(rdram, gbi::set_prim_color(cell.colour));
  }
  if (const uint32_t setup = data::character_sign_setup_lists(rdram, kind); setup != 0)
    gfx_append(rdram, gbi::call_list(setup));
  // Higher frame values lie further left in the texture. For kind 2, value 0 starts at 128 and
  // value 1 at 128 - 32 = 96, with the right edge at 128. The fields take quarter texels, hence
  // the factor 4: 96 becomes 384.
  const auto s = static_cast<uint32_t>(128 - cell.left_step * c);
  const auto w = static_cast<uint32_t>(cell.width), h = static_cast<uint32_t>(cell.height);
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(4 * s), 0, tile_field(4 * (s + w)), tile_field(4 * h)}));
  if (const uint32_t list = data::character_sign_cell_lists(rdram, kind); list != 0)
    gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kCharacterSignSection, 0xE00205D0, effect_10_appendGfx)

}  // namespace game
