/*
 * Runs an entity's scripted behaviours in the fixed step and turns them into a wished move and
 * jump. "BehaviorSet" blocks of the definition add up in TopLevelSetNode, and ActiveSet is parsed
 * from it. TickBehaviors then either draws a behaviour by weight or advances the running one,
 * whose steps go through HandleFunctionTag and may change the wait, the wishes or the set itself.
 * Tick_CommitUpdate later charges the distance really travelled against the wish. Since a step can
 * call back into this component through the "ai" action, a set switch is only noted at first, and
 * SetGeneration tells the step loop when ActiveSet was parsed anew.
 */
#include "components/NAIComponent.h"

#include <limits>

#include "components/NAnimComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NFacingComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "components/NRNGComponent.h"
#include "entity/GenericData.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NLogicHost.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"

const NComponentTableRow NAIComponent::CreationRow{&NComponentTableRow::Handle<NAIComponent>, {"AI"}};

// Leaves no behaviour running. With the index and the wait both at -1, the next TickBehaviors
// makes a choice unless the caller makes one or restores a position first.
void NAIBehaviorSet::Parse(const NDefFileNode& block)
{
	Behaviors.clear();
	MyBehaviorIndex = -1;
	MyBehaviorTagIndex = -1;
	WaitTime = -1.0f;
	static const NHashedString behaviorTag("Behavior");
	static const NHashedString weightKey("Weight");
	for (uint32_t i = 0; i < block.Children.Count; ++i)
	{
		const NDefFileNode& child = block.Children.Data[i];
		// Other children are skipped, so an index into Behaviors need not match the child's index
		// in the block.
		if (child.Name != behaviorTag)
			continue;
		NAIBehavior behavior;
		behavior.Weight = child.GetKeyValue(weightKey).GetFloat();
		behavior.CumulativeWeight = -1.0f;
		behavior.Block = child;
		Behaviors.push(behavior);
	}
}

NAIComponent::NAIComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	TickPriority = -50;
}

bool NAIComponent::HandleFunctionTag(const NDefFileNode& node, NHandle self, NHandle other)
{
	static const NHashedString waitTag("Wait");
	static const NHashedString setTag("BehaviorSet");
	if (node.Name == waitTag)
	{
		GenericData value;
		// Resolved when the step runs, so a variable gives its value of that moment. The lookup
		// gets an empty handle instead of other.
		NLogicCore::GetDataFromLiteralOrVariable(self, NHandle(), node.GetKeyValue(NHashedString("Time")), value);
		// Charged by AdvanceBehavior before the next step. A negative time parks the running
		// behaviour: the step loop breaks at once on each tick until something sets the wait or
		// chooses again.
		ActiveSet.WaitTime = value.GetFloat();
		return true;
	}
	if (node.Name == setTag)
	{
		// Only noted here, because the step loop may still be working in the set to be replaced;
		// AdvanceBehavior takes it up after its loop. A second request before then overwrites the
		// first.
		NewSetNode = node;
		bNewSetIncoming = true;
		return true;
	}
	return NDefinedComponent::HandleFunctionTag(node, self, other);
}

void NAIComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	static const NHashedString rngKey("RNG");
	if (node.KeyValues.exists(rngKey))
		MyRNGName = NHashedString(node.GetKeyValue(rngKey).getString(), false);
	// Has to come before the ActiveSet keys are loaded: each append parses ActiveSet again, which
	// puts both indices and the wait back to -1 and would wipe a restored position.
	for (NDefFileNodeIterator it = node.IterBegin(NHashedString("BehaviorSet")); it; it.Advance())
		AppendTopLevelSet(it.Get());

	(void)DoEZLoad(node, NHashedString("ActiveSet.MyBehaviorIndex"), ActiveSet.MyBehaviorIndex);
	(void)DoEZLoad(node, NHashedString("ActiveSet.MyBehaviorTagIndex"), ActiveSet.MyBehaviorTagIndex);
	(void)DoEZLoad(node, NHashedString("ActiveSet.WaitTime"), ActiveSet.WaitTime);
	(void)DoEZLoad(node, NHashedString("MoveAttempt"), MoveAttempt);
	(void)DoEZLoad(node, NHashedString("bJumpAttempt"), bJumpAttempt);
	(void)DoEZLoad(node, NHashedString("MoveAttemptDist"), MoveAttemptDist);

	// The definition's spellings are read before the saved "b…" keys further down, so a saved
	// value has the last word. SuppressUntilVisible has no saved counterpart and comes from the
	// definition alone.
	static const NHashedString ignoreKey("IgnoreHintWalls");
	static const NHashedString ignoreAllKey("IgnoreAllHintWalls");
	static const NHashedString suppressKey("SuppressUntilVisible");
	if (node.KeyValues.exists(ignoreKey))
		bIgnoreHintWalls = node.GetKeyValue(ignoreKey).GetBool();
	if (node.KeyValues.exists(ignoreAllKey))
		bIgnoreAllHintWalls = node.GetKeyValue(ignoreAllKey).GetBool();
	if (node.KeyValues.exists(suppressKey))
		bSuppressUntilVisible = node.GetKeyValue(suppressKey).GetBool();

	(void)DoEZLoad(node, NHashedString("bNewSetIncoming"), bNewSetIncoming);
	// CollateSerialData wraps the pending set in a "NewSetNode" block, so the set itself is that
	// block's first child.
	const NDefFileNode& pending = node.GetChildByName(NHashedString("NewSetNode"));
	if (!pending.IsDummy && pending.Children.Count > 0)
		NewSetNode = NDefFileNode(pending.Children.Data[0]);

	(void)DoEZLoad(node, NHashedString("bDirtySet"), bDirtySet);
	(void)DoEZLoad(node, NHashedString("bNeedsReset"), bNeedsReset);
	(void)DoEZLoad(node, NHashedString("bIgnoreHintWalls"), bIgnoreHintWalls);
	(void)DoEZLoad(node, NHashedString("bIgnoreAllHintWalls"), bIgnoreAllHintWalls);
	(void)DoEZLoad(node, NHashedString("MyRNGName"), MyRNGName);
	(void)DoEZLoad(node, NHashedString("bDead"), bDead);
	(void)DoEZLoad(node, NHashedString("bHasBeenVisible"), bHasBeenVisible);
	(void)DoEZLoad(node, NHashedString("bFakingNonSentience"), bFakingNonSentience);
}

void NAIComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(Owner);
	if (physics == nullptr)
		return;
	// Clearing before the push keeps a repeated load from listing the handler twice, and also
	// drops listeners others had added. The handlers are static and look the component up from the
	// entity on each call.
	physics->dOnUnground.Functions.clear();
	physics->dOnUnground.Functions.push(&NAIComponent::OnUnground);
	physics->dOnHitWall.Functions.clear();
	physics->dOnHitWall.Functions.push(&NAIComponent::OnHitWall);
}

NHashedString NAIComponent::GetSerialDataTag()
{
	static const NHashedString tag("AI", false);
	return tag;
}

void NAIComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, NHashedString("ActiveSet.MyBehaviorIndex"), static_cast<int>(ActiveSet.MyBehaviorIndex));
	DoEZSave(block, NHashedString("ActiveSet.MyBehaviorTagIndex"), static_cast<int>(ActiveSet.MyBehaviorTagIndex));
	DoEZSave(block, NHashedString("ActiveSet.WaitTime"), ActiveSet.WaitTime);
	DoEZSave(block, NHashedString("MoveAttempt"), MoveAttempt);
	DoEZSave(block, NHashedString("bJumpAttempt"), bJumpAttempt);
	DoEZSave(block, NHashedString("MoveAttemptDist"), MoveAttemptDist);
	DoEZSave(block, NHashedString("bNewSetIncoming"), bNewSetIncoming);
	DoEZSave(block, NHashedString("bDirtySet"), bDirtySet);
	DoEZSave(block, NHashedString("bNeedsReset"), bNeedsReset);
	DoEZSave(block, NHashedString("bIgnoreHintWalls"), bIgnoreHintWalls);
	DoEZSave(block, NHashedString("bIgnoreAllHintWalls"), bIgnoreAllHintWalls);
	DoEZSave(block, NHashedString("MyRNGName"), MyRNGName);
	DoEZSave(block, NHashedString("bDead"), bDead);
	DoEZSave(block, NHashedString("bHasBeenVisible"), bHasBeenVisible);
	DoEZSave(block, NHashedString("bFakingNonSentience"), bFakingNonSentience);
	// Written even when no switch is pending; bNewSetIncoming, saved above, tells whether it
	// counts.
	block.GetChildForOutput(NHashedString("NewSetNode")).AddChild(NewSetNode);
}

void NAIComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	TickBehaviors(dt);
}

void NAIComponent::Tick_CommitUpdate(float, unsigned char mask)
{
	// The negated comparison makes a NaN distance count as no limit too, like zero and below.
	if ((mask & ETickGroup_GameFixed) == 0 || !(MoveAttemptDist > 0.0f))
		return;
	const NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (spatial == nullptr)
		return;
	NVec3 d = spatial->Game_Curr.Position - spatial->Game_Prev.Position;
	const NVec3 m = MoveAttempt;
	const float mm = m.dot(m);
	// Only the travel along the wish counts: a push sideways or a fall spends nothing.
	if (mm > 0.0f)
		d = m * (d.dot(m) / mm);
	// Example: a wish of (2, 0) and a displacement of (0.5, -3) give a dot product of 1 over a
	// squared length of 4, so d becomes (0.5, 0) and 0.5 is spent. The length has no sign, so
	// travel against the wish is charged as well. With a zero wish the whole displacement is
	// charged.
	MoveAttemptDist -= d.length();
	// Running out ends the jump wish along with the move, and the -1 keeps later ticks from coming
	// here again.
	if (MoveAttemptDist <= 0.0f)
		SetMoveAttempt(NVec3(), false, -1.0f);
}

void NAIComponent::SetMoveAttempt(NVec3 move, bool jump, float dist)
{
	MoveAttempt = move;
	bJumpAttempt = jump;
	MoveAttemptDist = dist;
}

void NAIComponent::Wait(float seconds)
{
	ActiveSet.WaitTime = seconds;
}

void NAIComponent::Turn()
{
	NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (facing == nullptr)
		return;
	// Any other facing value is left as it is, though the wish is still realigned below.
	if (facing->Facing == NFacingComponent::Facing_Left)
		facing->Facing = NFacingComponent::Facing_Right;
	else if (facing->Facing == NFacingComponent::Facing_Right)
		facing->Facing = NFacingComponent::Facing_Left;
	// Only the length of the old wish survives, so an entity that walked backward walks forward
	// after the turn. The distance budget is not touched.
	MoveAttempt = facing->GetFacingVector() * MoveAttempt.length();
}

bool NAIComponent::FacingPlayer() const
{
	NFacingComponent* facing = Resolve<NFacingComponent>(Owner);
	if (facing == nullptr)
		return false;
	NEntity* player = NLogicCore::GetEntityFromHandle(NLogicHost::CallGetPlayerHandle());
	NSpatialComponent* mine = Resolve<NSpatialComponent>(Owner);
	NSpatialComponent* theirs = Resolve<NSpatialComponent>(player);
	if (mine == nullptr || theirs == nullptr)
		return false;
	// A dot product of 0 passes, so a player at the very same position counts as faced.
	return (theirs->GetPosition() - mine->GetPosition()).dot(facing->GetFacingVector()) >= 0.0f;
}

void NAIComponent::RefreshCumulativeWeights()
{
	NUtilVector<NAIBehavior>& behaviors = ActiveSet.Behaviors;
	// Example: weights 1, 1 and 2 total 4 and give 0.25, 0.5 and 1. Both sums add the same values
	// in the same order, so the last quotient is exactly 1 and a draw of 1 still finds an entry.
	long double total = 0.0L;
	for (uint32_t i = 0; i < behaviors.Count; ++i)
		total += static_cast<long double>(behaviors.Data[i].Weight);
	// All weights 0 (or summing to 0): every quotient is not a number, so nothing is chosen.
	long double running = 0.0L;
	for (uint32_t i = 0; i < behaviors.Count; ++i)
	{
		running += static_cast<long double>(behaviors.Data[i].Weight);
		behaviors.Data[i].CumulativeWeight =
		    total != 0.0L ? static_cast<float>(running / total) : std::numeric_limits<float>::quiet_NaN();
	}
}

