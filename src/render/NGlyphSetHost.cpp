/*
 * Keeps one shared host pointer and forwards set names to it, leaving them untouched while it is
 * null.
 */
#include "render/NGlyphSetHost.h"

namespace
{
NGlyphSetHost* InstalledHost = nullptr;
}

NGlyphSetHost* NGlyphSetHost::Installed()
{
	return InstalledHost;
}

void NGlyphSetHost::Install(NGlyphSetHost* host)
{
	InstalledHost = host;
}

void NGlyphSetHost::CallOverrideInputGlyphSetName(NHashedString& name)
{
	if (InstalledHost != nullptr)
		InstalledHost->OverrideInputGlyphSetName(name);
}
