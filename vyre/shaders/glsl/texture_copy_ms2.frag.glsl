#version 450
#extension GL_GOOGLE_include_directive : require
#define SAMPLE_COUNT 2
#include "texture_copy_ms.glsl"
