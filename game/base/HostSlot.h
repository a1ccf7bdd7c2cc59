#pragma once

// The one slot through which an area reaches its host: the implementation the game installs when it is
// built and removes when it dies (a test's fake does the same while it lives). Null means no game: a
// caller asks nothing and answers as an empty game would. Each host derives from HostSlot<itself>, so
// every host has a slot of its own. Main thread only.
template <class Host> class HostSlot
{
public:
	// The installed host, or null.
	static Host* Installed() { return Current; }
	// Installs host (the last one installed wins; null empties the slot).
	static void Install(Host* host) { Current = host; }
	// Empties the slot when host is the one installed; another installed since stays.
	static void Remove(Host* host)
	{
		if (Current == host)
			Current = nullptr;
	}

protected:
	HostSlot() = default;
	~HostSlot() = default;

private:
	static inline Host* Current = nullptr;
};
