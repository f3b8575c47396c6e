#pragma once

// The console's image formats and pixel sizes by their GBI names, and the inspector's
// lines that show them and a matrix.

#include <cstdint>
#include <string>

#include "vyre/hle/transform_math.h"

namespace Vyre {

// "G_IM_FMT_RGBA", "G_IM_FMT_CI", "G_IM_FMT_IA", "G_IM_FMT_I", else "Unknown (n)".
std::string imageFormatName(uint32_t format);
// "G_IM_SIZ_4b" to "G_IM_SIZ_32b", else "Unknown (n)".
std::string pixelSizeName(uint32_t size);
// "G_TX_WRAP", "G_TX_MIRROR", "G_TX_CLAMP", "G_TX_MIRROR | G_TX_CLAMP", else "Unknown (n)".
std::string clampModeName(uint32_t mode);

// The label, then on its line the name.
void showImageFormat(const char* label, uint32_t format);
void showPixelSize(const char* label, uint32_t size);
// The label, then indented the four rows as stored.
void showMatrix(const char* label, const Matrix4& m);

}  // namespace Vyre
