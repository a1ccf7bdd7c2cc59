#pragma once

// An object whose GPU data a device reset invalidates. The renderer keeps a list of them
// (NRenderer::RegisterDynamicResource) and, around a reset, calls ReleaseDynamic on every listed
// resource before it rebuilds its render targets and RenewDynamic afterwards.
class NResource
{
public:
	// Called before the device state is rebuilt; drop GPU objects that the reset invalidates.
	// Must not register or unregister resources.
	virtual void ReleaseDynamic() = 0;
	// Called after the rebuild (and never while the device is lost); re-create GPU objects.
	// May register the resource itself (RegisterDynamicResource ignores a resource already listed).
	virtual void RenewDynamic() = 0;

protected:
	// Never deleted through this interface.
	~NResource() = default;
};
