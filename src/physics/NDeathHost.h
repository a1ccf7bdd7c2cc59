#pragma once

class NEntity;

// What the basing asks of the delete components above it: whether an entity is dead, since nothing
// rides on a dead entity. Each delete component installs the host as it is made, since no entity is
// dead before the first one exists. Without a host no entity is dead. Main thread only.
class NDeathHost
{
public:
	virtual ~NDeathHost() = default;

	// Whether the entity is dead (its delete component's state). entity is non-null.
	virtual bool IsDead(NEntity* entity) = 0;

	// The installed host (not owned), or null.
	static NDeathHost* Installed();
	// Installs host (null removes it).
	static void Install(NDeathHost* host);
	// Removes host when it is the one installed; another installed since stays.
	static void Remove(NDeathHost* host);

	// The installed host's answer; false for a null entity or without a host.
	static bool CallIsDead(NEntity* entity);
};
