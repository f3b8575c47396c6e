#include "vyre/shaders/shader_blobs.h"

#include <cstring>

#include "box_filter_comp_spv.h"
#include "fb_changes_draw_color_frag_spv.h"
#include "fb_changes_draw_depth_frag_spv.h"
#include "fb_read_all_comp_spv.h"
#include "fullscreen_vert_spv.h"
#include "idle_comp_spv.h"
#include "overlay_frag_spv.h"
#include "overlay_vert_spv.h"
#include "texture_copy_frag_spv.h"
#include "texture_copy_ms2_frag_spv.h"
#include "texture_copy_ms4_frag_spv.h"
#include "texture_copy_ms8_frag_spv.h"
#include "video_interface_frag_spv.h"
#include "video_interface_sharp_frag_spv.h"

namespace Vyre {

namespace {

template <size_t N>
ShaderBlob blob(const char* name, const uint32_t (&words)[N]) {
  return {name, words, sizeof(words), true};
}

std::vector<ShaderBlob> makeList() {
  std::vector<ShaderBlob> list = {
      blob("fullscreen.vert", fullscreen_vert_spv),
      blob("fb_read_all.comp", fb_read_all_comp_spv),
      blob("fb_changes_draw_color.frag", fb_changes_draw_color_frag_spv),
      blob("fb_changes_draw_depth.frag", fb_changes_draw_depth_frag_spv),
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
  };
  return list;
}

}  // namespace

std::vector<ShaderBlob>& shaderBlobList() {
  static std::vector<ShaderBlob> list = makeList();
  return list;
}

const ShaderBlob& builtinShader(BuiltinShader shader) { return shaderBlobList()[static_cast<uint32_t>(shader)]; }

bool isSpirvModule(const void* data, size_t byteSize) {
  constexpr uint32_t kMagic = 0x07230203;
  // The header alone is five words.
  if (data == nullptr || byteSize < 20 || byteSize % 4 != 0) {
    return false;
  }
  uint32_t magic = 0;
  std::memcpy(&magic, data, sizeof magic);
  return magic == kMagic;
}

bool shaderBlobsPresent() {
  for (const ShaderBlob& blob : shaderBlobList()) {
    if (blob.required && !isSpirvModule(blob.words, blob.byteSize)) {
      return false;
    }
  }
  return true;
}

}  // namespace Vyre
