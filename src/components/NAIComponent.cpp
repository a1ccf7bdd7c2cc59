#include "components/NAIComponent.h"

#include "components/NFacingComponent.h"
#include "entity/GenericData.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NAIComponent::CreationRow{&NComponentTableRow::Handle<NAIComponent>, {"AI"}};

NAIComponent::NAIComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAIComponent::GetSerialDataTag()
{
	static const NHashedString tag("AI", false);
	return tag;
}

void NAIComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool NAIComponent::FacingPlayer() const
{
	NEntity* player = NLogicHooks::GetPlayerHandle != nullptr
	                      ? NLogicCore::GetEntityFromHandle(NLogicHooks::GetPlayerHandle())
	                      : nullptr;
	NSpatialComponent* mine = Resolve<NSpatialComponent>(Owner);
	NSpatialComponent* theirs = Resolve<NSpatialComponent>(player);
	NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (mine == nullptr || theirs == nullptr || facing == nullptr)
		return false;
	// Facing 1 is left.
	const float facingX = facing->Facing == 1 ? -1.0f : 1.0f;
	return facingX * (theirs->GetPosition().x - mine->GetPosition().x) >= 0.0f;
}

namespace
{
bool Que_FacingPlayer(const NUtilVector<NString>&, NHandle self, NHandle)
{
	const NAIComponent* ai = Resolve<NAIComponent>(self.Get());
	return ai != nullptr && ai->FacingPlayer();
}
} // namespace

void NAIComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("facingplayer", Que_FacingPlayer);
}

void NAIComponent::ChooseBehavior()
{
	CurrentBehavior = NHashedString();
}

void NAIComponent::SetMoveAttempt(NVec3 move, bool jump, float distance)
{
	MoveAttempt = move;
	bJumpAttempt = jump;
	MoveBudget = distance;
}

void NAIComponent::ConsumeMoveBudget(float distance)
{
	if (MoveBudget <= 0.0f)
		return;
	MoveBudget -= distance;
	if (MoveBudget <= 0.0f)
		SetMoveAttempt(NVec3(), false, -1.0f);
}

void NAIComponent::Turn()
{
	NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (facing == nullptr)
		return;
	if (facing->Facing == NFacingComponent::Facing_Left)
		facing->Facing = NFacingComponent::Facing_Right;
	else if (facing->Facing == NFacingComponent::Facing_Right)
		facing->Facing = NFacingComponent::Facing_Left;
	MoveAttempt = facing->GetFacingVector() * MoveAttempt.length();
}

void NAIComponent::Wait(float seconds)
{
	WaitTime = seconds;
}

void NAIComponent::RunBehavior(NHashedString name)
{
	CurrentBehavior = name;
}

void NAIComponent::Kill()
{
	SetMoveAttempt(NVec3(), false, -1.0f);
	WaitTime = 0.0f;
	CurrentBehavior = NHashedString();
	bDead = true;
}

namespace
{
// walk and jump: direction word at 3 ("backward" turns against the facing), plain speed at 4.
bool FacingMove(const NUtilVector<NString>& tokens, NAIComponent* ai, NVec3& move)
{
	if (tokens.Count < 5)
		return false;
	const NFacingComponent* facing = Resolve<NFacingComponent>(ai);
	if (facing == nullptr)
		return false;
	const float sign = (tokens.Data[3] ^ "backward") ? -1.0f : 1.0f;
	move = facing->GetFacingVector() * (tokens.Data[4].GetFloat() * sign);
	return true;
}

// "ai" entity command [arguments]; a command it does not know, or one short of its arguments, does
// nothing.
void Act_AI(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NAIComponent* ai = NLogicCore::ResolveFromToken<NAIComponent>(tokens.Data[1], self, other);
	if (ai == nullptr)
		return;
	const NString& command = tokens.Data[2];
	NVec3 move;
	if (command ^ "choosebehavior")
		ai->ChooseBehavior();
	else if (command ^ "walk")
	{
		if (!FacingMove(tokens, ai, move))
			return;
		const float distance = tokens.Count > 5 ? NLogicCore::GetData(self, other, tokens.Data[5]).GetFloat() : -1.0f;
		ai->SetMoveAttempt(move, false, distance);
	}
	else if (command ^ "jump")
	{
		if (FacingMove(tokens, ai, move))
			ai->SetMoveAttempt(move, true, -1.0f);
	}
	else if (command ^ "stop")
		ai->SetMoveAttempt(NVec3(), false, -1.0f);
	else if (command ^ "turn")
		ai->Turn();
	else if (command ^ "wait")
	{
		if (tokens.Count > 3)
			ai->Wait(NLogicCore::GetData(self, other, tokens.Data[3]).GetFloat());
	}
	else if (command ^ "runbehavior")
	{
		if (tokens.Count > 3)
			ai->RunBehavior(NHashedString(tokens.Data[3].getString(), false));
	}
	else if (command ^ "kill")
		ai->Kill();
	else if (command ^ "sleep")
		ai->bFakingNonSentience = true;
	else if (command ^ "wake")
		ai->bFakingNonSentience = false;
}
} // namespace

void NAIComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("ai", Act_AI);
}
