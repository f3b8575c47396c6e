#include "frontend/options/rebind_layout.h"

namespace frontend::options {

// Columns over the drawing's parts, rows 46 pixels apart from 62 down: every list and
// label whole inside the window, none over another (the rebind layout test measures them).
namespace {
constexpr float kColumns[4] = {14, 204, 400, 596};
constexpr float kRow(int row) { return 62 + 46 * static_cast<float>(row); }
}  // namespace
const std::array<RebindPlace, kPadInputCount> kRebindLists = {{
    {kColumns[2], kRow(4)},  // A Button
    {kColumns[2], kRow(3)},  // B Button
    {kColumns[2], kRow(2)},  // Start
    {kColumns[2], kRow(6)},  // Z Trigger
    {kColumns[0], kRow(0)},  // L Trigger
    {kColumns[3], kRow(0)},  // R Trigger
    {kColumns[3], kRow(2)},  // C Up
    {kColumns[3], kRow(5)},  // C Down
    {kColumns[3], kRow(3)},  // C Left
    {kColumns[3], kRow(4)},  // C Right
    {kColumns[0], kRow(2)},  // D-Pad Up
    {kColumns[0], kRow(5)},  // D-Pad Down
    {kColumns[0], kRow(3)},  // D-Pad Left
    {kColumns[0], kRow(4)},  // D-Pad Right
    {kColumns[1], kRow(2)},  // Stick Up
    {kColumns[1], kRow(5)},  // Stick Down
    {kColumns[1], kRow(3)},  // Stick Left
    {kColumns[1], kRow(4)},  // Stick Right
}};

}  // namespace frontend::options
