// Field-icon overlay 690: the spy icon. Once a hidden object has asked for it, it waits
// for the player's locks to lift, pops in sixteen frames later with a sound, shows for
// about thirty frames, fades out and clears the request itself.

#include "field_actions/pulse_and_spy_icons.h"

#include "../field_icon_common.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"

namespace game {

namespace {

// Drives the spy icon from a request to its own removal. The init zeroes the record, sets
// kSpyIconOn and stores this update address; the update steps the phase, and one age counter runs
// on through delay and display. The draw function is active from the start, but the scale stays 0
// until the pop-in. At the end the update clears request, address and flag together.
constexpr uint32_t kSpyUpdate = 0x802B735C;
// The icon's display list and 56 x 56 image, and its three palettes of four frames each.
constexpr icons::Look kSpyLook{0x802B7C00, 0x802B7580, 56, -28, 46, 0};
constexpr uint32_t kSpyPalettes[] = {0x802B7BA0, 0x802B7BC0, 0x802B7BE0};
constexpr int32_t kSpyPopSound = 0x17B;
// The partner whose ability holds the icon back until the game status's steed byte clears.
constexpr uint8_t kSpySteedPartner = 8;
constexpr int32_t kSpyDelayFrames = 16, kSpyFadeAge = 47, kSpyLastAge = 51, kSpyFadeStep = 64;

// The wait phase has to be 0, because the init zero-fills the record and never sets a phase.
enum SpyPhase : int32_t { kSpyWait = 0, kSpyDelay = 1, kSpyPopIn = 2, kSpyShown = 3 };

bool spy_may_show(guest::Rdram rdram, PlayerRecord player) {
  const PartnerActionRecord partner = partner_action(rdram);
  // With this partner's ability active, the steed state alone decides and the player's two lock
  // flags are not looked at.
  if (partner.partner_ability_active() != 0 && partner.partner_ability_id() == kSpySteedPartner)
    return game_status(rdram).steed_state() == 0;
  return (player.flags() & (PlayerRecord::kActionLocked | PlayerRecord::kInputLocked)) == 0;
}

void end_spy_icon(guest::Rdram rdram, PlayerRecord player) {
  player_contact(rdram).ispy_trigger() = 0;
  data::ispy_icon_fn(rdram) = 0;
  player.flags2() &= ~PlayerRecord::kSpyIconOn;
}

}  // namespace

void appendGfx_ispy_icon(guest::Rdram rdram) {
  if ((player_record(rdram).flags2() & PlayerRecord::kSpyIconOn) == 0)
    return;
  const SpyIconRecord icon = spy_icon_record(rdram);
  const icons::Place place{icon.x(), icon.y(), icon.z(), -current_camera_yaw(rdram), icon.scale()};
  icons::append_icon(rdram, place, kSpyLook, [&] {
    // The palette cycle advances once per draw and freezes when the age reaches the fade, so the
    // icon fades in one colour.
    if (icon.age() < kSpyFadeAge)
      icon.frame() += 1;
    call::imgfx_update(rdram, 0, kImgFxTint2, 255, 255, 255, icon.alpha(), 0);
    // Twelve frames make a cycle: frames 0 to 3 take the first palette, 4 to 7 the second and 8 to
    // 11 the third.
    return kSpyPalettes[(icon.frame() % 12) / 4];
  });
}
GUEST_FUNCTION(kSpyIconSection, 0x802B7000, appendGfx_ispy_icon)

void ispy_icon_init(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const SpyIconRecord icon = spy_icon_record(rdram);
  call::fill_zero(rdram, icon.address(), SpyIconRecord::kSize);
  icon.x() = player.pos_x();
  icon.y() = player.pos_y() + static_cast<float>(player.collision_height().get()) + 8.0f;
  icon.z() = player.pos_z();
  icon.alpha() = 255;
  player.flags2() |= PlayerRecord::kSpyIconOn;
  data::ispy_icon_fn(rdram) = kSpyUpdate;
}
GUEST_FUNCTION(kSpyIconSection, 0x802B72C0, ispy_icon_init)

void ispy_icon_update(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const SpyIconRecord icon = spy_icon_record(rdram);
  const float target = player.pos_y() + static_cast<float>(player.collision_height().get()) + 10.0f;
  icon.y() = icon.y() + (target - icon.y()) / 1.5f;
  icon.x() = player.pos_x();
  icon.z() = player.pos_z();
  const bool menu_open = (player.flags() & PlayerRecord::kMenuOpen) != 0;
  switch (icon.phase()) {
    case kSpyWait:
      if (spy_may_show(rdram, player))
        icon.phase() = kSpyDelay;
      break;
    case kSpyDelay:
      // An open menu skips the pop-in and its sound. If the menu is still open on the next update,
      // the icon is already fading there.
      if (menu_open) {
        icon.phase() = kSpyShown;
        break;
      }
      icon.age() += 1;
      // The old age is tested, so the seventeenth delay update, with age 17, starts the pop-in.
      // The age is not reset, which leaves 30 shown updates, ages 17 to 46, before the fade at 47.
      if (icon.age() - 1 >= kSpyDelayFrames) {
        icon.scale() = 0.36f;
        icon.phase() = kSpyPopIn;
      }
      break;
    case kSpyPopIn:
      icon.scale() = 0.57f;
      icon.phase() = kSpyShown;
      call::sound_play_near_player(rdram, kSpyPopSound, 0);
      break;
    case kSpyShown:
      icon.scale() = 0.53f;
      if (icon.age() >= kSpyFadeAge || menu_open) {
        icon.alpha() -= kSpyFadeStep;
        // The alpha runs 191, 127, 63 and then -1, which is clamped to 0 before it is drawn.
        // Moving the age to 51 makes the test below end the icon in this same update, also when a
        // menu started the fade early.
        if (icon.alpha() < 0) {
          icon.alpha() = 0;
          icon.age() = kSpyLastAge;
        }
      }
      icon.age() += 1;
      if (icon.age() - 1 >= kSpyLastAge)
        end_spy_icon(rdram, player);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kSpyIconSection, 0x802B735C, ispy_icon_update)

}  // namespace game
