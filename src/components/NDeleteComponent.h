#pragma once

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Takes its entity out of play: TryDelete marks it deleted (for good when Permanent) and at once
// hides it, turns its collision off, unbases it and its riders and runs "OnDeleted"; the game's step
// tells the followers and destroys the entity at the end of the fixed step. A permanent deletion is saved as "Dead" =
// "true", and the entity factory then refuses to build the entity again.
//
// Followers: an entity that wants to hear when another one (its leader) is destroyed follows it. The
// relation is kept on both sides (the leader's Followers, the follower's Followed); both lists may hold
// duplicates and handles gone stale, and every search compares the objects the handles resolve to.
class NDeleteComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDeleteComponent, NSerialComponent)

public:
	// Also installs the basing layer's dead-state host (NDeathHost).
	explicit NDeleteComponent(EEnforcement);
	~NDeleteComponent() override = default;

	// Whether entity has a delete component that is Deleted (its dead state).
	static bool IsEntityDead(NEntity* entity);

	// When deletable and not yet deleted: Permanent = permanent, Deleted = true, renderables hidden,
	// collision off, both basing roles off, riders and own base released (forced), then "OnDeleted"
	// for (owner, null). Else nothing: a temporary deletion never turns permanent.
	void TryDelete(bool permanent);
	// Makes follower a follower of the owner; nothing for a null follower or one whose delete component
	// has no OnLeaderDeleted functions. No duplicate test: a follower added twice is told twice.
	void AddFollower(NEntity* follower);
	// Ends that relation (the first matching entry on each side); the same guard as AddFollower.
	void RemoveFollower(NEntity* follower);
	// Calls every follower's OnLeaderDeleted functions with (follower, owner), once per entry, in list
	// order, skipping followers gone or without functions; then takes the owner off the Followers of
	// every leader it follows. Neither list of this component is cleared. Run by the game's step just
	// before the entity is destroyed.
	void NotifyFollowers();
	// The action row of "delete".
	static void AddActionRows();

	// Events, then "Dead" ("true" ignoring case: deleted for good at once, as TryDelete(true)),
	// then "Deletable" (GetBool), then the follower lists from the "EZNode" child ("NumFollowers" and
	// "Followers[i]", "NumFollowed" and "Followed[i]"; a count of 0 or less keeps the list, a count is
	// bounded by the keys the child holds). The same keys are read from the saved block.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// True: the component still saves once its entity died for good.
	bool PostDeleteRelevant() override;
	// "Delete".
	NHashedString GetSerialDataTag() override;
	// "Dead" = "true" when Deleted and Permanent; then both follower lists, each entry as the GUID of
	// its entity, into the "EZNode" child.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Delete", "Deletion".
	static const NComponentTableRow CreationRow;

	// Called on this entity, as a follower, when one of its leaders is destroyed: (this entity, leader).
	NDelegate<VOID_TYPE, NEntity*, NEntity*> OnLeaderDeleted;
	// The entities that follow this one.
	NUtilVector<NHandle> Followers;
	// The entities this one follows (its leaders).
	NUtilVector<NHandle> Followed;
	bool Deleted = false;
	bool Deletable = true;
	// Meaningful only while Deleted: the deletion is for good.
	bool Permanent = false;

private:
	// One follower list from or into the "EZNode" child: its count under countKey, each entry under
	// entryFormat with its index.
	static void LoadHandleList(const NDefFileNode& node, const char* countKey, const char* entryFormat,
	                           NUtilVector<NHandle>& list);
	static void SaveHandleList(NDefFileNode& block, const char* countKey, const char* entryFormat,
	                           const NUtilVector<NHandle>& list);
};
