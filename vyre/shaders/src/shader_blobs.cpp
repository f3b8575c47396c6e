/*
 * Keeps the embedded SPIR-V modules in one list, each with its name, words and byte size, and
 * looks a module up by its enum value. The first call that needs the list builds it, and later
 * calls share it, so an entry changed through the returned reference changes for everyone. A
 * module is identified by its place: the enum value is the index, and the name plays no part in
 * the lookup. A separate check tells whether the required entries at least have the form of SPIR-V
 * modules.
 */
#include "vyre/shaders/shader_blobs.h"

#include <cstring>

#include "bicubic_scaling_comp_spv.h"
#include "box_filter_comp_spv.h"
#include "compose_frag_spv.h"
#include "debug_visualization_frag_spv.h"
#include "fb_changes_clear_comp_spv.h"
#include "fb_changes_draw_color_frag_spv.h"
#include "fb_changes_draw_depth_frag_spv.h"
#include "fb_read_all_comp_spv.h"
#include "fb_read_changes_comp_spv.h"
#include "fb_reinterpret_comp_spv.h"
#include "fb_write_color_comp_spv.h"
#include "fb_write_depth_comp_spv.h"
#include "fb_write_depth_ms_comp_spv.h"
#include "fullscreen_vert_spv.h"
#include "histogram_average_comp_spv.h"
#include "histogram_clear_comp_spv.h"
#include "histogram_set_comp_spv.h"
#include "idle_comp_spv.h"
#include "luminance_histogram_comp_spv.h"
#include "overlay_frag_spv.h"
#include "overlay_vert_spv.h"
#include "post_blend_add_frag_spv.h"
#include "post_blend_darken_frag_spv.h"
#include "post_blend_subtract_frag_spv.h"
#include "raster_specialized_frag_spv.h"
#include "raster_specialized_ms_frag_spv.h"
#include "raster_specialized_vert_spv.h"
#include "raster_uber_frag_spv.h"
#include "raster_uber_ms_frag_spv.h"
#include "raster_uber_vert_spv.h"
#include "post_process_frag_spv.h"
#include "rsp_modify_comp_spv.h"
#include "rsp_process_comp_spv.h"
#include "rsp_vertex_test_z_comp_spv.h"
#include "rsp_vertex_test_z_ms_comp_spv.h"
#include "rsp_smooth_normal_comp_spv.h"
#include "rsp_world_comp_spv.h"
#include "rt_copy_color_to_depth_frag_spv.h"
#include "rt_copy_color_to_depth_ms2_frag_spv.h"
#include "rt_copy_color_to_depth_ms4_frag_spv.h"
#include "rt_copy_color_to_depth_ms8_frag_spv.h"
#include "rt_copy_depth_to_color_frag_spv.h"
#include "rt_copy_depth_to_color_ms2_frag_spv.h"
#include "rt_copy_depth_to_color_ms4_frag_spv.h"
#include "rt_copy_depth_to_color_ms8_frag_spv.h"
#include "texture_copy_frag_spv.h"
#include "texture_copy_ms2_frag_spv.h"
#include "texture_copy_ms4_frag_spv.h"
#include "texture_copy_ms8_frag_spv.h"
#include "texture_decode_comp_spv.h"
#include "texture_filter_comp_spv.h"
#include "fb_decode_draw_color_frag_spv.h"
#include "video_interface_frag_spv.h"
#include "video_interface_sharp_frag_spv.h"

