#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"

class NEntity;
class GenericData;

// What the logic asks of the components layer above it: the tag search, the allegiance test and the
// built-in variables, which need components the logic does not know. The default vocabulary installs
// its host with its rows. Without a host each static call answers the default named beside it. Main
// thread only.
class NLogicComponentHost
{
public:
	virtual ~NLogicComponentHost() = default;

	// The first live entity, in registry order, whose tags hold tag and that is not deleted for
	// good; null when none.
	virtual NEntity* FindTaggedEntity(const NHashedString& tag) = 0;
	// -1 when self or other has no allegiance; else 1 when they are friends (bFriendly) or
	// enemies (!bFriendly), 0 when not.
	virtual int AllegianceTest(NEntity* self, NEntity* other, bool bFriendly) = 0;
	// Measures one of the built-in variables (name is one of them) on self; leaves out untouched
	// when a component it needs is missing.
	virtual void BuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out) = 0;

	// The installed host (not owned), or null.
	static NLogicComponentHost* Installed();
	// Installs host (null removes it).
	static void Install(NLogicComponentHost* host);

	// The installed host's answers; without one: no entity, -1 (no allegiance) and out untouched.
	static NEntity* CallFindTaggedEntity(const NHashedString& tag);
	static int CallAllegianceTest(NEntity* self, NEntity* other, bool bFriendly);
	static void CallBuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out);
};
