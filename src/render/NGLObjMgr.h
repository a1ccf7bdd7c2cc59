#pragma once

#include "core/NUtilVector.h"

class NGLObject;

// The list of every live GL wrapper. Whoever creates a wrapper pushes it onto Objects; the
// manager is the only place a wrapper is deleted. Main thread only, no lock.
class NGLObjMgr
{
public:
	// The manager; created empty on first use.
	static NGLObjMgr* GetInstance();
	// Deletes the manager (wrappers still listed are not deleted) and clears Instance.
	static void DestroyInstance();

	// Frees the list only: wrappers still listed and their GL objects are left alone.
	~NGLObjMgr();

	// Removes the first occurrence of object from the list (order kept, the list shrinks by the
	// vector rule) and deletes object, also when it was not listed. A null object is only removed
	// from the list.
	void ReleaseObject(NGLObject* object);

	// In creation order, removals closed up.
	NUtilVector<NGLObject*> Objects;

	static NGLObjMgr* Instance;
};
