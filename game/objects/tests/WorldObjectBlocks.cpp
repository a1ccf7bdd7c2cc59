/*
 * Runs one tree of definition blocks through the world object components and a few fixed steps of
 * play, without checking any result. ApplyAndStep puts all the components on a single entity,
 * applies the blocks that match each one, and then takes them through load, save, ticking and
 * queries. The order matters: blocks are applied before PostLoad, and PostLoad comes before the
 * ticks. A spawner, a rider and a striker are added so that code that looks up other entities has
 * something to find. The helpers build nodes and box entities in code, so no definition file is
 * needed.
 */
#include "WorldObjectBlocks.h"

#include <memory>
#include <vector>

#include "components/NDeleteComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "entity/NDataComponent.h"
#include "objects/CrouchComponent.h"
#include "objects/ElevatorCallerComponent.h"
#include "objects/ElevatorComponent.h"
#include "objects/FlyingComponent.h"
#include "objects/HiddenComponent.h"
#include "objects/HomingComponent.h"
#include "objects/PopComponent.h"
#include "objects/RadialComponent.h"
#include "objects/SecretComponent.h"
#include "objects/SineWaveComponent.h"
#include "objects/TouchComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"

namespace worldobjects
{

namespace
{
// The key list may be left out, which gives an empty node that serves as a container for children.
NDefFileNode Child(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys = {})
{
	NDefFileNode node;
	node.Name = NHashedString(name, false);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first, false), key.second);
	return node;
}

// A collision block with one default box of half extents x, y.
NDefFileNode BoxCollision(const char* x, const char* y)
{
	// Built from the inside out, so each node is complete before it is added to its parent. The
	// sizes stay text because definition values are strings.
	NDefFileNode vector = Child("Vector", {{"X", x}, {"Y", y}, {"Z", "1"}});
	NDefFileNode extents = Child("Extents");
	extents.AddChild(vector);
	NDefFileNode primitive = Child("Primitive", {{"Name", "Body"}, {"Type", "Box"}, {"Default", "true"}});
	primitive.AddChild(extents);
	NDefFileNode collision = Child("Collision");
	collision.AddChild(primitive);
	return collision;
}

// An entity at (x, y) with a box of half extents w, h.
std::unique_ptr<NEntity> Box(float x, float y, const char* w, const char* h)
{
	// The caller owns the entity and, through it, the components; raw component pointers taken
	// from it are valid only as long as it lives.
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	const NUtilVector<NString> none;
	NSpatialComponent* spatial = entity->AddComponent<NSpatialComponent>();
	entity->AddComponent<NCollisionComponent>()->ApplyDefinitionData(BoxCollision(w, h), none, false);
	// The position is written straight into the current state, and Init runs last, when both the
	// position and the collision box are in place.
	spatial->Game_Curr.Position = NVec3(x, y, 0.0f);
	spatial->Init();
	return entity;
}

// Applies each child with this tag twice, first as a definition and then as saved data, so both
// reading paths see the same input. Several blocks with one tag are applied in turn, and a tag
// that is absent leaves the component at its defaults.
void ApplyBlocks(const NDefFileNode& root, const char* tag, NSerialComponent& component)
{
	const NUtilVector<NString> strings;
	for (NDefFileNodeIterator it = root.IterBegin(NHashedString(tag, false)); it; it.Advance())
	{
		component.ApplyDefinitionData(it.Get(), strings, false);
		component.ApplyDefinitionData(it.Get(), strings, true);
	}
}
} // namespace

