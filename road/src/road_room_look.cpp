#include "road_room_look.h"

#include <bit>
#include <numbers>

#include "calls/entities_models.h"
#include "calls/script_api.h"
#include "data/effects_maps.h"
#include "data/entities_models.h"
#include "data/game_data.h"
#include "entities_models/model_textures.h"
#include "game_data/camera.h"
#include "game_data/room_loading.h"
#include "guest/testing/model_tree_writer.h"
#include "guest/testing/texture_archive_writer.h"
#include "road/road_cartridge.h"
#include "road/road_memory_map.h"
#include "road_scratch.h"
#include "script_interpreter/opcodes.h"
#include "system_library/projection.h"
#include "system_library/view_matrix.h"

namespace guest::testing::road {

namespace {

constexpr const char* kFloorTexture = "tst_floor";
constexpr uint16_t kFloorTextureSide = 32;
constexpr int16_t kFloorTexelSpan = kFloorTextureSide << 5;  // one repeat across the floor, in 10.5 fixed point
// The render mode of the floor: opaque.
constexpr int32_t kFloorRenderMode = 1;

// The camera's framing from the zone over the floor: the angles seen from A towards B,
// the distance to the player and the pitch, with the player followed freely.
constexpr float kCameraDistance = 300.0f, kCameraPitch = 15.0f;
constexpr int32_t kCameraFov = 25, kCameraNear = 16, kCameraFar = 4096;

// The set-up list every render mode calls in this cartridge: one cycle, an opaque
// surface drawn against the depth buffer and into it, as the game's field modes draw, the
// texture in perspective; the combiner is the texture's own (its set-up list's row).
constexpr uint32_t kOpaqueSurface = 0x0F0A4000, kDepthCompare = 0x10, kDepthUpdate = 0x20;
constexpr gbi::Command kOpaqueSurfaceSetup[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::set_render_mode(kOpaqueSurface | kDepthCompare | kDepthUpdate),
    gbi::set_geometry_mode(gbi::kGeometryZBuffer),
    gbi::set_texture_perspective(true),
    gbi::end_list(),
};
// Every combiner row: the colour and alpha of texel 0.
constexpr gbi::Command kTexelCombine = gbi::set_combine(0xFFFFFFFFFCF279);
// Where the set-up list sits: inside the model drawing's own code, whose bytes the
// translated code never reads.
constexpr addr_t kSetupListAddress = call::appendGfx_model.address;
constexpr size_t kModelSection = 2;

// The doubles of the game's read-only data that the field camera and the view it builds
// read. The zone-driven mode's: the vertical follow's goal and its fast step, the blend
// timing's scale of the target distance, the ease curve's angle scale (half a turn) and
// scale (its peak 1), and the distance percentage's scale.
const struct {
  const guest::Global<double>& global;
  double value;
} kCameraDoubles[] = {
    {data::zone_follow_rate, 1.0},
    {data::zone_fast_follow_step, 0.25},
    {data::zone_target_blend_scale, 0.5},
    {data::zone_ease_angle_scale, std::numbers::pi},
    {data::zone_ease_scale, 0.5},
    {data::zone_distance_percent_scale, 0.01},
    // The perspective forms' normalisation value's threshold, numerator (2 in 16.16) and
    // conversion bound (2^31); the cartridge brings their degrees-to-radians factors.
    {game::kFloatPerspective.threshold, 2.0},
    {game::kFloatPerspective.numerator, 131072.0},
    {game::kFloatPerspective.bound, 2147483648.0},
    {game::kFixedPerspective.threshold, 2.0},
    {game::kFixedPerspective.numerator, 131072.0},
    {game::kFixedPerspective.bound, 2147483648.0},
    // The view matrices' normalising constants: the look axis points from the look-at
    // point to the eye, the other two are unit axes.
    {game::kLookAt.look, -1.0},
    {game::kLookAt.side, 1.0},
    {game::kFixedLookAt.look, -1.0},
    {game::kFixedLookAt.side, 1.0},
    {game::kHighlightLookAt.look, -1.0},
    {game::kHighlightLookAt.side, 1.0},
    {game::kAxesLookAt.look, -1.0},
    {game::kAxesLookAt.side, 1.0},
};

uint32_t float_word(float f) { return std::bit_cast<uint32_t>(f); }

}  // namespace

Bytes room_shape_asset() {
  const int16_t w = kRoomFloorHalfWidth;
  ModelMesh floor;
  floor.setup = {gbi::clear_geometry_mode(gbi::kGeometryLighting | gbi::kGeometryCullBack | gbi::kGeometryCullFront)};
  floor.vertices = {{-w, 0, -w, 0, 0},
                    {-w, 0, w, 0, kFloorTexelSpan},
                    {w, 0, w, kFloorTexelSpan, kFloorTexelSpan},
                    {w, 0, -w, kFloorTexelSpan, 0}};
  floor.triangles = {{0, 1, 2}, {0, 2, 3}};
  TreeNode shape;
  shape.type = kTreeShape;
  shape.properties = {{kTreeRenderMode, 0, kFloorRenderMode}};
  shape.texture_name = kFloorTexture;
  const auto fw = static_cast<float>(w);
  shape.box = std::array<float, 6>{-fw, 0.0f, -fw, fw, 0.0f, fw};
  shape.mesh = floor;
  TreeNode root;
  root.type = kTreeGroup;
  root.children = {shape};
  return shape_asset({root, {}}, data::kMapShapeAddress);
}

Bytes room_texture_archive() {
  ArchiveTexture floor;
  floor.name = kFloorTexture;
  floor.main_width = floor.main_height = kFloorTextureSide;
  floor.main_format = kTexelRgba;
  floor.main_size = kTexel16Bit;
  const uint8_t texel[2] = {static_cast<uint8_t>(kRoomFloorTexel >> 8), static_cast<uint8_t>(kRoomFloorTexel)};
  floor.main_image = repeated_texel(texel, size_t{kFloorTextureSide} * kFloorTextureSide);
  return texture_archive(std::span(&floor, 1));
}

game::collision_testing::AssetSection room_camera_zones(const game::collision_testing::AssetSection& floor) {
  game::collision_testing::AssetSection zones;
  zones.vertices = floor.vertices;
  game::collision_testing::AssetCollider zone;
  for (const auto& collider : floor.colliders)
    zone.triangles.insert(zone.triangles.end(), collider.triangles.begin(), collider.triangles.end());
  // The zone's camera settings, field by field: type 0 (the angles from A towards B), the
  // distance and pitch, A at the origin, B towards +z, no view pitch, no constraint.
  zone.box_words = {0,
                    float_word(kCameraDistance),
                    float_word(kCameraPitch),
                    float_word(0.0f),
                    float_word(0.0f),
                    float_word(0.0f),
                    float_word(0.0f),
                    float_word(0.0f),
                    float_word(1.0f),
                    float_word(0.0f),
                    0};
  static_assert(game::CameraZoneSettings::kSize == 11 * 4);
  zones.colliders = {zone};
  return zones;
}

std::vector<ScriptCommand> room_camera_setup() {
  const auto native = [](const auto& callee, std::vector<int32_t> arguments) {
    arguments.insert(arguments.begin(), static_cast<int32_t>(callee.address));
    return ScriptCommand{game::op::CALL_NATIVE, std::move(arguments)};
  };
  return {
      native(call::ConfigureCameraProjection, {0, 3, kCameraFov, kCameraNear, kCameraFar}),
      native(call::SetCameraBackgroundColour, {0, 0, 0, 0}),
      native(call::SetCameraAuxMatrixEnabled, {0, 0}),
      native(call::SetCameraActive, {0, 1}),
  };
}

void put_room_look_game_data(CartridgeWriter& writer) {
  writer.put_section_word(kModelSection, data::model_buffer_base.address, at(Region::kModelBuffers));
  writer.put_section_data(kModelSection, kSetupListAddress, list_bytes(kOpaqueSurfaceSetup));
  for (int32_t i = 0; i < game::kRenderModeSetupIndices; ++i)
    writer.put_section_word(kModelSection, data::kRenderModeSetupLists + 4 * static_cast<addr_t>(i), kSetupListAddress);
  writer.put_section_word(kModelSection, data::kTintOneSetupList, kSetupListAddress);
  for (const addr_t table : {data::kCombineModeTable, data::kCombineModeTableAlt}) {
    for (uint32_t command = 0; command < game::kCombineModeRows * game::kCombineModeRowSize / 8; ++command)
      writer.put_section_data(kModelSection, table + 8 * command, list_bytes(std::span(&kTexelCombine, 1)));
  }
  // The 16.16 identity the model code compares transforms with: integer halves, then
  // fractions.
  for (const addr_t row : {0u, 1u, 2u, 3u})
    writer.put_section_word(kModelSection, game::fixed_identity_matrix.address + 8 * row + (row & 2 ? 4 : 0),
                            row & 1 ? 0x00000001u : 0x00010000u);
  for (const auto& [global, value] : kCameraDoubles)
    put_section_double(writer, 0, global.address, value);
}

}  // namespace guest::testing::road
