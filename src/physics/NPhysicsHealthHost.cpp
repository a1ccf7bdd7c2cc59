/*
 * Keeps one host pointer shared by the whole program and forwards the physics component's
 * questions to it; the forwarding calls test entity and host first, so through them a host gets no
 * null entity.
 */
#include "physics/NPhysicsHealthHost.h"

namespace
{
NPhysicsHealthHost* InstalledHost = nullptr;
}

NPhysicsHealthHost* NPhysicsHealthHost::Installed()
{
	return InstalledHost;
}

void NPhysicsHealthHost::Install(NPhysicsHealthHost* host)
{
	InstalledHost = host;
}

void NPhysicsHealthHost::Remove(NPhysicsHealthHost* host)
{
	// A host going away late must not unhook its successor.
	if (InstalledHost == host)
		InstalledHost = nullptr;
}

bool NPhysicsHealthHost::CallSuppressesMotion(NEntity* entity)
{
	return entity != nullptr && InstalledHost != nullptr && InstalledHost->SuppressesMotion(entity);
}

void NPhysicsHealthHost::CallKillKnockback(NEntity* entity, const NCollisionResult& contact)
{
	if (entity != nullptr && InstalledHost != nullptr)
		InstalledHost->KillKnockback(entity, contact);
}
