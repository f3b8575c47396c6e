#version 450
#extension GL_GOOGLE_include_directive : require
#define DEPTH_TO_COLOR
#define SAMPLE_COUNT 4
#include "rt_copy.glsl"
