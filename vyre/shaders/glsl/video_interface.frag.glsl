#version 450
#extension GL_GOOGLE_include_directive : require
// The video-interface picture with the set's own sampler (nearest or linear).
#include "video_interface.glsl"

void main() { outColor = videoOutput(inUV / gConstants.textureResolution * gConstants.videoResolution); }
