#pragma once

// What the input layer asks of the subroutines above it: whether one that runs blocks the groups of
// controls marked as blocked by subroutines. The subroutine manager installs itself while it lives;
// without one nothing blocks. Main thread only.
class NInputBlocker
{
public:
	virtual ~NInputBlocker() = default;

	// Whether a running subroutine blocks input.
	virtual bool IsBlockingInput() = 0;

	// The installed blocker (not owned), or null.
	static NInputBlocker* Installed();
	// Installs blocker (null removes it).
	static void Install(NInputBlocker* blocker);
	// The installed blocker's answer; false without one.
	static bool CallIsBlockingInput();
};
