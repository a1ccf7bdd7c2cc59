#include "core/NRTTIBase.h"

#include "core/NHandleTable.h"

NHashedString NEnforcer::StaticGetClassName()
{
	static const NHashedString IEnforcerString("NEnforcer", false);
	return IEnforcerString;
}

NRTTIBase::NRTTIBase(EEnforcement)
{
	SelfHandle = NHandleTable::GetInstance()->AddHandle(this);
}

NRTTIBase::~NRTTIBase()
{
	// Runs last in the destructor chain, so the object resolves through its handle while its
	// derived destructors run. After shutdown this recreates an empty table, which is harmless.
	NHandleTable::GetInstance()->RemoveHandle(SelfHandle);
}

NHashedString NRTTIBase::StaticGetClassName()
{
	static const NHashedString NRTTIBaseString("NRTTIBase", false);
	return NRTTIBaseString;
}

bool NRTTIBase::StaticIsA(const NHashedString& name)
{
	if (name == StaticGetClassName())
		return true;
	return name == NEnforcer::StaticGetClassName();
}

NHashedString NRTTIBase::GetClassName() const
{
	return StaticGetClassName();
}

bool NRTTIBase::IsA(const NHashedString& name) const
{
	return StaticIsA(name);
}

NHandle NRTTIBase::GetHandle() const
{
	return SelfHandle;
}

NHandle GetHandle(const NRTTIBase* object)
{
	if (object == nullptr)
		return NHandle();
	return object->SelfHandle;
}
