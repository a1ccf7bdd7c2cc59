/*
 * Converts an anchor point and a pin into the top left corner of a rectangle, which is how widgets
 * get their position.
 */
#include "ui/NMenu.h"

#include <cmath>

void GetPinnedCorner(EPinLocation pin, float x, float y, float width, float height, float& left, float& top)
{
	switch (pin)
	{
	case Pin_TopLeft:
		left = x;
		top = y;
		break;
	case Pin_Top:
		left = x - width * 0.5f;
		top = y;
		break;
	case Pin_TopRight:
		left = x - width;
		top = y;
		break;
	case Pin_Left:
		left = x;
		top = y - height * 0.5f;
		break;
	case Pin_Right:
		left = x - width;
		top = y - height * 0.5f;
		break;
	case Pin_BottomLeft:
		left = x;
		top = y - height;
		break;
	case Pin_Bottom:
		left = x - width * 0.5f;
		top = y - height;
		break;
	case Pin_BottomRight:
		left = x - width;
		top = y - height;
		break;
	case Pin_Center:
	default:
		left = x - width * 0.5f;
		top = y - height * 0.5f;
		break;
	}
	// Whole units keep text on pixel rows at the native menu size.
	left = std::floor(left);
	// Rounding goes down, also below zero: a centred width of 101 at x = 512 gives 461.5, so 461,
	// and -0.5 becomes -1.
	top = std::floor(top);
}