void NAIComponent::ChooseBehavior()
{
	NAIBehaviorSet& set = ActiveSet;
	bool bRevert = true;
	// Decides whether the present set may stay. It stays when nothing is running or when the
	// running behaviour has steps left; a finished behaviour or an index past the end raises
	// bNeedsReset instead.
	if (!bNeedsReset)
	{
		const int32_t count = static_cast<int32_t>(set.Behaviors.Count);
		if (set.MyBehaviorIndex < 0)
			bRevert = false;
		else if (set.MyBehaviorIndex < count &&
		         set.MyBehaviorTagIndex <
		             static_cast<int32_t>(set.Behaviors.Data[set.MyBehaviorIndex].Block.Children.Count))
			bRevert = false;
		else
			bNeedsReset = true;
	}
	// bDirtySet means ActiveSet was parsed from something other than TopLevelSetNode. Without it
	// there is nothing to go back to, and bNeedsReset stays as it is.
	if (bRevert && bDirtySet)
	{
		bNeedsReset = false;
		bDirtySet = false;
		ParseActiveSet(TopLevelSetNode);
	}
	RefreshCumulativeWeights();
	NRNGComponent* random = GetRNGComponent();
	// Without a generator the draw is 0, which picks the first behaviour even if its weight is 0.
	const float r = random != nullptr ? random->GetFloat_1Inc(MyRNGName) : 0.0f;
	int32_t choice = -1;
	for (uint32_t i = 0; i < ActiveSet.Behaviors.Count; ++i)
	{
		// The first sum that reaches the draw wins: with 0.25, 0.5 and 1, a draw of 0.25 picks
		// index 0 and 0.3 picks index 1. A NaN sum fails the comparison, which leaves the choice
		// at -1.
		if (ActiveSet.Behaviors.Data[i].CumulativeWeight >= r)
		{
			choice = static_cast<int32_t>(i);
			break;
		}
	}
	ActiveSet.MyBehaviorIndex = choice;
	ActiveSet.MyBehaviorTagIndex = 0;
	ActiveSet.WaitTime = 0.0f;
}

void NAIComponent::RunBehavior(NHashedString name)
{
	// Unlike ChooseBehavior, this doesn't test whether the running behaviour is finished; it
	// reverts only if both flags are already set, so the name is then looked up in the top-level
	// set.
	if (bNeedsReset && bDirtySet)
	{
		bNeedsReset = false;
		bDirtySet = false;
		ParseActiveSet(TopLevelSetNode);
	}
	if (ActiveSet.Behaviors.Count > 0)
	{
		RefreshCumulativeWeights();
		static const NHashedString nameKey("Name");
		for (uint32_t i = 0; i < ActiveSet.Behaviors.Count; ++i)
		{
			const NDefFileNode& block = ActiveSet.Behaviors.Data[i].Block;
			// Names are compared by hash, and the first of several behaviours with the same name
			// is taken. Weights play no part here.
			if (block.KeyValues.exists(nameKey) && NHashedString(block.GetKeyValue(nameKey).getString(), false) == name)
			{
				ActiveSet.MyBehaviorIndex = static_cast<int32_t>(i);
				ActiveSet.MyBehaviorTagIndex = 0;
				ActiveSet.WaitTime = 0.0f;
				return;
			}
		}
	}
	// An index of -1 makes ChooseBehavior see nothing running, so the interrupted behaviour is not
	// mistaken for a finished one.
	ActiveSet.MyBehaviorIndex = -1;
	ActiveSet.MyBehaviorTagIndex = 0;
	ActiveSet.WaitTime = 0.0f;
	ChooseBehavior();
}

