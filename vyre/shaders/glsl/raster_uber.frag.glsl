#version 450
#extension GL_GOOGLE_include_directive : require
#define UBER
#include "raster_pixel.glsl"
