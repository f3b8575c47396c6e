#version 450
// Sets the adapted luminance to a fixed value.
layout(local_size_x = 1, local_size_y = 1, local_size_z = 1) in;

layout(push_constant) uniform HistogramSetCB { float luminanceValue; }
gConstants;

layout(set = 0, binding = 1, r32f) uniform writeonly image2D LuminanceOutput;

void main() { imageStore(LuminanceOutput, ivec2(0, 0), vec4(gConstants.luminanceValue)); }
