#include "core/NTickable.h"

#include "core/NTickableManager.h"

NTickableBase::NTickableBase(uint8_t groups) : TickGroups(groups)
{
	// Registering from the base constructor is safe: an add made while a tick runs waits in the
	// pending list, so no tick reaches the object before its construction is complete.
	NTickableManager::GetInstance()->Register(this, groups);
}

NTickableBase::~NTickableBase()
{
	NTickableManager::GetInstance()->Unregister(this, TickGroups);
}

int NTickableBase::GetPriority() const
{
	return TickPriority;
}

void NTickableBase::SetPriority(int priority)
{
	TickPriority = priority;
}

bool NTickableBase::GetSuppressTick() const
{
	return bSuppressTick;
}

void NTickableBase::SetSuppressTick(bool bSuppress)
{
	bSuppressTick = bSuppress;
}

NTickableEngine::NTickableEngine() : NTickableBase(ETickGroup_Engine) {}

NTickableGameFixed::NTickableGameFixed() : NTickableBase(ETickGroup_GameFixed | ETickGroup_Render) {}
