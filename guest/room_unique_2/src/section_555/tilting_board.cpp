// The tilting board: the player's side of the pivot pushes it, the other accumulator
// brakes it past its target, and its three models are rebuilt from its angle each frame.

#include "tilting_board.h"

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/system_library.h"
#include "game_data/matrix.h"
#include "game_data/models.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "room_unique_2/obk_tilting_boards.h"
#include "script_interpreter/native.h"

namespace game::tilting_board {

namespace {

// Slots in the script's scratch words, which keep their values between calls. The record slot
// holds the guest address of the board's allocated state, and the latch holds either 0 or
// kTipPlayed.
enum Scratch : int32_t { kState = 0, kRecord = 1, kTipLatch = 2, kCountdown = 3 };
constexpr float kStartGain = 0.1f, kFactor = 3.0f, kRestTarget = 20.0f;
constexpr float kNearLevel = 5.0f, kGainScale = 200.0f;
constexpr float kTargetScale = 50.0f, kMaxLean = 15.0f, kMinLean = -5.0f;
constexpr float kBound = 100.0f, kCarrySpeed = 1.5f, kSettleSpeed = 0.5f;
constexpr float kSettlePush = 0.1f;
constexpr int32_t kSettleFrames = 120;
constexpr float kTipAngle = -7.0f;
constexpr int32_t kTipSound = 0x1D6;
constexpr uint32_t kTipPlayed = 0xFFFFFFFF;
constexpr float kLiftScale = 90.0f;
constexpr uint16_t kMatrixFlags = 0x1400;

// Leaves target alone, so the waiting state sets that itself. It runs on every waiting frame,
// which holds an unused board level.
void reset(TiltingBoardRecord rec) {
  rec.velocity() = 0.0f;
  rec.lift() = 0.0f;
  rec.push() = 0.0f;
  rec.brake() = 0.0f;
  rec.angle() = 0.0f;
  rec.gain() = kStartGain;
  rec.factor() = kFactor;
}

// Keeps the two accumulators bounded without disturbing the motion. Velocity is push minus brake,
// so taking 100 from both leaves it unchanged; the larger is then pulled to within limit of the
// smaller. With push 104, brake 101 and limit 1.5, they become 4 and 1, then 2.5 and 1, for a
// velocity of 1.5.
void bound_and_limit(TiltingBoardRecord rec, float limit) {
  if (rec.push() > kBound && rec.brake() > kBound) {
    rec.push() = rec.push() - kBound;
    rec.brake() = rec.brake() - kBound;
  }
  if (std::fabs(rec.push() - rec.brake()) > limit) {
    if (rec.push() > rec.brake())
      rec.push() = rec.brake() + limit;
    else
      rec.brake() = rec.push() + limit;
  }
}

void carry(guest::Rdram rdram, const Board& board, TiltingBoardRecord rec, float px) {
  const double a = board.gain_pivot(rdram), b = board.side_pivot(rdram);
  // Near level, leverage counts: a player 50 units from the pivot gives a gain of 0.25. From 5
  // degrees of lean on, the gain is the fixed 0.1.
  if (std::fabs(rec.angle()) < kNearLevel)
    rec.gain() = std::fabs(static_cast<float>(a - px)) / kGainScale;
  else
    rec.gain() = kStartGain;
  const float d = std::fabs(static_cast<float>(b - px));
  if (static_cast<double>(px) <= b) {
    rec.push() = rec.push() + rec.gain();
    // The target lean grows with the square of the distance: 20 units give 8 degrees, while 30
    // units would give 18 and are capped at 15.
    const float target = d * d / kTargetScale;
    rec.target() = target > kMaxLean ? kMaxLean : target;
    // Past the target the brake grows three times as fast as the push, so the velocity falls and
    // then reverses, and the board swings about its target.
    if (rec.target() < rec.angle())
      rec.brake() = rec.brake() + rec.gain() * rec.factor();
  } else {
    rec.brake() = rec.brake() + rec.gain();
    // This side uses half the distance, so it leans far less: 20 units give -2 degrees, and 40
    // units would give -8 and are held at -5.
    const float half = d / 2.0f;
    const float target = -(half * half) / kTargetScale;
    rec.target() = target < kMinLean ? kMinLean : target;
    if (rec.angle() < rec.target())
      rec.push() = rec.push() + rec.gain() * rec.factor();
  }
  bound_and_limit(rec, kCarrySpeed);
}

// Brings an empty board back to level. Push always grows by 0.1 and brake by 0.3 only while the
// angle is positive, so the net pull is towards zero from either side.
void settle(TiltingBoardRecord rec, ScriptInstance script) {
  rec.gain() = kStartGain;
  rec.target() = 0.0f;
  rec.push() = rec.push() + kSettlePush;
  if (rec.angle() > 0.0f)
    rec.brake() = rec.brake() + kSettlePush * rec.factor();
  bound_and_limit(rec, kSettleSpeed);
  const auto k = static_cast<int32_t>(script.scratch(kCountdown));
  // The count starts at 120 and is used down to 0, so 121 calls ease the board. After that each
  // call zeroes the motion, which ends any leftover swing.
  if (k < 0) {
    rec.brake() = 0.0f;
    rec.push() = 0.0f;
    rec.velocity() = 0.0f;
    rec.angle() = 0.0f;
  } else {
    script.scratch(kCountdown) = static_cast<uint32_t>(k - 1);
  }
}

// Rebuilds each transform from lift and angle instead of adding to the last one, so no error
// builds up. Colliders are refreshed only after their model's matrix is final: both floors follow
// model 0, the third collider follows model 2, and model 1 moves none.
void place_models(guest::Rdram rdram, const Board& board, TiltingBoardRecord rec) {
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>();
  for (int32_t k = 0; k < 3; ++k) {
    const Model model = call::model_lookup(rdram, call::model_index_for_id(rdram, board.models[k]));
    model.flags() = static_cast<uint16_t>(model.flags() | kMatrixFlags);
    call::mtx_f_translate(rdram, model.transform(), 0.0f, rec.lift(), 0.0f);
    call::mtx_f_rotate_axis(rdram, turn, rec.angle(), 0.0f, 0.0f, 1.0f);
    call::mtx_f_multiply(rdram, model.transform(), turn, model.transform());
    if (k == 0) {
      call::update_collider_from_model(rdram, board.floor_a);
      call::update_collider_from_model(rdram, board.floor_b);
    } else if (k == 2) {
      call::update_collider_from_model(rdram, board.third);
    }
  }
}

}  // namespace

int32_t update(guest::Rdram rdram, const Board& board, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    const TiltingBoardRecord rec(rdram, call::game_alloc(rdram, TiltingBoardRecord::kSize));
    script.scratch(kRecord) = rec.address();
    reset(rec);
    script.scratch(kState) = kBoardWaiting;
    script.scratch(kTipLatch) = 0;
    script.scratch(kCountdown) = 0;
  }
  const TiltingBoardRecord rec(rdram, script.scratch(kRecord));
  const int16_t floor = player_contact(rdram).floor_collider();
  const bool on = floor == board.floor_a || floor == board.floor_b;
  const float px = player_record(rdram).pos_x();
  // This is a reference to the scratch word, so assigning to it stores the new state. The switch
  // has already read the old one, so a change takes effect on the next call.
  auto state = script.scratch(kState);
  bool integrate = true;
  switch (state.get()) {
    case kBoardWaiting:
      if (on)
        state = kBoardCarrying;
      reset(rec);
      rec.target() = kRestTarget;
      integrate = false;
      break;
    case kBoardCarrying:
      if (!on) {
        script.scratch(kCountdown) = static_cast<uint32_t>(kSettleFrames);
        state = kBoardSettling;
      }
      carry(rdram, board, rec, px);
      break;
    case kBoardSettling:
      if (on)
        state = kBoardCarrying;
      settle(rec, script);
      break;
    default:
      integrate = false;
      break;
  }
  if (integrate) {
    // Velocity is recomputed from the accumulators each frame; they, not the velocity, carry the
    // motion over.
    rec.velocity() = rec.push() - rec.brake();
    rec.angle() = rec.angle() + rec.velocity();
  }
  if (rec.angle() <= kTipAngle) {
    // The latch gives one sound per tip: it is set here and cleared once the angle rises above -7.
    // Since the target stops at -5, a carried board gets here only by overshooting.
    if (script.scratch(kTipLatch) != kTipPlayed) {
      guest::Frame frame(rdram);
      const Vec3f at = frame.alloc<Vec3f>();
      call::get_collider_midpoint(rdram, board.floor_a, at.x().address(), at.y().address(), at.z().address());
      call::sound_play_positional(rdram, kTipSound, 0, at.x(), at.y(), at.z());
      script.scratch(kTipLatch) = kTipPlayed;
    }
  } else {
    script.scratch(kTipLatch) = 0;
  }
  // Squaring raises the board for a lean either way: 15 degrees lift it by 2.5 and -6 by 0.4.
  rec.lift() = rec.angle() * rec.angle() / kLiftScale;
  place_models(rdram, board, rec);
  // Blocked is the only result, so the calling script never gets past this function.
  return kScriptBlocked;
}

}  // namespace game::tilting_board