// May be called from a step of the running behaviour. ActiveSet is therefore left alone: bDead
// ends the step loop, and clearing bNewSetIncoming stops the switch that would follow it. bDead is
// saved, so the AI stays dead after a load even though the definition fills the top-level set
// again.
void NAIComponent::Kill()
{
	SetMoveAttempt(NVec3(), false, -1.0f);
	TopLevelSetNode.KeyValues.clear();
	TopLevelSetNode.Children.clear();
	bNewSetIncoming = false;
	NewSetNode.KeyValues.clear();
	NewSetNode.Children.clear();
	bDirtySet = false;
	bNeedsReset = false;
	bDead = true;
}

bool NAIComponent::SuppressAI()
{
	if (bDead)
		return true;
	if (NHealthComponent* health = Resolve<NHealthComponent>(Owner))
	{
		NHealthComponent* taker = health->ResolveHealth(nullptr);
		if (taker != nullptr && taker->SuppressMotion())
			return true;
	}
	// Being seen once is enough; the screen test is not repeated after that, even if the entity
	// leaves the view.
	if (!bSuppressUntilVisible || bHasBeenVisible)
		return false;
	NCamera* camera = NComponentGameHost::CallGetDefaultCameraForComponents();
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (camera == nullptr || spatial == nullptr)
		return true;
	float minY = 0.0f;
	float maxY = 0.0f;
	float minX = 0.0f;
	float maxX = 0.0f;
	// The call takes the y bounds before the x bounds.
	camera->GetOrthoBounds(minY, maxY, minX, maxX);
	const auto offScreen = [&](float boxMinX, float boxMaxX, float boxMinY, float boxMaxY)
	{ return minX > boxMaxX || boxMinX > maxX || minY > boxMaxY || boxMinY > maxY; };
	const NVec3 position = spatial->GetPosition();
	// Stays false without an active primitive, as bPictureOff does without an animation. Both must
	// be true to suppress, so an entity lacking either one counts as seen at once.
	bool bBoxOff = false;
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	if (NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr)
	{
		const NAABB box = primitive->GetStandardTraversalAABB(position, position, 3);
		bBoxOff = offScreen(box.Min.x, box.Max.x, box.Min.y, box.Max.y);
	}
	bool bPictureOff = false;
	if (NAnimComponent* anim = Resolve<NAnimComponent>(Owner))
	{
		const NMat4 world = anim->GetWorldMatrix();
		const NVec3 centre = position + world.GetTranslation();
		const NVec3 scale = world.GetScale();
		// The world scale is taken as the picture's full size: a centre at 10 and a scale of 4
		// span 8 to 12. Touching the edge of the view is not off screen, since the tests are
		// strict.
		const float halfX = 0.5f * scale.x;
		const float halfY = 0.5f * scale.y;
		bPictureOff = offScreen(centre.x - halfX, centre.x + halfX, centre.y - halfY, centre.y + halfY);
	}
	if (bBoxOff && bPictureOff)
		return true;
	bHasBeenVisible = true;
	return false;
}