void ApplyAndStep(const NDefFileNode& root)
{
	const NUtilVector<NString> none;
	// Stands in for the entity that spawned the main one; its handle is passed to the wave's
	// second PostLoad further down.
	std::unique_ptr<NEntity> spawner(new NEntity(EEnforcement_None));
	spawner->AddComponent<NRNGComponent>();
	spawner->AddComponent<NSpawnComponent>()->RNG = NHashedString("Waves", false);

	// Half extents 16 by 4 make a flat platform from y 96 to 104, which fits the rider above and
	// the striker below.
	std::unique_ptr<NEntity> entity = Box(100.0f, 100.0f, "16", "4");
	entity->AddComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Right;
	entity->AddComponent<NRenderableComponent>();
	// The role "both" lets this entity carry the rider and also rest on something itself.
	entity->AddComponent<NBasingComponent>()->ApplyDefinitionData(Child("Basing", {{"Role", "both"}}), none, false);
	entity->AddComponent<NTagComponent>()->Tags.push(NHashedString("Lift1", false));
	entity->AddComponent<NRNGComponent>();
	entity->AddComponent<NHealthComponent>();
	entity->AddComponent<NDeleteComponent>()->ApplyDefinitionData(Child("Delete", {{"Deletable", "true"}}), none,
	                                                              false);
	// The component pointers are kept because the same set is used for applying, loading, saving
	// and ticking. The entity owns them and must outlive every use below.
	TouchComponent* touch = entity->AddComponent<TouchComponent>();
	SecretComponent* secret = entity->AddComponent<SecretComponent>();
	HiddenComponent* hidden = entity->AddComponent<HiddenComponent>();
	NDataComponent* data = entity->AddComponent<NDataComponent>();
	PopComponent* pop = entity->AddComponent<PopComponent>();
	ElevatorComponent* elevator = entity->AddComponent<ElevatorComponent>();
	ElevatorCallerComponent* caller = entity->AddComponent<ElevatorCallerComponent>();
	FlyingComponent* flying = entity->AddComponent<FlyingComponent>();
	HomingComponent* homing = entity->AddComponent<HomingComponent>();
	RadialComponent* radial = entity->AddComponent<RadialComponent>();
	SineWaveComponent* wave = entity->AddComponent<SineWaveComponent>();
	ApplyBlocks(root, "Touch", *touch);
	ApplyBlocks(root, "Secret", *secret);
	ApplyBlocks(root, "Hidden", *hidden);
	ApplyBlocks(root, "Data", *data);
	ApplyBlocks(root, "Pop", *pop);
	ApplyBlocks(root, "Elevator", *elevator);
	ApplyBlocks(root, "ElevatorCaller", *caller);
	ApplyBlocks(root, "Flying", *flying);
	ApplyBlocks(root, "Homing", *homing);
	ApplyBlocks(root, "Radial", *radial);
	ApplyBlocks(root, "SineWave", *wave);

	NSerialComponent* serial[] = {touch, secret, hidden, data, pop, elevator, caller, flying, homing, radial, wave};
	const NHandle handle = entity->GetHandle();
	// Loading starts only after every block has been applied, so a component that looks at a
	// neighbour in PostLoad finds it already configured.
	for (NSerialComponent* component : serial)
		component->PostLoad(handle, true);
	// The wave is loaded a second time as a new spawn, with the spawner's handle and the saved
	// flag off, so both ways through its PostLoad are run.
	wave->PostLoad(spawner->GetHandle(), false);
	flying->DoPhaseShiftInit();
	for (NSerialComponent* component : serial)
	{
		// A fresh node and string table for each component keep the saves apart. The output is
		// dropped; only the saving itself is wanted.
		NDefFileNode saved;
		NUtilVector<NString> strings;
		component->CollateSerialData(saved, strings);
	}

	// A rider with an up intent, and a box below that strikes the entity each step.
	std::unique_ptr<NEntity> rider = Box(100.0f, 90.0f, "4", "6");
	rider->AddComponent<CrouchComponent>()->Posture = 2;
	rider->AddComponent<NBasingComponent>()->ApplyDefinitionData(Child("Basing", {{"Role", "child"}}), none, false);
	// The rider's centre is at y 90 with a half height of 6, so its feet are at 96, exactly on the
	// platform's top edge.
	rider->GetComponent<NBasingComponent>()->TryBaseOn(handle);
	std::unique_ptr<NEntity> striker = Box(100.0f, 130.0f, "2", "2");
	// Set after the load and save passes, so from here on the homing component has a live target
	// that is also the striker.
	homing->TargetHandle = striker->GetHandle();

	NTickableBase* ticking[] = {touch, elevator, caller, flying, homing, radial, wave};
	const float dt = 1.0f / 60.0f;
	NSpatialComponent* strikerSpatial = striker->GetComponent<NSpatialComponent>();
	NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
	for (int step = 0; step < 3; ++step)
	{
		// Each sweep starts again from y 130 and crosses the platform's starting span of 96 to
		// 104. It runs before the ticks, so a contact it makes is waiting when the touch component
		// commits in the same step.
		strikerSpatial->DoSweptMove(NVec3(100.0f, 130.0f, 0.0f), NVec3(100.0f, 80.0f, 0.0f));
		// All components calculate before the first one commits, so no calculation sees a
		// neighbour's half-finished step.
		for (NTickableBase* tickable : ticking)
			tickable->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
		for (NTickableBase* tickable : ticking)
			tickable->Tick_CommitUpdate(dt, ETickGroup_GameFixed);
		// Position and velocity are read after the commits, so the move uses what the components
		// have just set. A velocity of 60 along an axis moves the entity by 1 per step.
		const NVec3 from = spatial->Game_Curr.Position;
		spatial->DoSweptMove(from, from + spatial->Game_Curr.Velocity * dt);
	}
	// The queries run after the steps, so they see the state left by ticking. Their answers are
	// discarded, and direction only gives them a place to write.
	float direction = 0.0f;
	(void)elevator->NeedsWalkSuggestion(rider.get(), direction);
	(void)caller->NeedsWalkSuggestion(rider.get(), direction);
	(void)caller->GetElevator();
	(void)pop->IsVisible();
	hidden->UpdateVisibility();
}

} // namespace worldobjects
