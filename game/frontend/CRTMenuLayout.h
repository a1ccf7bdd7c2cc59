#pragma once

// Where the CRT menus (the top, edit and preset save menus) place their widgets in the 1024 x 768 menu
// canvas. While they are open the tuner's test card covers the window from 62.5% to 87.5% of its width
// and from 20% to 73% of its height, whatever the window's shape: on a 4:3 screen that is canvas x 640
// to 896, and wider screens put it further right. The menus stand in one column left of it, their
// texts scaled to fit there, so no box is drawn over the card or the card over a box.
namespace CRTMenuLayout
{
// The column's middle, in canvas units.
constexpr float ColumnX = 312.0f;
// The widgets' text scale (relative to a 56-unit line).
constexpr float TextScale = 0.55f;
// The least width of a menu's box of settings: the column's boxes line up.
constexpr float MinBoxWidth = 528.0f;
} // namespace CRTMenuLayout
