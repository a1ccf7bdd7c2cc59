// The world objects' rows: their components and the group manager; the movement verbs (brake,
// launch, accelerate, stop, set gravity, switch flying and blow up the tiles around an entity), each
// on the spatial component of the entity its argument 1 names; the effect verbs (script sounds on
// the multi-synth voice, the camera shake, effect entities); group values, fake deletion, the music
// override and the new-game-plus level; and whether a secret area is still hidden.
#include "objects/ObjectsRows.h"

#include <cmath>
#include <cstdlib>

#include "base/GameHost.h"
#include "components/NCameraComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NLeading.h"
#include "entity/NLogicCore.h"
#include "objects/BGMusicComponent.h"
#include "objects/CrouchComponent.h"
#include "objects/DebugStartComponent.h"
#include "objects/DoorComponent.h"
#include "objects/DoorProxyComponent.h"
#include "objects/ElevatorCallerComponent.h"
#include "objects/ElevatorComponent.h"
#include "objects/FlyingComponent.h"
#include "objects/GroupComponent.h"
#include "objects/GroupManager.h"
#include "objects/HiddenComponent.h"
#include "objects/HomingComponent.h"
#include "objects/LegacyComponent.h"
#include "objects/NewGamePlusComponent.h"
#include "objects/PopComponent.h"
#include "objects/RadialComponent.h"
#include "objects/RolloverComponent.h"
#include "objects/SecretComponent.h"
#include "objects/SineWaveComponent.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "objects/TeleportComponent.h"
#include "objects/TeleportHelperComponent.h"
#include "objects/TouchComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "world/ScriptArgs.h"
#include "world/TavrinWorld.h"

namespace
{
// The usage of the scripts' sounds on the multi-synth voice.
constexpr int32_t SoundUsage = 2;

// The file the game's sources hold for name, or the empty text.
NString ResolveSource(const NString& name)
{
	// Callers take the empty text as "not found", so a missing game and a missing file end the
	// same way.
	GameHost* game = GameHost::Installed();
	return game != nullptr ? game->ResolveSource(name) : NString();
}

// Finds the spatial component a movement verb works on. Null covers a missing argument 1 as well
// as a token without such a component, and the verbs answer it by doing nothing.
NSpatialComponent* SpatialArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!ScriptArgs::HasArg(tokens, 1))
		return nullptr;
	return NLogicCore::ResolveFromToken<NSpatialComponent>(tokens.Data[1], self, other);
}

// Acceleration -(1 / seconds) x velocity, so the entity comes to rest after that many seconds. A time
// whose inverse is not finite (0, NaN, or one so small 1/t overflows) would put an infinite or NaN
// acceleration into physics: then nothing changes and false is answered.
bool BrakeOver(NSpatialComponent& spatial, float seconds)
{
	// Velocity (10, 0) over 2 seconds gives an inverse of 0.5 and an acceleration of (-5, 0),
	// which uses up the velocity in exactly 2 seconds.
	const float inverse = 1.0f / seconds;
	if (!std::isfinite(inverse))
		return false;
	spatial.Game_Curr.Acceleration = spatial.Game_Curr.Velocity * -inverse;
	// The verbs here call Init() after they have written Game_Curr by hand; keep that order in a
	// new verb.
	spatial.Init();
	return true;
}

// Whether the self moves slower than an impact needs: an entity with a spatial component below 128
// units per second in x and y.
bool TooSlowForImpact(NHandle self)
{
	// An entity without a spatial component is not held to be too slow, so its impact sounds and
	// shakes go through.
	NSpatialComponent* spatial = ScriptArgs::ResolveHandle<NSpatialComponent>(self);
	if (spatial == nullptr)
		return false;
	const NVec3& v = spatial->Game_Curr.Velocity;
	// Squares are compared, which spares the root. (96, 80) gives 15616, below 16384, and is too
	// slow; (100, 80) gives 16400 and is not. Exactly 128 is fast enough.
	return v.x * v.x + v.y * v.y < 128.0f * 128.0f;
}

