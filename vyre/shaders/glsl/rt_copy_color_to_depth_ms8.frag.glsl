#version 450
#extension GL_GOOGLE_include_directive : require
#define SAMPLE_COUNT 8
#include "rt_copy.glsl"
