#version 450
#extension GL_GOOGLE_include_directive : require
#define COMPARE
#include "fb_read.glsl"
