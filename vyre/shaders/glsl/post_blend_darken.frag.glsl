#version 450
#extension GL_GOOGLE_include_directive : require
#define DARKEN
#include "post_blend_noise.glsl"
