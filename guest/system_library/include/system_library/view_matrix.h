#pragma once

// View (look-at) matrices, with the view-axis light record and the highlight
// coordinates of the richer forms.

#include "data/system_library.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

// The two normalising constants of one form: K1 for the look axis, K2 for the others.
struct BasisConstants {
  guest::Global<double> look, side;
};
inline constexpr BasisConstants kLookAt{{0x80099B50}, {0x80099B58}};
inline constexpr BasisConstants kFixedLookAt{{0x80099B60}, {0x80099B68}};
inline constexpr BasisConstants kHighlightLookAt{{0x80099B70}, {0x80099B78}};
inline constexpr BasisConstants kAxesLookAt{{0x80099BA0}, {0x80099BA8}};
GUEST_DATA(guest::kMainSection, 0x80099B88, second_light_scale, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099B80, first_light_guard, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099B90, second_light_guard, guest::Global<double>)

// One 16-byte entry of ViewAxisLights: two colour triples and a direction.
struct ViewAxisLight : guest::Record<ViewAxisLight, 0x10> {
  using Record::Record;
  GUEST_ARRAY(uint8_t, color, 0x0, 3);
  GUEST_FIELD(uint8_t, pad, 0x3);
  GUEST_ARRAY(uint8_t, color_copy, 0x4, 3);
  GUEST_FIELD(uint8_t, pad_copy, 0x7);
  GUEST_ARRAY(int8_t, direction, 0x8, 3);
};

// The view's right axis in the first entry, its up axis in the second, as bytes.
struct ViewAxisLights : guest::Record<ViewAxisLights, 0x20> {
  using Record::Record;
  GUEST_SUBRECORD(ViewAxisLight, right, 0x0);
  GUEST_SUBRECORD(ViewAxisLight, up, 0x10);
};

// Texture positions of a highlight for two light directions.
struct HighlightCoords : guest::Record<HighlightCoords, 0x10> {
  using Record::Record;
  GUEST_FIELD(int32_t, x1, 0x0);
  GUEST_FIELD(int32_t, y1, 0x4);
  GUEST_FIELD(int32_t, x2, 0x8);
  GUEST_FIELD(int32_t, y2, 0xC);
};

void mtx_f_look_at(guest::Rdram rdram, FloatMatrix mf, float x_eye, float y_eye, float z_eye, float x_at, float y_at,
                   float z_at, float x_up, float y_up, float z_up);
void mtx_look_at(guest::Rdram rdram, FixedMatrix m, float x_eye, float y_eye, float z_eye, float x_at, float y_at,
                 float z_at, float x_up, float y_up, float z_up);
void mtx_f_look_at_axes(guest::Rdram rdram, FloatMatrix mf, ViewAxisLights lights, float x_eye, float y_eye,
                        float z_eye, float x_at, float y_at, float z_at, float x_up, float y_up, float z_up);
void mtx_look_at_axes(guest::Rdram rdram, FixedMatrix m, ViewAxisLights lights, float x_eye, float y_eye, float z_eye,
                      float x_at, float y_at, float z_at, float x_up, float y_up, float z_up);
void mtx_f_look_at_highlight(guest::Rdram rdram, FloatMatrix mf, ViewAxisLights lights, HighlightCoords highlight,
                             float x_eye, float y_eye, float z_eye, float x_at, float y_at, float z_at, float x_up,
                             float y_up, float z_up, float x_l1, float y_l1, float z_l1, float x_l2, float y_l2,
                             float z_l2, int32_t width, int32_t height);
void mtx_look_at_highlight(guest::Rdram rdram, FixedMatrix m, ViewAxisLights lights, HighlightCoords highlight,
                           float x_eye, float y_eye, float z_eye, float x_at, float y_at, float z_at, float x_up,
                           float y_up, float z_up, float x_l1, float y_l1, float z_l1, float x_l2, float y_l2,
                           float z_l2, int32_t width, int32_t height);

}  // namespace game
