#version 450
#extension GL_GOOGLE_include_directive : require
#include "rt_copy.glsl"
