/*
 * Packs four cell bytes into one key: 1, 2, 3, 4 give 0x04030201.
 */
#include "procgen/PartialLayout.h"

uint32_t PartialLayout::Code() const
{
	return (cells[0][0] & 0xFFu) | (cells[0][1] & 0xFFu) << 8 | (cells[1][0] & 0xFFu) << 16 |
	       (cells[1][1] & 0xFFu) << 24;
}
