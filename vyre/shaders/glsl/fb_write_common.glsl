// The constants and output of the readback programs: rows of a render target encoded
// into the framebuffer's format, one element per pixel of a buffer whose rows start at
// row 0 of the framebuffer.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

#include "fb_common_cb.glsl"

layout(set = 0, binding = 1) uniform writeonly uimageBuffer gOutput;

#include "framebuffer_pixels.glsl"
#include "framebuffer_encode.glsl"

// The pixel of this invocation and its element in the output; false outside the rows.
bool outputPixel(out uvec2 pixel, out uint index) {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  pixel = gConstants.offset + xy;
  index = pixel.y * gConstants.resolution.x + pixel.x;
  return xy.x < gConstants.resolution.x && xy.y < gConstants.resolution.y;
}
