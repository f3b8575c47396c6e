#version 450
#extension GL_GOOGLE_include_directive : require
// The video-interface picture scaled by whole source pixels through the linear sampler.
#include "video_interface.glsl"
#include "video_interface_texture.glsl"

void main() { outColor = pixelScaledPicture(); }
