/*
 * Gives the base font the engine's default glyph mapping on construction.
 */
#include "ui/NDefaultFont.h"

NDefaultFont::NDefaultFont(EEnforcement) : NFont(EEnforcement_None)
{
	LoadMapping(MappingFile);
}