// The verbs and questions, on the argument rules every one shares.
class ObjectsVerbs : public ScriptArgs
{
public:
	static void Act_GroupSet(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_GroupGet(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_FakeDelete(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetBGMusicOverride(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_InitFlying(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_IncNGP(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_CycleSuccession(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Brake(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Zip(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_BlowUp(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetAcc(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_KillVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetGrav(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Fly(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_PlaySound(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Shake(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_PlayFX(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Secret(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

// In the order the names are tried.
const NEntityTableRow* const Entities[] = {
    &GroupManager::CreationRow,
};

// ObjectsRows hands out this table, so a component of this area has to have its row listed here.
const NComponentTableRow* const Components[] = {
    &DebugStartComponent::CreationRow,     &TeleportComponent::CreationRow,       &DoorComponent::CreationRow,
    &HiddenComponent::CreationRow,         &GroupComponent::CreationRow,          &PopComponent::CreationRow,
    &CrouchComponent::CreationRow,         &BGMusicComponent::CreationRow,        &SineWaveComponent::CreationRow,
    &TouchComponent::CreationRow,          &SecretComponent::CreationRow,         &ElevatorComponent::CreationRow,
    &ElevatorCallerComponent::CreationRow, &FlyingComponent::CreationRow,         &HomingComponent::CreationRow,
    &RadialComponent::CreationRow,         &NewGamePlusComponent::CreationRow,    &RolloverComponent::CreationRow,
    &SuccessionComponent::CreationRow,     &TeleportHelperComponent::CreationRow, &DoorProxyComponent::CreationRow,
    &StreakComponent::CreationRow,         &LegacyComponent::CreationRow,
};

// Two pairs of names share one function: "blowup" with "explode", and "setbgmusicoverride" with
// "setbgmusic". A change to either function alters both names.
const ScriptVerbRow Verbs[] = {
    {"groupset", &ObjectsVerbs::Act_GroupSet},
    {"groupget", &ObjectsVerbs::Act_GroupGet},
    {"playsound", &ObjectsVerbs::Act_PlaySound},
    {"playfx", &ObjectsVerbs::Act_PlayFX},
    {"shake", &ObjectsVerbs::Act_Shake},
    {"setgrav", &ObjectsVerbs::Act_SetGrav},
    {"killvel", &ObjectsVerbs::Act_KillVel},
    {"setvel", &ObjectsVerbs::Act_SetVel},
    {"setacc", &ObjectsVerbs::Act_SetAcc},
    {"fakedelete", &ObjectsVerbs::Act_FakeDelete},
    {"blowup", &ObjectsVerbs::Act_BlowUp},
    {"explode", &ObjectsVerbs::Act_BlowUp},
    {"zip", &ObjectsVerbs::Act_Zip},
    {"fly", &ObjectsVerbs::Act_Fly},
    {"brake", &ObjectsVerbs::Act_Brake},
    {"initflying", &ObjectsVerbs::Act_InitFlying},
    {"setbgmusicoverride", &ObjectsVerbs::Act_SetBGMusicOverride},
    {"setbgmusic", &ObjectsVerbs::Act_SetBGMusicOverride},
    {"incngp", &ObjectsVerbs::Act_IncNGP},
    {"cyclesuccession", &ObjectsVerbs::Act_CycleSuccession},
};

const ScriptQuestionRow Questions[] = {
    {"secret", &ObjectsVerbs::Que_Secret},
};

} // namespace

// Works on the script's own entity, which must have a GroupComponent. Argument 1 is the name of
// the value, not the value itself: SetData reads that from the entity's data.
void ObjectsVerbs::Act_GroupSet(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	GroupComponent* group = ResolveHandle<GroupComponent>(self);
	if (group == nullptr || !HasArg(tokens, 1))
		return;
	group->SetData(HashedArg(tokens, 1));
}

// The reverse of groupset, with the same conditions: argument 1 names the value to fetch from the
// group into the entity's data.
void ObjectsVerbs::Act_GroupGet(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	GroupComponent* group = ResolveHandle<GroupComponent>(self);
	if (group == nullptr || !HasArg(tokens, 1))
		return;
	group->GetData(HashedArg(tokens, 1));
}

// Makes an entity seem gone while it lives on: unseen, without collision and tied to no other
// entity. Each component is looked up by itself, so an entity that lacks one still has the others
// switched off.
void ObjectsVerbs::Act_FakeDelete(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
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
		// Both flags go off before the links are dropped, so basing is already barred by the time
		// the children and then the entity itself are let go.
		basing->bCanBeParent = false;
		basing->bCanBeChild = false;
		basing->TryUnbaseChildren(true);
		basing->TryUnbase(true);
	}
}

// Sets the override on the player's music component, whichever entity runs the script. Without
// argument 1 the tune stays empty and is still passed on.
void ObjectsVerbs::Act_SetBGMusicOverride(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	BGMusicComponent* music = Resolve<BGMusicComponent>(GetPlayer());
	if (music == nullptr)
		return;
	NString tune;
	// Argument 1 is looked up as script data, and the text of the result is the tune.
	if (HasArg(tokens, 1))
		tune = NLogicCore::GetData(self, other, tokens.Data[1]).GetString();
	music->SetBGMusicOverride(tune, ArgIs(tokens, 2, "suppresspause"));
}

// Runs the phase draw whatever bNeedsPhaseShiftInit says. Each call picks a new phase and adds
// another offset to the entity's y, so a script should call it once per flyer.
void ObjectsVerbs::Act_InitFlying(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 1))
		return;
	if (FlyingComponent* flying = NLogicCore::ResolveFromToken<FlyingComponent>(tokens.Data[1], self, other))
		flying->DoPhaseShiftInit();
}

// Raises the player's potential level only; the level that GetLevel answers moves with
// CommitLevel.
void ObjectsVerbs::Act_IncNGP(const NUtilVector<NString>&, NHandle, NHandle)
{
	if (NewGamePlusComponent* ngp = Resolve<NewGamePlusComponent>(GetPlayer()))
		ngp->IncrementPotentialLevel();
}

void ObjectsVerbs::Act_CycleSuccession(const NUtilVector<NString>&, NHandle, NHandle) {}

// The time defaults to 1 second, which makes the acceleration the exact opposite of the velocity.
// A time that BrakeOver refuses leaves the entity as it was.
void ObjectsVerbs::Act_Brake(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	(void)BrakeOver(*spatial, HasArg(tokens, 2) ? tokens.Data[2].GetFloat() : 1.0f);
}

// Launches an entity at the player with a given speed. Needs exactly four tokens: the verb, the
// entity, the speed and the share of the player's motion to lead by.
void ObjectsVerbs::Act_Zip(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	NSpatialComponent* target = Resolve<NSpatialComponent>(GetPlayer());
	if (spatial == nullptr || target == nullptr)
		return;
	const float speed = ValueArg(tokens, 2, self, other).GetFloat();
	const float lead = ValueArg(tokens, 3, self, other).GetFloat();
	// These are references into the live states, so the new velocity may be written only after the
	// aim has been worked out from the old one. With a lead of 0.5, a player velocity of (60, -20)
	// enters the aim as (30, 0).
	const NSpatialState& own = spatial->Game_Curr;
	const NSpatialState& player = target->Game_Curr;
	// Only the player's horizontal motion is led.
	const NVec2 aim =
	    NLeading::Lead(NVec2(own.Position.x, own.Position.y), NVec2(own.Velocity.x, own.Velocity.y),
	                   NVec2(player.Position.x, player.Position.y), NVec2(lead * player.Velocity.x, 0.0f), speed);
	// Replaces the whole velocity, so earlier motion does not carry over, z included.
	spatial->Game_Curr.Velocity = NVec3(aim.x, aim.y, 0.0f);
	spatial->Init();
}

// Destroys tiles of the world around the entity's position. The entity serves only as the centre;
// the verb itself does not change it.
void ObjectsVerbs::Act_BlowUp(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (spatial == nullptr || world == nullptr)
		return;
	// The radius is 40 when argument 2 is left out.
	const float radius = HasArg(tokens, 2) ? ValueArg(tokens, 2, self, other).GetFloat() : 40.0f;
	const NVec3& at = spatial->Game_Curr.Position;
	world->Destroy(NVec2(at.x, at.y), radius, true);
}

// Takes exactly four tokens and replaces the whole acceleration, gravity set earlier included. The
// numbers are read straight from the tokens, whereas setvel passes its own through ValueArg.
void ObjectsVerbs::Act_SetAcc(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Acceleration = NVec3(tokens.Data[2].GetFloat(), tokens.Data[3].GetFloat(), 0.0f);
	spatial->Init();
}

// Takes exactly four tokens; a call with fewer or more changes nothing. The acceleration is kept,
// so it goes on acting on the new velocity.
void ObjectsVerbs::Act_SetVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Velocity =
	    NVec3(ValueArg(tokens, 2, self, other).GetFloat(), ValueArg(tokens, 3, self, other).GetFloat(), 0.0f);
	spatial->Init();
}

// Only the velocity is cleared. An acceleration such as gravity stays and sets the entity moving
// again.
void ObjectsVerbs::Act_KillVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Init();
}

void ObjectsVerbs::Act_SetGrav(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	// A positive number pulls against WorldUp: 980 gives WorldUp x -980. The whole acceleration is
	// replaced, so a sideways part set before is lost.
	spatial->Game_Curr.Acceleration = NPhysicsGlobals::WorldUp * -tokens.Data[2].GetFloat();
	spatial->Init();
}

// Switches the flying behaviour on or off, or ends it with a brake. The entity needs both a
// spatial and a flying component.
void ObjectsVerbs::Act_Fly(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	FlyingComponent* flying = Resolve<FlyingComponent>(spatial);
	if (spatial == nullptr || flying == nullptr)
		return;
	// Tested before argument 2 is read as a truth value, since "brake" is a mode of its own.
	// Flying has to go off here, or its next fixed tick would overwrite the brake's acceleration.
	if (ArgIs(tokens, 2, "brake"))
	{
		// The behaviour stays on when the brake itself is refused.
		if (BrakeOver(*spatial, HasArg(tokens, 3) ? tokens.Data[3].GetFloat() : 1.0f))
			flying->bActive = false;
		return;
	}
	const bool active = tokens.Data[2].GetBool();
	flying->bActive = active;
	if (active)
		return;
	// An inactive flyer's tick returns early and no longer writes these, so the last steering and
	// bob values would go on moving the entity if they stayed.
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Game_Curr.Acceleration = NVec3();
	spatial->Init();
}

// Plays a tune file on the script voice. Argument 3 picks the mode: "unique" passes a name along
// with the tune, and "impact" does the same but also demands enough speed.
void ObjectsVerbs::Act_PlaySound(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	if (!HasArg(tokens, 1))
		return;
	// Stays the null name in the plain mode, so the game gets a sound's own name only for "unique"
	// and "impact".
	NHashedString name = gNullStr;
	if (ArgIs(tokens, 3, "unique") || ArgIs(tokens, 3, "impact"))
	{
		name = HashedArg(tokens, 1);
		if (ArgIs(tokens, 3, "impact") && TooSlowForImpact(self))
			return;
	}
	// Argument 1 comes without its extension: "hit" is looked up as "hit.nm2".
	const NString file = ResolveSource(tokens.Data[1] + ".nm2");
	GameHost* game = GameHost::Installed();
	if (file.IsEmpty() || game == nullptr)
		return;
	game->PlayTune(file, name, SoundUsage);
}

// Starts a camera shake, and only when the script's own entity has a camera component.
void ObjectsVerbs::Act_Shake(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	if (!HasArg(tokens, 2) || ResolveHandle<NCameraComponent>(self) == nullptr)
		return;
	if (ArgIs(tokens, 3, "impact") && TooSlowForImpact(self))
		return;
	// The shake state is one static shared by all cameras, so a new call replaces a shake still
	// under way instead of adding to it.
	NCameraShake& shake = NCameraComponent::Shake;
	shake.Intensity = tokens.Data[1].GetFloat();
	shake.FadeRate = tokens.Data[2].GetFloat();
	// The x and y weights count only as a pair: six tokens are the verb and arguments 1 to 5. With
	// five tokens, argument 4 is ignored and both scales are 1.
	const bool weighted = tokens.Count >= 6;
	shake.XScale = weighted ? tokens.Data[4].GetFloat() : 1.0f;
	shake.YScale = weighted ? tokens.Data[5].GetFloat() : 1.0f;
	shake.ZFactor = 0.0f;
	shake.Period = 1.0f / 24.0f;
}

// Builds an effect entity from a definition and puts it on the script's entity, or with "random"
// at a random point of that entity's collision box.
void ObjectsVerbs::Act_PlayFX(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	GameHost* game = GameHost::Installed();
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
	// Handed to the game before it is placed, so when either side lacks a spatial component the
	// effect still exists and stays where its definition put it.
	game->AddDynamicEntity(effect);

	NSpatialComponent* own = ResolveHandle<NSpatialComponent>(self);
	NSpatialComponent* spatial = effect->GetComponent<NSpatialComponent>();
	if (own == nullptr || spatial == nullptr)
		return;
	// Starts from the effect's own position so that its z is kept; only x and y are taken from the
	// script's entity.
	NVec3 at = spatial->Game_Curr.Position;
	at.x = own->Game_Curr.Position.x;
	at.y = own->Game_Curr.Position.y;
	NCollisionComponent* collision = ResolveHandle<NCollisionComponent>(self);
	// Without "random", a collision component or an active primitive that is a box, this is null
	// and the effect sits at the entity's position. The spread then has no effect.
	NCollisionBox* box =
	    random && collision != nullptr ? Cast<NCollisionBox>(collision->GetActivePrimitive()) : nullptr;
	if (box != nullptr)
	{
		// Moves from the entity's position to the box's centre, around which the random point is
		// drawn.
		const NVec3 offset = box->GetStandardOffset();
		at.x += offset.x;
		at.y += offset.y;
		// A uniform point of the box grown by the spread; x draws first, then y.
		const float rx = static_cast<float>(std::rand()) / 2147483648.0f;
		// Maps the draw from 0..1 to -1..1 and scales it by the grown half width. With rx = 0.75,
		// spread 2 and half width 10, x moves by 0.5 x 12 = 6.
		at.x += (2.0f * rx - 1.0f) * (spread + box->HalfExtents.x);
		const float ry = static_cast<float>(std::rand()) / 2147483648.0f;
		at.y += (2.0f * ry - 1.0f) * (spread + box->HalfExtents.y);
	}
	spatial->Game_Curr.Position = at;
	spatial->Init();
}

// True only for an entity whose SecretComponent is not yet visible. One without that component
// answers false, just like a secret already found.
bool ObjectsVerbs::Que_Secret(const NUtilVector<NString>&, NHandle self, NHandle)
{
	SecretComponent* secret = Resolve<SecretComponent>(NLogicCore::GetEntityFromHandle(self));
	return secret != nullptr && !secret->bVisible;
}

// Joins the four tables into one set of rows, built on the first call. The reference stays valid
// afterwards, so callers may keep it.
const AreaRows& ObjectsRows()
{
	static const AreaRows rows{Entities, Components, Verbs, Questions};
	return rows;
}
