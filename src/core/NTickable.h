#pragma once

#include <cstdint>

// Group bits of the tick manager: 1 once per frame, 2 per fixed game step, 4 per rendered frame.
enum ETickGroup : uint8_t
{
	ETickGroup_Engine = 1,
	ETickGroup_GameFixed = 2,
	ETickGroup_Render = 4,
};

// An object ticked by NTickableManager in the groups of its TickGroups mask: a calculate pass
// over every member of the group, then a commit pass, in priority order (lower first). It
// registers while it is constructed and unregisters in its destructor; a tickable created or
// destroyed while a tick runs is deferred, never walked half-built. Not an object of the model:
// classes use it as a second base beside their model base.
class NTickableBase
{
public:
	virtual ~NTickableBase();

	// The calculate pass; mask is the group being ticked (never several groups at once). May
	// create and destroy tickables, itself included (then it must not touch itself afterwards).
	virtual void Tick_CalcUpdate(float dt, unsigned char mask) = 0;
	// The commit pass, after every member's calculate pass of the same tick.
	virtual void Tick_CommitUpdate(float dt, unsigned char mask) = 0;

	// The priority takes effect at the next tick's sort.
	virtual int GetPriority() const;
	virtual void SetPriority(int priority);
	// While set, both passes skip the tickable; it keeps its place.
	virtual bool GetSuppressTick() const;
	virtual void SetSuppressTick(bool bSuppress);

	// Fixed by the constructor, used again by the destructor.
	uint8_t TickGroups = 0;
	int32_t TickPriority = 0;
	bool bSuppressTick = false;

protected:
	// Registers this object in the groups of mask.
	explicit NTickableBase(uint8_t groups);

	NTickableBase(const NTickableBase&) = delete;
	NTickableBase& operator=(const NTickableBase&) = delete;
};

// Ticked once per frame (group 1).
class NTickableEngine : public NTickableBase
{
public:
	NTickableEngine();
};

// Ticked once per fixed game step (group 2) and once per rendered frame (group 4); the mask
// argument of the tick calls tells the two apart.
class NTickableGameFixed : public NTickableBase
{
public:
	NTickableGameFixed();
};
