#version 450
#extension GL_GOOGLE_include_directive : require
// The video-interface picture from its texel buffer, scaled by whole source pixels.
#include "video_interface.glsl"
#include "video_interface_buffer.glsl"

void main() { outColor = pixelScaledPicture(); }
