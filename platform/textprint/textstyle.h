#pragma once
// Style bits of a text print: any of bold, italic and underline plus one pitch;
// 0 means the report's default.

namespace TextStyle {
enum : int {
    Default = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    Cpi5 = 8,
    Cpi10 = 16,
    Cpi12 = 32,
    Cpi17 = 64,
    Cpi20 = 128,
    PitchMask = Cpi5 | Cpi10 | Cpi12 | Cpi17 | Cpi20,
    FaceMask = Bold | Italic | Underline,
};
}  // namespace TextStyle