void NAIComponent::AdvanceBehavior(int32_t behaviorIndex, float dt)
{
	float remaining = dt;
	// A step may parse ActiveSet again ("runbehavior", or a choice that reverts a switched set): the
	// behaviour it came from is gone then, so the loop ends after that step.
	const uint32_t generation = SetGeneration;
	bool bStop = false;
	while (!bDead && !bStop)
	{
		NAIBehaviorSet& set = ActiveSet;
		if (remaining <= 0.0f || set.WaitTime < 0.0f)
			break;
		// Example with a wait of 0.625 and dt 0.25: two ticks leave 0.375 and then 0.125. The
		// third pays 0.125 and runs a step; if that step leaves the wait alone, the other 0.125
		// pays for one more and the loop ends. With a wait of 0, steps follow one another within
		// the same tick.
		if (set.WaitTime > remaining)
		{
			set.WaitTime -= remaining;
			break;
		}
		// The elapsed wait keeps its value and is charged again before every further step.
		remaining -= set.WaitTime;
		if (behaviorIndex < 0 || behaviorIndex >= static_cast<int32_t>(set.Behaviors.Count))
			break;
		const NDefFileNode& block = set.Behaviors.Data[behaviorIndex].Block;
		// The behaviour has run out of steps. The next one is chosen now but starts on a later
		// tick, and the rest of dt is dropped.
		if (set.MyBehaviorTagIndex < 0 || set.MyBehaviorTagIndex >= static_cast<int32_t>(block.Children.Count))
		{
			bNeedsReset = true;
			ChooseBehavior();
			bStop = true;
			continue;
		}
		// A copy: the step may replace the set that holds it.
		const NDefFileNode step = block.Children.Data[set.MyBehaviorTagIndex];
		HandleFunctionTag(step, ::GetHandle(Owner), NHandle());
		ActiveSet.MyBehaviorTagIndex += 1;
		if (bNewSetIncoming || SetGeneration != generation)
			bStop = true;
	}
	// Stands outside the loop, so a set requested between ticks is picked up as well, even when
	// the wait let no step run.
	if (bNewSetIncoming)
	{
		bNewSetIncoming = false;
		bDirtySet = true;
		// The copy lets NewSetNode be emptied before the choice, so a taken-up set isn't saved
		// again as pending.
		const NDefFileNode incoming = NewSetNode;
		ParseActiveSet(incoming);
		NewSetNode = NDefFileNode();
		ChooseBehavior();
	}
}

// With no behaviour running, the wait is first run down below 0 and a choice follows on a later
// tick. A choice that found nothing leaves index -1 and wait 0, so the draw is repeated on every
// second tick.
void NAIComponent::TickBehaviors(float dt)
{
	if (SuppressAI())
		return;
	const int32_t index = ActiveSet.MyBehaviorIndex;
	if (index >= 0 && index < static_cast<int32_t>(ActiveSet.Behaviors.Count))
		AdvanceBehavior(index, dt);
	else if (ActiveSet.WaitTime < 0.0f)
		ChooseBehavior();
	else
		ActiveSet.WaitTime -= dt;
}

NRNGComponent* NAIComponent::GetRNGComponent() const
{
	if (NRNGComponent* own = Resolve<NRNGComponent>(Owner))
		return own;
	const NHandlerComponent* handler = Resolve<NHandlerComponent>(Owner);
	if (handler == nullptr)
		return nullptr;
	return Resolve<NRNGComponent>(handler->GetHandler().Get());
}

// ActiveSet has to be parsed through here: calling Parse directly would leave SetGeneration
// unchanged, and a running step loop would go on with an index into behaviours that no longer
// exist.
void NAIComponent::ParseActiveSet(const NDefFileNode& block)
{
	ActiveSet.Parse(block);
	++SetGeneration;
}

void NAIComponent::AppendTopLevelSet(const NDefFileNode& block)
{
	if (block.IsDummy || block.Children.Count == 0)
		return;
	// The first block is copied whole, and later ones add only their children. Two blocks of 2 and
	// 3 behaviours thus form one set of 5 whose weights compete together.
	if (TopLevelSetNode.IsDummy)
		TopLevelSetNode = block;
	else
	{
		for (uint32_t i = 0; i < block.Children.Count; ++i)
			TopLevelSetNode.AddChild(block.Children.Data[i]);
	}
	ParseActiveSet(TopLevelSetNode);
}

void NAIComponent::OnHitWall(NEntity* entity, const NCollisionResult& result)
{
	if (NAIComponent* ai = Resolve<NAIComponent>(entity))
		ai->RunEvent(NHashedString("OnHitWall"), ::GetHandle(entity), result.HitPrimitive);
}

void NAIComponent::OnUnground(NEntity* entity)
{
	// Without this the jump wish would last until the next SetMoveAttempt and still be set on
	// landing.
	if (NAIComponent* ai = Resolve<NAIComponent>(entity))
		ai->bJumpAttempt = false;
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
	// Any word other than "backward" means forward. A speed of 2 with "backward" gives the facing
	// vector times -2, and the facing itself doesn't change.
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
		// The distance is optional and may be a variable, unlike the speed; -1 lets the walk go on
		// until another wish replaces it.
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
