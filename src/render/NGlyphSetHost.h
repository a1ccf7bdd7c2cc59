#pragma once

#include "core/NHashedString.h"

// What the glyph sets ask of the layer that owns input: the controller-family replacement of an
// inline image's set name ("Xbox", "Gen", "PS" to the selected pad's set). The base game installs its
// host while its engine hooks are in place; without a host names stay unchanged. Main thread only.
class NGlyphSetHost
{
public:
	virtual ~NGlyphSetHost() = default;

	// Replaces name by the set of the pad in use when name is a controller family's.
	virtual void OverrideInputGlyphSetName(NHashedString& name) = 0;

	// The installed host (not owned), or null.
	static NGlyphSetHost* Installed();
	// Installs host (null removes it).
	static void Install(NGlyphSetHost* host);

	// The installed host's answer; without one name stays as it is.
	static void CallOverrideInputGlyphSetName(NHashedString& name);
};
