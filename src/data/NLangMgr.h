#pragma once

#include "core/NUtilVector.h"

class NLangSens;

// The registry of language-sensitive objects, in registration order; it owns none of them.
class NLangMgr
{
public:
	// Creates the registry on first use.
	static NLangMgr* GetInstance();
	// Deletes the registry (nothing when there is none); objects still alive unregister from a new one.
	static void DestroyInstance();
	virtual ~NLangMgr() = default;

	// Appends the object; an object registered twice is notified twice.
	void Register(NLangSens* object);
	// Removes the first occurrence; an object not in the list is ignored.
	void Unregister(NLangSens* object);
	// Calls OnLanguageChanged on every registered object in list order, including objects that a call
	// registers during the pass.
	void InvalidateAll();

	NUtilVector<NLangSens*> Objects;
	static NLangMgr* Instance;
};
