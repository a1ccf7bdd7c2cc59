// The world and progression actions: teleports, the boss intro, group values, fake deletion, loot
// drops, the event lock and the player's physics set-up.
#include "tables/TavrinActionCallbacks.h"

#include "combat/LootComponent.h"
#include "entity/NLogicCore.h"
#include "objects/GroupComponent.h"
#include "objects/TeleportComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "player/PlayerBase.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/BossIntro.h"
#include "sequences/DoorTransition.h"
#include "ui/NSubroutineMgr.h"
#include "world/EventLockComponent.h"
#include "base/GameHost.h"
#include "world/WorldComponent.h"

namespace
{
const NHashedString& DoorTransitionName()
{
	static const NHashedString name("Door Transition", false);
	return name;
}
} // namespace

void TavrinActionCallbacks::Act_Teleport(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	TeleportComponent* teleport = ResolveHandle<TeleportComponent>(self);
	if (teleport == nullptr)
		return;
	// Argument 1 is not read; argument 2 names the destination ("NULL" in any case is the null name).
	const NHashedString destination = HashedArg(tokens, 2);
	// Read before the dynamic entities go: the teleporter may be one of them.
	const NHashedString map = teleport->GetTargetMap(destination);
	const NPoint room = teleport->GetTargetRoom(destination);
	const NHashedString entry = teleport->GetTargetEntity(destination);
	teleport = nullptr;

	GameHost* game = GameHost::Installed();
	if (game != nullptr)
	{
		// Every dynamic entity goes now. The components of one whose logic runs this line are parked
		// by the entity factory and deleted when the outermost logic call returns.
		game->ClearDynamicEntities();
		if (NRenderableComponent* renderables = Resolve<NRenderableComponent>(game->GetPlayer()))
			renderables->SetVisibility(false);
	}
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->FinishSubroutine(DoorTransitionName());
	subroutines->RunSubroutine(new DoorTransition(map, room, entry), DoorTransitionName(), 0);
}

void TavrinActionCallbacks::Act_BossIntro(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	const float offset = HasArg(tokens, 1) ? tokens.Data[1].GetFloat() : 0.0f;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->FinishSubroutine(NHashedString(BossIntro::Name, false));
	// Queued under its own name and priority: a second line before the manager's next update is
	// refused there, the name being taken by then.
	subroutines->DeferSubroutine(new BossIntro(self, offset), gNullStr, -1);
}

void TavrinActionCallbacks::Act_GroupSet(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	GroupComponent* group = ResolveHandle<GroupComponent>(self);
	if (group == nullptr || !HasArg(tokens, 1))
		return;
	group->SetData(HashedArg(tokens, 1));
}

void TavrinActionCallbacks::Act_GroupGet(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	GroupComponent* group = ResolveHandle<GroupComponent>(self);
	if (group == nullptr || !HasArg(tokens, 1))
		return;
	group->GetData(HashedArg(tokens, 1));
}

void TavrinActionCallbacks::Act_FakeDelete(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 1))
		return;
	const NString& token = tokens.Data[1];
	if (NRenderableComponent* renderables = NLogicCore::ResolveFromToken<NRenderableComponent>(token, self, other))
		renderables->SetVisibility(false);
	if (NCollisionComponent* collision = NLogicCore::ResolveFromToken<NCollisionComponent>(token, self, other))
		collision->SetCollision(false);
	if (NBasingComponent* basing = NLogicCore::ResolveFromToken<NBasingComponent>(token, self, other))
	{
		basing->bCanBeParent = false;
		basing->bCanBeChild = false;
		basing->TryUnbaseChildren(true);
		basing->TryUnbase(true);
	}
}

void TavrinActionCallbacks::Act_DropLoot(const NUtilVector<NString>&, NHandle self, NHandle)
{
	if (LootComponent* loot = ResolveHandle<LootComponent>(self))
		loot->DropLoot(nullptr, nullptr);
}

void TavrinActionCallbacks::Act_EventLock(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	EventLockComponent* lock = game != nullptr ? Resolve<EventLockComponent>(game->GetWorldComponent()) : nullptr;
	if (lock == nullptr || !HasArg(tokens, 1))
		return;
	lock->SetLocked(tokens.Data[1].GetBool());
}

void TavrinActionCallbacks::Act_HackRepropForPowerup(const NUtilVector<NString>&, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	if (PlayerBase* player = game != nullptr ? Cast<PlayerBase>(game->GetPlayer()) : nullptr)
		player->SetUpPhysComp();
}

void TavrinActionCallbacks::Act_OneUp(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_CycleSuccession(const NUtilVector<NString>&, NHandle, NHandle) {}
