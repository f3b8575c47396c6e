// The model orbit offset and the saved model centre, one shared source of the battle
// areas that carry them.

#include "battle_shared_2/model_orbit.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

namespace model_orbit {

// Script local words 10 to 13. SaveModelCenter reads the model id from 10 and fills 11 to 13,
// which GetOrbitOffset subtracts, so the saving has to come first.
enum Local : int { kModelId = 10, kCentreX, kCentreY, kCentreZ };
constexpr double kTenthsPerDegree = 10.0;
constexpr float kTwoPi = 6.28318f, kDegreesPerTurn = 360.0f;
constexpr float kRadius = 150.0f, kPlaneZ = -252.0f;

}  // namespace model_orbit

// Gives the offset from the saved centre to a point on a circle of radius 150 in the plane z =
// -252. The angle comes in tenths of a degree: 900 is 90 degrees, so x is about 150 and y about 0
// before the centre is taken off.
int32_t GetOrbitOffset(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t n = args.next_int();
  const ScriptVar out_x = args.next_var(), out_y = args.next_var(), out_z = args.next_var();
  // The tenth is divided in double and narrowed to float before the conversion to radians; another
  // order could round differently.
  const float theta = static_cast<float>(static_cast<double>(n) / model_orbit::kTenthsPerDegree) * model_orbit::kTwoPi /
                      model_orbit::kDegreesPerTurn;
  const float x = model_orbit::kRadius * call::sine_radians(rdram, theta) -
                  static_cast<float>(script.localWords(model_orbit::kCentreX));
  const float y = model_orbit::kRadius * call::cosine_radians(rdram, theta) -
                  static_cast<float>(script.localWords(model_orbit::kCentreY));
  const float z = model_orbit::kPlaneZ - static_cast<float>(script.localWords(model_orbit::kCentreZ));
  out_x.set_float(x);
  out_y.set_float(y);
  out_z.set_float(z);
  return kScriptDoneGoOn;
}

int32_t SaveModelCenter(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const Model model =
      call::model_lookup(rdram, call::model_index_for_id(rdram, script.localWords(model_orbit::kModelId)));
  // With no model, words 11 to 13 keep what they held, and a later GetOrbitOffset uses those
  // values.
  if (model.is_null())
    return kScriptDoneGoOn;
  // The words hold integers, so the fraction is cut toward zero: -12.7 is saved as -12.
  script.localWords(model_orbit::kCentreX) = guest::trunc_w(model.center().x());
  script.localWords(model_orbit::kCentreY) = guest::trunc_w(model.center().y());
  script.localWords(model_orbit::kCentreZ) = guest::trunc_w(model.center().z());
  return kScriptDoneGoOn;
}

}  // namespace game
