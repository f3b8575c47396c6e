#version 450
#extension GL_GOOGLE_include_directive : require

#include "post_blend_noise.glsl"
