// The effect and event actions: script sounds on the multi-synth voice, the camera shake, effect
// entities, the boss present three times at once, contact damage, the new-game-plus level and the
// session's events.
#include "tables/TavrinActionCallbacks.h"

#include <cstdlib>

#include "app/NBaseGame.h"
#include "combat/ContactComponent.h"
#include "components/NCameraComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NRNGComponent.h"
#include "entity/NScriptComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "objects/NewGamePlusComponent.h"
#include "objects/SuccessionComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"

namespace
{
using T = TavrinActionCallbacks;

// The usage of the scripts' sounds on the multi-synth voice.
constexpr int32_t SoundUsage = 2;

// Whether the self moves slower than an impact needs: an entity with a spatial component below 128
// units per second in x and y.
bool TooSlowForImpact(NHandle self)
{
	NSpatialComponent* spatial = T::ResolveHandle<NSpatialComponent>(self);
	if (spatial == nullptr)
		return false;
	const NVec3& v = spatial->Game_Curr.Velocity;
	return v.x * v.x + v.y * v.y < 128.0f * 128.0f;
}

// The file the game's sources hold for name, or the empty text.
NString ResolveSource(const NString& name)
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->ResolveSource(name) : NString();
}

// Places the entity at the point, at rest.
void PlaceAtRest(NSpatialComponent& spatial, const NVec3& at)
{
	spatial.Game_Curr.Position = at;
	spatial.Game_Curr.Velocity = NVec3();
	spatial.Game_Curr.Acceleration = NVec3();
	spatial.Init();
}

GenericData HandleValue(NHandle handle)
{
	GenericData data;
	data.Type = GenDataType_Handle;
	data.Data.Handle = handle;
	return data;
}
} // namespace

void TavrinActionCallbacks::Act_PlaySound(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	if (!HasArg(tokens, 1))
		return;
	NHashedString name = gNullStr;
	if (ArgIs(tokens, 3, "unique") || ArgIs(tokens, 3, "impact"))
	{
		name = HashedArg(tokens, 1);
		if (ArgIs(tokens, 3, "impact") && TooSlowForImpact(self))
			return;
	}
	const NString file = ResolveSource(tokens.Data[1] + ".nm2");
	GameHost* game = GameHost::Installed();
	if (file.IsEmpty() || game == nullptr)
		return;
	game->PlayTune(file, name, SoundUsage);
}

void TavrinActionCallbacks::Act_Shake(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	if (!HasArg(tokens, 2) || ResolveHandle<NCameraComponent>(self) == nullptr)
		return;
	if (ArgIs(tokens, 3, "impact") && TooSlowForImpact(self))
		return;
	NCameraShake& shake = NCameraComponent::Shake;
	shake.Intensity = tokens.Data[1].GetFloat();
	shake.FadeRate = tokens.Data[2].GetFloat();
	const bool weighted = tokens.Count >= 6;
	shake.XScale = weighted ? tokens.Data[4].GetFloat() : 1.0f;
	shake.YScale = weighted ? tokens.Data[5].GetFloat() : 1.0f;
	shake.ZFactor = 0.0f;
	shake.Period = 1.0f / 24.0f;
}

void TavrinActionCallbacks::Act_PlayFX(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (!HasArg(tokens, 1) || game == nullptr)
		return;
	const NString definition = ResolveSource(tokens.Data[1] + ".ndd");
	// An effect whose definition is not found is not built.
	if (definition.IsEmpty())
		return;
	const bool random = ArgIs(tokens, 2, "random");
	const float spread = HasArg(tokens, 3) ? tokens.Data[3].GetFloat() : 0.0f;
	NEntity* effect = NEntityFactory::BuildEntity<NEntity>(NHashedString(definition.getString(), false), NHandle(),
	                                                       NGUIDComponent::NoGUID);
	if (effect == nullptr)
		return;
	game->DynamicEntities.push(effect);

	NSpatialComponent* own = ResolveHandle<NSpatialComponent>(self);
	NSpatialComponent* spatial = effect->GetComponent<NSpatialComponent>();
	if (own == nullptr || spatial == nullptr)
		return;
	NVec3 at = spatial->Game_Curr.Position;
	at.x = own->Game_Curr.Position.x;
	at.y = own->Game_Curr.Position.y;
	NCollisionComponent* collision = ResolveHandle<NCollisionComponent>(self);
	NCollisionBox* box =
	    random && collision != nullptr ? Cast<NCollisionBox>(collision->GetActivePrimitive()) : nullptr;
	if (box != nullptr)
	{
		const NVec3 offset = box->GetStandardOffset();
		at.x += offset.x;
		at.y += offset.y;
		// A uniform point of the box grown by the spread; x draws first, then y.
		const float rx = static_cast<float>(std::rand()) / 2147483648.0f;
		at.x += (2.0f * rx - 1.0f) * (spread + box->HalfExtents.x);
		const float ry = static_cast<float>(std::rand()) / 2147483648.0f;
		at.y += (2.0f * ry - 1.0f) * (spread + box->HalfExtents.y);
	}
	spatial->Game_Curr.Position = at;
	spatial->Init();
}

