#pragma once

class NCollisionResult;
class NEntity;

// What the physics component asks of the health components above it: whether an entity's health
// holds it still, and word of a wall met on the ground, which may end a knockback. Each health
// component installs the host as it is made. Without a host health changes nothing. Main thread only.
class NPhysicsHealthHost
{
public:
	virtual ~NPhysicsHealthHost() = default;

	// Whether the entity's health component stops its motion this step. entity is non-null.
	virtual bool SuppressesMotion(NEntity* entity) = 0;
	// Told when the entity, standing, meets a wall (contact); its health component may end its
	// knockback. entity is non-null.
	virtual void KillKnockback(NEntity* entity, const NCollisionResult& contact) = 0;

	// The installed host (not owned), or null.
	static NPhysicsHealthHost* Installed();
	// Installs host (null removes it).
	static void Install(NPhysicsHealthHost* host);
	// Removes host when it is the one installed; another installed since stays.
	static void Remove(NPhysicsHealthHost* host);

	// The installed host's answers; for a null entity or without a host: false, and nothing.
	static bool CallSuppressesMotion(NEntity* entity);
	static void CallKillKnockback(NEntity* entity, const NCollisionResult& contact);
};
