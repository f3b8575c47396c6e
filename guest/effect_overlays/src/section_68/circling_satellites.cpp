// Effect 0x2f, the circling satellites: the entry, update, interface render and draw of
// its overlay.

#include "effect_overlays/circling_satellites.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr float kSatelliteSpinSpeed = 20.0f;
constexpr int32_t kSatelliteOrbitStep = 16, kSatelliteFullTurn = 360;
// Red 220, green 220, blue 40, at full alpha.
constexpr uint32_t kSatelliteRingColour = 0xDCDC28FF;

Effect2FData satellite_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect2FData>(rdram, effect, i);
}

}  // namespace

// Part 0 holds the ring and the parts after it the satellites. There is no life count: the ring
// keeps turning while its active field is non-zero.
void effect_2f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float target_radius,
                    int32_t satellites, guest::addr_t instance_word) {
  const EffectObject effect = spawn_effect(rdram, kCirclingSatellitesEffectId,
                                           {call::effect_2f_init.address, call::effect_2f_update.address,
                                            call::effect_2f_render.address, call::effect_2f_render_ui.address});
  const Effect2FData ring = alloc_effect_parts<Effect2FData>(rdram, effect, satellites + 1, EffectBlock::kCleared);
  ring.kind() = kind;
  ring.x() = x;
  ring.y() = y;
  ring.z() = z;
  // The radius starts at zero, so the satellites spread out from the centre as update eases it
  // towards the target.
  ring.radius() = 0.0f;
  ring.target_radius() = target_radius;
  ring.frame_counter() = 0;
  ring.active() = 1;
  int32_t numerator = 0;
  for (int32_t i = 1; i <= satellites; ++i, numerator += kSatelliteFullTurn) {
    const Effect2FData s = satellite_part(rdram, effect, i);
    // Whole degrees from an integer division: seven satellites start at 0, 51, 102, 154 and so on.
    // The same angle seeds the spin, so neighbours also begin turned differently.
    const int32_t a = numerator / satellites;
    s.x() = 0.0f;
    s.y() = 0.0f;
    s.z() = 0.0f;
    s.spin() = static_cast<float>(a);
    s.spin_speed() = kSatelliteSpinSpeed;
    s.tilt() = 0.0f;
    s.orbit() = a;
  }
  // The effect's address is handed back through guest memory, and it is stored after the parts
  // have been filled in.
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kCirclingSatellitesSection, 0xE005E000, effect_2f_main)

void effect_2f_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCirclingSatellitesSection, 0xE005E1B0, effect_2f_init)

void effect_2f_update(guest::Rdram rdram, EffectObject effect) {
  const Effect2FData ring = satellite_part(rdram, effect, 0);
  // An inactive ring is left exactly as it was: radius, counter and angles hold their values. The
  // draw makes the same test, so the ring is also hidden.
  if (ring.active() == 0)
    return;
  const float old = ring.radius();
  // The step is a share of the remaining gap, so a target that changes while the ring is active is
  // followed smoothly from the current radius.
  const float r = static_cast<float>(static_cast<double>(old) + static_cast<double>(ring.target_radius() - old) *
                                                                    data::circling_satellites_easing(rdram));
  ring.radius() = r;
  ring.frame_counter() = ring.frame_counter() + 1;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2FData s = satellite_part(rdram, effect, i);
    // The position uses the orbit angle from before this update's step, so the first update places
    // each satellite at its starting angle.
    const auto a = static_cast<float>(s.orbit());
    const float t = s.tilt();
    const float along = fxlib::cos_deg(rdram, a) * r;
    s.x() = fxlib::sin_deg(rdram, a) * r;
    // Tilt splits the cosine part between z and y. At tilt 0 it goes wholly to z and y is 0, so
    // the path is a circle in the x-z plane.
    s.z() = along * fxlib::cos_deg(rdram, t);
    s.y() = along * fxlib::sin_deg(rdram, t);
    // Tilt is cleared once used, so a value set between updates shapes one position and is then
    // gone.
    s.tilt() = 0.0f;
    s.spin() = s.spin() + s.spin_speed();
    const int32_t orbit = s.orbit() + kSatelliteOrbitStep;
    // One subtraction is enough because the step is 16 and the start is below 360. An angle of 350
    // becomes 6. Exactly 360 is kept, and the next step takes it to 16.
    s.orbit() = orbit > kSatelliteFullTurn ? orbit - kSatelliteFullTurn : orbit;
  }
}
GUEST_FUNCTION(kCirclingSatellitesSection, 0xE005E1B8, effect_2f_update)

void effect_2f_render(guest::Rdram, EffectObject) {}
// This callback draws nothing; the ring is drawn from the interface callback, which calls the draw
// directly and does not queue it.
GUEST_FUNCTION(kCirclingSatellitesSection, 0xE005E310, effect_2f_render)

void effect_2f_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_2f_appendGfx(rdram, effect); }
GUEST_FUNCTION(kCirclingSatellitesSection, 0xE005E318, effect_2f_render_ui)

void effect_2f_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect2FData ring = satellite_part(rdram, effect, 0);
  // The test comes before the first command, so a hidden ring adds nothing to the display list and
  // leaves no matrix to pop.
  if (ring.active() == 0)
    return;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::circling_satellites_setup_list(rdram)));
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  // The ring's placement is built in m, while t and r are reused for each satellite.
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, t.address(), ring.x(), ring.y(), ring.z());
  face_current_camera(rdram, r);
  fxlib::mtx_multiply(rdram, r.address(), t.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_prim_color(kSatelliteRingColour));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2FData s = satellite_part(rdram, effect, i);
    fxlib::mtx_translate(rdram, t.address(), s.x(), s.y(), s.z());
    fxlib::mtx_rotate(rdram, r.address(), s.spin(), 0.0f, 0.0f, 1.0f);
    // The spin is combined with the satellite's offset and written over t. The ring's facing
    // matrix stays on the stack beneath it and supplies the rest.
    fxlib::mtx_multiply(rdram, r.address(), t.address(), t.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, t)));
    gfx_append(rdram, gbi::call_list(data::circling_satellites_satellite_list(rdram)));
    // This pop returns to the ring's matrix for the next satellite; the one after the loop drops
    // the ring's matrix as well.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kCirclingSatellitesSection, 0xE005E334, effect_2f_appendGfx)

}  // namespace game