void TavrinActionCallbacks::Act_OrbisHack(const NUtilVector<NString>&, NHandle self, NHandle other)
{
	NEntity* boss = NLogicCore::GetEntityFromHandle(self);
	NSpawnComponent* spawner = Resolve<NSpawnComponent>(boss);
	NRNGComponent* random = Resolve<NRNGComponent>(boss);
	NSpatialComponent* bossSpatial = Resolve<NSpatialComponent>(boss);
	if (spawner == nullptr || random == nullptr || bossSpatial == nullptr)
		return;

	// The three places, in the entity factory's order; a point deleted for good does not count.
	const NHashedString spawnTag("OrbisSpawnPt", false);
	NSpatialComponent* points[3] = {};
	uint32_t found = 0;
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid() && found < 3; it.next())
	{
		NEntity* entity = it.GetKey();
		NTagComponent* tags = Resolve<NTagComponent>(entity);
		if (tags == nullptr || !tags->HasTag(spawnTag))
			continue;
		NDeleteComponent* deletion = Resolve<NDeleteComponent>(entity);
		if (deletion != nullptr && deletion->Deleted && deletion->Permanent)
			continue;
		// A point without a position cannot place anything: the boss is not shared out.
		NSpatialComponent* point = Resolve<NSpatialComponent>(entity);
		if (point == nullptr)
			return;
		points[found++] = point;
	}
	if (found < 3)
		return;

	const int pick = random->GetInt(3, 0, spawner->RNG);
	const NHandle bossHandle = boss->GetHandle();
	NEntity* clone1 = spawner->DoAutonomousSpawn();
	const NHandle clone1Handle = clone1 != nullptr ? clone1->GetHandle() : NHandle();
	NEntity* clone2 = spawner->DoAutonomousSpawn();
	const NHandle clone2Handle = clone2 != nullptr ? clone2->GetHandle() : NHandle();
	// The spawns' own events may have removed the boss or the first clone.
	boss = Cast<NEntity>(bossHandle.Get());
	clone1 = Cast<NEntity>(clone1Handle.Get());
	if (boss == nullptr)
		return;

	// The pick goes to the boss, the two other indices in rising order to clone 1 and clone 2.
	NEntity* placed[3] = {};
	placed[pick] = boss;
	int next = 0;
	for (NEntity* clone : {clone1, clone2})
	{
		while (next == pick)
			++next;
		placed[next++] = clone;
	}
	for (int i = 0; i < 3; ++i)
	{
		if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(placed[i]))
			PlaceAtRest(*spatial, points[i]->Game_Curr.Position);
	}

	NDataComponent* data = boss->GetComponent<NDataComponent>();
	if (data == nullptr)
		return;
	const NHashedString clone1Name("Clone1", false);
	const NHashedString clone2Name("Clone2", false);
	data->CreateMappedValue(clone1Name);
	(void)data->SetValue(clone1Name, HandleValue(clone1Handle));
	data->CreateMappedValue(clone2Name);
	(void)data->SetValue(clone2Name, HandleValue(clone2Handle));

	GenericData level;
	if (!data->GetValue(NHashedString("HurtLevel", false), level))
		return;
	const char* function = level.GetInt() == 1 ? "Hurt" : (level.GetInt() == 2 ? "HurtBad" : nullptr);
	if (function == nullptr)
		return;
	// Each run may remove entities: every party is looked up again through its handle.
	const NString name(function);
	struct Run
	{
		NHandle Self;
		NHandle Other;
	};
	const Run runs[] = {{clone1Handle, self}, {clone2Handle, self}, {self, other}};
	for (const Run& run : runs)
	{
		if (NScriptComponent* script = Resolve<NScriptComponent>(run.Self.Get()))
			script->RunFunction(name, run.Self, run.Other);
	}
}

void TavrinActionCallbacks::Act_Contact(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	ContactComponent* contact = NLogicCore::ResolveFromToken<ContactComponent>(tokens.Data[1], self, other);
	if (contact == nullptr)
		return;
	if (ArgIs(tokens, 2, "enable"))
		contact->bSuppressContactDamage = false;
	else if (ArgIs(tokens, 2, "disable"))
		contact->bSuppressContactDamage = true;
}

void TavrinActionCallbacks::Act_IncNGP(const NUtilVector<NString>&, NHandle, NHandle)
{
	if (NewGamePlusComponent* ngp = Resolve<NewGamePlusComponent>(GetPlayer()))
		ngp->IncrementPotentialLevel();
}

void TavrinActionCallbacks::Act_RecordEvent(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (!HasArg(tokens, 1) || game == nullptr)
		return;
	NEntity** events = game->PersistentEntities(NHashedString("Session Event Entity", false));
	SuccessionComponent* succession = events != nullptr ? Resolve<SuccessionComponent>(*events) : nullptr;
	if (succession != nullptr)
		succession->AddEvent(HashedArg(tokens, 1), 1);
}
