#include "road_image_effects.h"

#include <stdexcept>

#include "data/hud_sprites.h"
#include "gbi/commands.h"
#include "hud_sprites/imgfx.h"
#include "road_scratch.h"

namespace guest::testing::road {

namespace {

// The current-image record lies in the image effects' own memory, between the instance
// table's word and the animation headers.
constexpr addr_t kCurrentImage = data::imgfx_instance_table.address + 4;
static_assert(kCurrentImage + game::ImgFxCurrentImage::kSize <= game::imgfx_anim_headers.address,
              "the current-image record overlaps the animation headers");

constexpr uint16_t kVertexBudget = 0x200;  // vertices of one frame's buffer
constexpr uint32_t kRenderModes = 17;
// Every render mode blends the image's texels over the picture by their alpha (the
// blender words the drawing itself uses for a faded image).
constexpr uint32_t kBlendCycle1 = 0x00404B40, kBlendCycle2 = 0x00104B40;

}  // namespace

void put_image_effect_data(CartridgeWriter& writer) {
  writer.put_section_data(2, data::imgfx_vertex_budget.address,
                          Bytes{static_cast<uint8_t>(kVertexBudget >> 8), static_cast<uint8_t>(kVertexBudget)});
  writer.put_section_word(2, game::imgfx_current_image.address, kCurrentImage);
  // The shared set-up: one cycle, bilinear, the texels through a 16-bit palette, textures
  // on, and neither face culled nor lit, whatever the pass before left (the windows' pass
  // culls both faces): an image's own flags turn a culling on after it.
  Bytes setup;
  for (const gbi::Command& c :
       {gbi::set_cycle_type(gbi::CycleType::OneCycle), gbi::set_texture_filter(gbi::TextureFilter::Bilinear),
        gbi::set_texture_lut(gbi::TlutType::Rgba16), gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
        gbi::clear_geometry_mode(gbi::kGeometryCullFront | gbi::kGeometryCullBack | gbi::kGeometryLighting),
        gbi::end_list()}) {
    append_word(setup, c.w0);
    append_word(setup, c.w1);
  }
  if (data::kImgFxSetupList + setup.size() > game::imgfx_render_modes.address)
    throw std::logic_error("the image effects' set-up list outgrows its room");
  writer.put_section_data(2, data::kImgFxSetupList, setup);
  for (uint32_t mode = 0; mode < kRenderModes; ++mode) {
    const addr_t entry = game::imgfx_render_modes.address + mode * game::ImgFxRenderMode::kSize;
    writer.put_section_word(2, entry, kBlendCycle1);
    writer.put_section_word(2, entry + 4, kBlendCycle2);
    writer.put_section_data(2, entry + 8, Bytes{1});  // translucent
  }
  put_section_double(writer, 2, data::imgfx_image_alpha_divisor.address, 255.0);
  put_section_double(writer, 2, data::imgfx_color_alpha_divisor.address, 255.0);
}

}  // namespace guest::testing::road
