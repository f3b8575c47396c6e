#version 450
#extension GL_GOOGLE_include_directive : require
#define MULTISAMPLE
#include "raster_pixel.glsl"
