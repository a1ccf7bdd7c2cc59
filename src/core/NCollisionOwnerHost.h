#pragma once

class NRTTIBase;

// What the object model's resolution asks of the collision layer above it: the collision owner of a
// collision primitive (its controller's collision owner). The collision layer installs its host with
// the first primitive it makes. Without a host, collision primitives resolve to null. Main thread only.
class NCollisionOwnerHost
{
public:
	virtual ~NCollisionOwnerHost() = default;

	// The collision owner of the primitive's controller, or null when it has no controller. primitive
	// is a non-null collision primitive.
	virtual NRTTIBase* CollisionOwnerOf(NRTTIBase* primitive) = 0;

	// The installed host (not owned), or null.
	static NCollisionOwnerHost* Installed();
	// Installs host (null removes it).
	static void Install(NCollisionOwnerHost* host);
	// Removes host when it is the one installed; another installed since stays.
	static void Remove(NCollisionOwnerHost* host);

	// The installed host's answer; null for a null primitive or without a host.
	static NRTTIBase* CallCollisionOwnerOf(NRTTIBase* primitive);
};
