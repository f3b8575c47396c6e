#version 450
#extension GL_GOOGLE_include_directive : require
#define DEPTH_TARGET
#include "fb_changes_draw.glsl"
