/*
 * Turns raw image-format, pixel-size and clamp-mode values into their constant names, and prints
 * such values or a matrix into the current ImGui window. The name functions share one
 * bounds-checked table lookup, so a value with no entry still gives a readable string with its
 * number.
 */
#include "vyre/gui/gbi_names.h"

#include <imgui.h>

#include <iterator>

namespace Vyre {
namespace {

std::string nameOrUnknown(const char* const* names, size_t count, uint32_t value) {
  if (value < count && names[value] != nullptr) {
    return names[value];
  }
  return "Unknown (" + std::to_string(value) + ")";
}

}  // namespace

std::string imageFormatName(uint32_t format) {
  // The null entry keeps the later names at their own indices: 1 gives "Unknown (1)" while 2 still
  // gives G_IM_FMT_CI.
  static constexpr const char* kNames[] = {"G_IM_FMT_RGBA", nullptr, "G_IM_FMT_CI", "G_IM_FMT_IA", "G_IM_FMT_I"};
  return nameOrUnknown(kNames, std::size(kNames), format);
}

std::string pixelSizeName(uint32_t size) {
  static constexpr const char* kNames[] = {"G_IM_SIZ_4b", "G_IM_SIZ_8b", "G_IM_SIZ_16b", "G_IM_SIZ_32b"};
  return nameOrUnknown(kNames, std::size(kNames), size);
}

std::string clampModeName(uint32_t mode) {
  static constexpr const char* kNames[] = {"G_TX_WRAP", "G_TX_MIRROR", "G_TX_CLAMP", "G_TX_MIRROR | G_TX_CLAMP"};
  return nameOrUnknown(kNames, std::size(kNames), mode);
}

void showImageFormat(const char* label, uint32_t format) {
  ImGui::Text("%s", label);
  ImGui::SameLine();
  // The temporary string lasts until the end of the statement, which is long enough for Text to
  // format it.
  ImGui::Text("%s", imageFormatName(format).c_str());
}

void showPixelSize(const char* label, uint32_t size) {
  ImGui::Text("%s", label);
  ImGui::SameLine();
  ImGui::Text("%s", pixelSizeName(size).c_str());
}

void showMatrix(const char* label, const Matrix4& m) {
  ImGui::Text("%s", label);
  ImGui::Indent();
  for (const auto& row : m) {
    ImGui::Text("%f %f %f %f", static_cast<double>(row[0]), static_cast<double>(row[1]), static_cast<double>(row[2]),
                static_cast<double>(row[3]));
  }
  ImGui::Unindent();
}

}  // namespace Vyre
