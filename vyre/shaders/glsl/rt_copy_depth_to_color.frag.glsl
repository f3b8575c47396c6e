#version 450
#extension GL_GOOGLE_include_directive : require
#define DEPTH_TO_COLOR
#include "rt_copy.glsl"
