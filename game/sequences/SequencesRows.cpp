// The sequences' rows: the intro card, the teleport through the door transition and the boss intro.
#include "sequences/SequencesRows.h"

#include "base/GameHost.h"
#include "objects/TeleportComponent.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/BossIntro.h"
#include "sequences/DoorTransition.h"
#include "sequences/IntroCard.h"
#include "ui/NSubroutineMgr.h"
#include "world/ScriptArgs.h"

namespace
{
const NHashedString& DoorTransitionName()
{
	static const NHashedString name("Door Transition", false);
	return name;
}

// The verbs and questions, on the argument rules every one shares.
class SequencesVerbs : public ScriptArgs
{
public:
	static void Act_Teleport(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_BossIntro(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

// In the order the names are tried.
const NEntityTableRow* const Entities[] = {
    &IntroCard::CreationRow,
};

const ScriptVerbRow Verbs[] = {
    {"teleport", &SequencesVerbs::Act_Teleport},
    {"bossintro", &SequencesVerbs::Act_BossIntro},
    {"playbossintro", &SequencesVerbs::Act_BossIntro},
};

} // namespace

void SequencesVerbs::Act_Teleport(const NUtilVector<NString>& tokens, NHandle self, NHandle)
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

void SequencesVerbs::Act_BossIntro(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	const float offset = HasArg(tokens, 1) ? tokens.Data[1].GetFloat() : 0.0f;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->FinishSubroutine(NHashedString(BossIntro::Name, false));
	// Queued under its own name and priority: a second line before the manager's next update is
	// refused there, the name being taken by then.
	subroutines->DeferSubroutine(new BossIntro(self, offset), gNullStr, -1);
}

const AreaRows& SequencesRows()
{
	static const AreaRows rows{Entities, {}, Verbs, {}};
	return rows;
}
