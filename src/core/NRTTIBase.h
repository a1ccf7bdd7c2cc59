#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"

// The tag that every constructor of the object model takes first. Constructors pass
// EEnforcement_None to their base; no constructor reads the value.
enum EEnforcement : int
{
	EEnforcement_None = 0,
};

// The last link of every class-name chain; no data, no virtual operations.
class NEnforcer
{
public:
	// "NEnforcer".
	static NHashedString StaticGetClassName();
};

// Declares the class-name operations of a model class Class whose one model base is Base:
// StaticGetClassName (a function-local static built from the class's exact identifier),
// StaticIsA (own name, then the base's chain) and the GetClassName / IsA overrides.
// Put it first in the class body; it leaves the access at public.
#define NRTTI_DECLARE(Class, Base)                                                                                     \
public:                                                                                                                \
	static NHashedString StaticGetClassName()                                                                          \
	{                                                                                                                  \
		static const NHashedString Class##String(#Class, false);                                                       \
		return Class##String;                                                                                          \
	}                                                                                                                  \
	static bool StaticIsA(const NHashedString& name)                                                                   \
	{                                                                                                                  \
		return name == StaticGetClassName() || Base::StaticIsA(name);                                                  \
	}                                                                                                                  \
	NHashedString GetClassName() const override                                                                        \
	{                                                                                                                  \
		return StaticGetClassName();                                                                                   \
	}                                                                                                                  \
	bool IsA(const NHashedString& name) const override                                                                 \
	{                                                                                                                  \
		return StaticIsA(name);                                                                                        \
	}

// The root of the object model. Every object registers in the handle table when built and
// leaves it when destroyed, so a stored NHandle can tell whether the object still exists; the
// object still resolves through its handle while its derived destructors run. Class tests walk
// the single chain of model class names, never the language's own type information.
//
// A model class derives from exactly one model class, first among its bases, takes EEnforcement
// in its constructor and passes EEnforcement_None on, and uses NRTTI_DECLARE(Class, Base).
class NRTTIBase : private NEnforcer
{
public:
	// Registers the object in the handle table (creating the table when needed).
	explicit NRTTIBase(EEnforcement);
	// Unregisters the object's key (creating an empty table when none exists).
	virtual ~NRTTIBase();

	NRTTIBase(const NRTTIBase&) = delete;
	NRTTIBase& operator=(const NRTTIBase&) = delete;

	// "NRTTIBase".
	static NHashedString StaticGetClassName();
	// True for "NRTTIBase" and "NEnforcer".
	static bool StaticIsA(const NHashedString& name);

	// The most-derived class's name.
	virtual NHashedString GetClassName() const;
	// True when name is on the object's chain of model class names (compared by hashed id).
	virtual bool IsA(const NHashedString& name) const;

	// A copy of the object's handle. Code holding a pointer that may be null asks the free
	// GetHandle(object) below instead.
	NHandle GetHandle() const;

	// Filled by the constructor; changed only when a GUID reservation is claimed.
	NHandle SelfHandle;
};

// The object's handle, or the null handle (key 0) for a null object.
NHandle GetHandle(const NRTTIBase* object);

// The null-safe down-cast of the model: p as a T* when p IsA T, else null. Looks at nothing
// beyond the virtual IsA call.
template <class T> T* Cast(NRTTIBase* p)
{
	if (p == nullptr)
		return nullptr;
	if (!p->IsA(T::StaticGetClassName()))
		return nullptr;
	return static_cast<T*>(p);
}

template <class T> const T* Cast(const NRTTIBase* p)
{
	if (p == nullptr)
		return nullptr;
	if (!p->IsA(T::StaticGetClassName()))
		return nullptr;
	return static_cast<const T*>(p);
}
