#pragma once

// The star beam's presentation, shared by the two star-power overlays that play it: a
// ring of beams comes down onto the player, shrinks, flies to the target, fades in and
// out over it, and then rises away or sends its beams back to their home points.

#include "data/battle_shared_2.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "guest/data.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kStarBeamSection, 301);
GUEST_SECTION(kQuenbyBeamSection, 302);

// Each overlay's own tables, at the same addresses in both images: a phase word per beam
// for the descent and for the ascent (the sequence changes them in place), a home point
// (x, y, z) per beam and the finale's script.
GUEST_DATA(kStarBeamSection, 0x802A33A8, star_beam_finale_script, guest::addr_t)
GUEST_DATA(kStarBeamSection, 0x802A3514, star_beam_descent_phases, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kStarBeamSection, 0x802A3534, star_beam_ascent_phases, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kStarBeamSection, 0x802A3554, star_beam_home_points, guest::addr_t)
GUEST_DATA(kQuenbyBeamSection, 0x802A33A8, quenby_beam_finale_script, guest::addr_t)
GUEST_DATA(kQuenbyBeamSection, 0x802A3514, quenby_beam_descent_phases, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kQuenbyBeamSection, 0x802A3534, quenby_beam_ascent_phases, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(kQuenbyBeamSection, 0x802A3554, quenby_beam_home_points, guest::addr_t)

// The words behind both images that the sequence keeps: the beam effect, a burst
// countdown and a travel countdown per beam, and the progress the overlay's other
// functions report (0 running, 1 faded in over the target, 2 finished).
GUEST_DATA(guest::kNoSection, 0x802A37F0, star_beam_effect, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x802A37F8, star_beam_burst_timers, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(guest::kNoSection, 0x802A3818, star_beam_travel_timers, guest::GlobalArray<int32_t, 8>)
GUEST_DATA(guest::kNoSection, 0x802A3838, star_beam_progress, guest::Global<int32_t>)

// What a copy has of its own: its overlay's tables.
struct StarBeamCopy {
  guest::addr_t descent_phases;
  guest::addr_t ascent_phases;
  guest::addr_t home_points;
  guest::addr_t finale_script;
};

// One argument, the beam kind (0: seven beams and the first sounds; else eight beams, the
// second sounds and the two colours). Blocked (0) while the sequence runs, done (2) once
// it has finished, and done at once when the single selected target cannot be found.
int32_t ProcessQuenbyStarBeam(guest::Rdram rdram, const StarBeamCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, descent, ascent, home, finale) {section, address, {descent, ascent, home, finale}},
inline constexpr guest::CopyRow<StarBeamCopy> kProcessQuenbyStarBeamCopies[] = {
#include "copies/ProcessQuenbyStarBeam.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kProcessQuenbyStarBeamCounts[] = {
#include "copies/ProcessQuenbyStarBeam.inc"
};
#undef COPY_COUNT

}  // namespace game
