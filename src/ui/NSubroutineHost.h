#pragma once

class NFont;

// What the timed subroutines ask of the application above them: the font their skip prompt is
// drawn with. The base game installs its host with its engine hooks; without a host there is no
// font and the prompt is not drawn. Main thread only.
class NSubroutineHost
{
public:
	virtual ~NSubroutineHost() = default;

	// The game's default menu font, not owned; null: the prompt is not drawn.
	virtual NFont* GetDefaultMenuFont() = 0;

	// The installed host (not owned), or null.
	static NSubroutineHost* Installed();
	// Installs host (null removes it).
	static void Install(NSubroutineHost* host);
	// The installed host's font; null without one.
	static NFont* CallGetDefaultMenuFont();
};