namespace Vyre {

namespace {

// Takes the array by reference so that its length stays part of the type; with a pointer
// parameter, sizeof would give the size of the pointer. An array of 300 words gives 1200 bytes.
// The blob points at the embedded array and holds no copy of it.
template <size_t N>
ShaderBlob blob(const char* name, const uint32_t (&words)[N]) {
  return {name, words, sizeof(words), true};
}

// The entries must stand in the order of BuiltinShader, because builtinShader uses the enum value
// as the index. Two swapped entries would still compile and would hand out each other's module.
std::vector<ShaderBlob> makeList() {
  std::vector<ShaderBlob> list = {
      blob("fullscreen.vert", fullscreen_vert_spv),
      blob("fb_read_all.comp", fb_read_all_comp_spv),
      blob("fb_changes_draw_color.frag", fb_changes_draw_color_frag_spv),
      blob("fb_changes_draw_depth.frag", fb_changes_draw_depth_frag_spv),
      blob("fb_decode_draw_color.frag", fb_decode_draw_color_frag_spv),
      blob("video_interface.frag", video_interface_frag_spv),
      blob("video_interface_sharp.frag", video_interface_sharp_frag_spv),
      blob("box_filter.comp", box_filter_comp_spv),
      blob("texture_copy.frag", texture_copy_frag_spv),
      blob("texture_copy_ms2.frag", texture_copy_ms2_frag_spv),
      blob("texture_copy_ms4.frag", texture_copy_ms4_frag_spv),
      blob("texture_copy_ms8.frag", texture_copy_ms8_frag_spv),
      blob("idle.comp", idle_comp_spv),
      blob("overlay.vert", overlay_vert_spv),
      blob("overlay.frag", overlay_frag_spv),
      blob("rsp_process.comp", rsp_process_comp_spv),
      blob("rsp_modify.comp", rsp_modify_comp_spv),
      blob("rsp_world.comp", rsp_world_comp_spv),
      blob("rsp_vertex_test_z.comp", rsp_vertex_test_z_comp_spv),
      blob("rsp_vertex_test_z_ms.comp", rsp_vertex_test_z_ms_comp_spv),
      blob("raster_uber.vert", raster_uber_vert_spv),
      blob("raster_uber.frag", raster_uber_frag_spv),
      blob("raster_uber_ms.frag", raster_uber_ms_frag_spv),
      blob("raster_specialized.vert", raster_specialized_vert_spv),
      blob("raster_specialized.frag", raster_specialized_frag_spv),
      blob("raster_specialized_ms.frag", raster_specialized_ms_frag_spv),
      blob("post_blend_add.frag", post_blend_add_frag_spv),
      blob("post_blend_subtract.frag", post_blend_subtract_frag_spv),
      blob("post_blend_darken.frag", post_blend_darken_frag_spv),
      blob("texture_decode.comp", texture_decode_comp_spv),
      blob("fb_read_changes.comp", fb_read_changes_comp_spv),
      blob("fb_changes_clear.comp", fb_changes_clear_comp_spv),
      blob("fb_write_color.comp", fb_write_color_comp_spv),
      blob("fb_write_depth.comp", fb_write_depth_comp_spv),
      blob("fb_write_depth_ms.comp", fb_write_depth_ms_comp_spv),
      blob("fb_reinterpret.comp", fb_reinterpret_comp_spv),
      blob("rt_copy_depth_to_color.frag", rt_copy_depth_to_color_frag_spv),
      blob("rt_copy_depth_to_color_ms2.frag", rt_copy_depth_to_color_ms2_frag_spv),
      blob("rt_copy_depth_to_color_ms4.frag", rt_copy_depth_to_color_ms4_frag_spv),
      blob("rt_copy_depth_to_color_ms8.frag", rt_copy_depth_to_color_ms8_frag_spv),
      blob("rt_copy_color_to_depth.frag", rt_copy_color_to_depth_frag_spv),
      blob("rt_copy_color_to_depth_ms2.frag", rt_copy_color_to_depth_ms2_frag_spv),
      blob("rt_copy_color_to_depth_ms4.frag", rt_copy_color_to_depth_ms4_frag_spv),
      blob("rt_copy_color_to_depth_ms8.frag", rt_copy_color_to_depth_ms8_frag_spv),
      blob("histogram_clear.comp", histogram_clear_comp_spv),
      blob("histogram_set.comp", histogram_set_comp_spv),
      blob("luminance_histogram.comp", luminance_histogram_comp_spv),
      blob("histogram_average.comp", histogram_average_comp_spv),
      blob("bicubic_scaling.comp", bicubic_scaling_comp_spv),
      blob("compose.frag", compose_frag_spv),
      blob("texture_filter.comp", texture_filter_comp_spv),
      blob("rsp_smooth_normal.comp", rsp_smooth_normal_comp_spv),
      blob("post_process.frag", post_process_frag_spv),
      blob("debug_visualization.frag", debug_visualization_frag_spv),
  };
  // This watches the enum alone: a new enumerator stops the build here until the number is raised,
  // which is the moment to add its entry above. The length of the list is not checked, so the 54
  // entries have to be kept in step by hand.
  static_assert(static_cast<uint32_t>(BuiltinShader::Count) == 54);
  return list;
}

}  // namespace

// Made once and never destroyed: the shader compile threads read it while the process
// may exit.
std::vector<ShaderBlob>& shaderBlobList() {
  // A function-local static is initialised once even if several threads make the first call
  // together; the others wait until the list is complete.
  static std::vector<ShaderBlob>& list = *new std::vector<ShaderBlob>(makeList());
  static_assert(static_cast<uint32_t>(BuiltinShader::Count) == 54);
  return list;
}

// The index is not range-checked, so Count itself must not be passed. The returned reference holds
// as long as nobody adds or removes entries in the shared list.
const ShaderBlob& builtinShader(BuiltinShader shader) { return shaderBlobList()[static_cast<uint32_t>(shader)]; }

// Looks at the size and the first word only; the instructions are not examined. Sizes of 20 or 24
// bytes can pass, while 16 is too short and 22 is not a whole number of words.
bool isSpirvModule(const void* data, size_t byteSize) {
  constexpr uint32_t kMagic = 0x07230203;
  // The header alone is five words.
  if (data == nullptr || byteSize < 20 || byteSize % 4 != 0) {
    return false;
  }
  uint32_t magic = 0;
  // Copied rather than read through a cast pointer, because data may not be aligned for a
  // uint32_t. The comparison is in host byte order, so a module stored the other way round is
  // refused.
  std::memcpy(&magic, data, sizeof magic);
  return magic == kMagic;
}

// Stops at the first required entry that fails. An entry that is not required passes whatever it
// holds.
bool shaderBlobsPresent() {
  for (const ShaderBlob& blob : shaderBlobList()) {
    if (blob.required && !isSpirvModule(blob.words, blob.byteSize)) {
      return false;
    }
  }
  return true;
}

}  // namespace Vyre
