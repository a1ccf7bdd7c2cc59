/*
 * Prepares a platformer body's movement constants and moves its state between definition nodes,
 * live members and saves. A constants set enters through InitConstants, which derives take-off
 * speed, gravity and fall limit from it; InitJumpConstants later turns those into the numbers of
 * one jump. ApplyDefinitionData works in layers, named sets first, then single switches, then
 * saved values, so a later layer overrides an earlier one. CollateSerialData writes the entries
 * that last layer reads, and the two sides must keep the same keys. Saved floats are tested before
 * they are stored, and a refused one leaves the member as it was.
 */
#include "physics/NPhysicsComponent.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "core/NEntity.h"
#include "core/NLog.h"
#include "data/NDefFileNode.h"
#include "entity/NDataComponent.h"
#include "physics/NPhysicsClock.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NPhysicsComponent::CreationRow{&NComponentTableRow::Handle<NPhysicsComponent>,
                                                        {"Physics", "Jump", "Gravity"}};

namespace
{
// A saved heights array never holds more entries than this; a larger count is a damaged save.
constexpr int32_t MaxSavedJumpHeights = 4096;
// An inertia bank never needs more taps than this; a larger count changes nothing.
constexpr int32_t MaxInertiaTaps = 256;

// Physics values read from saves and definitions are speeds (pixels per second), accelerations, distances
// and scalars of them. No sound one comes near this bound; a value beyond it (or not a number) would
// move a body further in one fixed step than any map holds, so it is refused as damaged.
constexpr float MaxPhysicsMagnitude = 1.0e5f;

// Both bounds are inclusive, so a grace timer idling at -1 passes a low bound of -1. With bounds
// of -FLT_MAX and FLT_MAX only infinities and values that are not a number are refused.
bool SoundValue(float value, float low, float high)
{
	return std::isfinite(value) && value >= low && value <= high;
}

// Only logs; keeping the old value is up to the caller, which must not have written its field yet.
void ReportBadValue(const char* key, double value, double kept)
{
	NLogDevErrorf("Physics value \"%s\" of %g is not finite or beyond what a step can move; %g is kept.", key, value,
	              kept);
}

// A float key of a definition block: taken when present and sound; a value that is not finite or no
// step can move is refused with a "Dev Error: " line and the caller's value (the default) stays. True
// when the value was taken.
bool ReadDefinedValue(const NDefFileNode& block, const char* key, float& field)
{
	// Read into a copy, so the field is still intact when the value turns out to be unusable.
	float value = field;
	if (!block.ReadKey(NHashedString(key, false), value))
		return false;
	if (SoundValue(value, -MaxPhysicsMagnitude, MaxPhysicsMagnitude))
	{
		field = value;
		return true;
	}
	ReportBadValue(key, value, field);
	return false;
}

// Saved values: a key that is absent or refused (with a "Dev Error: " line) leaves the member as the
// definition (or the default) made it. Other kinds are taken as they are.
template <typename T> void LoadSaved(const NDefFileNode& node, const NHashedString& key, T& field)
{
	(void)NSerialComponent::DoEZLoad(node, key, field);
}

// For a float member this overload is chosen over the template above, which is how a plain
// LoadSaved call gets the range test. Callers pass their own bounds where the speed limit does not
// fit, as for GravityAlpha (0 to 1).
void LoadSaved(const NDefFileNode& node, const NHashedString& key, float& field, float low = -MaxPhysicsMagnitude,
               float high = MaxPhysicsMagnitude)
{
	float value = field;
	if (!NSerialComponent::DoEZLoad(node, key, value))
		return;
	if (SoundValue(value, low, high))
		field = value;
	else
		ReportBadValue(key.getString(), value, field);
}

// All or nothing: one bad part refuses the whole vector, so a normal never ends up mixed from
// saved and earlier parts.
void LoadSaved(const NDefFileNode& node, const NHashedString& key, NVec3& field)
{
	NVec3 value = field;
	if (!NSerialComponent::DoEZLoad(node, key, value))
		return;
	const float parts[3] = {value.x, value.y, value.z};
	for (const float part : parts)
	{
		if (!SoundValue(part, -MaxPhysicsMagnitude, MaxPhysicsMagnitude))
		{
			ReportBadValue(key.getString(), part, 0.0);
			return;
		}
	}
	// Reached only once all three parts have passed.
	field = value;
}
} // namespace

// Starts with a default set, which has no jump heights and a rise time of 0, so the derived speeds
// and gravities are all 0 until a real set is made live.
NPhysicsComponent::NPhysicsComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	GroundNormal = NPhysicsGlobals::WorldUp;
	InitConstants(NPhysicsConstants(), true);
	EffGroundFriction = 0.0f;
	// These arguments describe no usable range, so the bank gets just its zero tap. The call is
	// still needed, because the bank must not be empty.
	InitRefInertia(0.0f, 0.0f, 0);
	WallGripTimer = 0.15f;
	bAllowRejump = false;
	bSuppressPhysics = false;
	bSuppressTerminalVelocity = false;
	bSkipInitialGrounding = false;
}

// Derives the CANON_ values from the first height and the rise time. With a height of 100 and a
// time of 0.5, take-off is 2 * 100 / 0.5 = 400 and gravity 400 / 0.5 = 800, which peaks at 400 *
// 400 / (2 * 800) = 100. The THIS_JUMP_ values are not touched; they change with the next
// InitJumpConstants.
void NPhysicsComponent::InitConstants(const NPhysicsConstants& constants, bool alsoDefault)
{
	// Copied first: constants may be one of this component's own sets.
	const NPhysicsConstants set = constants;
	MyConstants = set;
	if (alsoDefault)
		DefConstants = set;

	NUM_JUMPS = static_cast<int32_t>(set.JumpHeights.Count);
	// The sum sets the fall limit further down: heights of 100 and 44 with a take-off speed of 400
	// give 400 * sqrt(144 / 100) = 480.
	MULTI_JUMP_HEIGHT_SUM = 0.0f;
	for (uint32_t i = 0; i < set.JumpHeights.Count; ++i)
		MULTI_JUMP_HEIGHT_SUM += set.JumpHeights.Data[i];
	SHORT_JUMP_SCALAR = set.ShortJumpScalar;
	CANON_JUMP_TIME = set.JumpTime;
	MOVEMENT_SPEED = set.FootSpeed;
	// A set without heights is legal and reads as a height of 0, which also keeps the terminal
	// velocity at 0 instead of dividing by it.
	CANON_JUMP_HEIGHT = set.JumpHeights.Count > 0 ? set.JumpHeights.Data[0] : 0.0f;

	const float time = set.JumpTime;
	// A rise time of 0 or less would make the divisions meaningless, so such a set has neither
	// take-off speed nor gravity.
	if (time > 0.0f)
	{
		// A jump of the first height reaches its apex after exactly the rise time.
		CANON_JUMP_UP = 2.0f * CANON_JUMP_HEIGHT / time;
		CANON_GRAV_DOWN = CANON_JUMP_UP / time;
	}
	else
	{
		CANON_JUMP_UP = 0.0f;
		CANON_GRAV_DOWN = 0.0f;
	}
	// Stronger gravity lowers the apex in proportion: a scalar of 0.5 turns 800 into 1600, and a
	// take-off at 400 then peaks at 50 instead of 100. A scalar of 0 or less gives no short-jump
	// gravity.
	CANON_GRAV_DOWN_SHORT = set.ShortJumpScalar > 0.0f ? CANON_GRAV_DOWN / set.ShortJumpScalar : 0.0f;
	// The speed reached by falling from the summed height of all jumps.
	TERMINAL_VELOCITY =
	    CANON_JUMP_HEIGHT > 0.0f ? CANON_JUMP_UP * std::sqrt(MULTI_JUMP_HEIGHT_SUM / CANON_JUMP_HEIGHT) : 0.0f;
	WALLJUMP_VELOCITY = set.FootSpeed;
	WALLJUMP_FORCE_DURATION = 0.4f;
	// The sign of the set's value does not matter; the result is a downward speed, or 0. A
	// threshold of 0.5 with a take-off speed of 400 gives -200.
	EFFECTS_THRESHOLD = -std::fabs(set.EffectsThreshold) * CANON_JUMP_UP;
	CANON_MOVING_JUMP_DELTA = set.MovingJumpDelta;
	CANON_GRAV_FASTFALL_MULT = set.FastFallGravMult;
	// The old factor counts only when the set has no delta of its own and the factor differs from
	// 1. A factor of 1.25 on a first height of 100 becomes a delta of 25.
	if (std::fabs(set.MovingJumpDelta) < 0.0001f && std::fabs(1.0f - set.MovingJumpScalar_DEPREC) > 0.0001f)
		CANON_MOVING_JUMP_DELTA = (set.MovingJumpScalar_DEPREC - 1.0f) * CANON_JUMP_HEIGHT;
}

// Values without a parameter keep their class defaults: no moving-jump bonus, a fast-fall factor
// of 1 and no friction.
void NPhysicsComponent::InitConstants_DEPREC(float footSpeed, const float* heights, int count, float jumpTime,
                                             float shortJumpScalar, float effectsThreshold)
{
	NPhysicsConstants set;
	set.FootSpeed = footSpeed;
	// Null heights give a set without jumps, whatever count says.
	for (int i = 0; heights != nullptr && i < count; ++i)
		set.JumpHeights.push(heights[i]);
	set.JumpTime = jumpTime;
	set.ShortJumpScalar = shortJumpScalar;
	set.EffectsThreshold = effectsThreshold;
	// LiveSetName stays as it was, so a later definition block of that name makes the named set
	// live again over this one.
	InitConstants(set, false);
}

void NPhysicsComponent::InitNamedConstantsSet(NHashedString name, bool alsoDefault)
{
	// Remembered so that ApplyDefinitionData can tell when a later block changes the set now in
	// use, and derive from it again.
	LiveSetName = name;
	InitConstants(NamedConstants[name], alsoDefault);
}

// Works from the derived gravity, so InitConstants must have run for the wanted set. Take-off
// speed follows from v = sqrt(2 * g * h), blended by how fast the body moves sideways.
void NPhysicsComponent::InitJumpConstants(int index)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	// NUM_JUMPS is a public member restored from saves on its own, so it can differ from the real
	// number of heights; the second bound is what protects the array read.
	if (index >= 0 && spatial != nullptr && index < NUM_JUMPS &&
	    static_cast<uint32_t>(index) < MyConstants.JumpHeights.Count)
	{
		// A JumpHeightBonus in the entity's data raises this jump only; the live set keeps its own
		// height, so the bonus does not build up from jump to jump.
		float height = MyConstants.JumpHeights.Data[index];
		if (NDataComponent* data = Resolve<NDataComponent>(this))
		{
			static const NHashedString JumpHeightBonus("JumpHeightBonus", false);
			GenericData bonus;
			if (data->GetValue(JumpHeightBonus, bonus))
				height += bonus.GetFloat();
		}
		THIS_JUMP_HEIGHT = height;
		// With gravity 800, a height of 100 and a moving delta of 21, still is sqrt(1600 * 100) =
		// 400 and moving is sqrt(1600 * 121) = 440. At half the foot speed the result is 420.
		const float still = std::sqrt(2.0f * CANON_GRAV_DOWN * height);
		const float moving = std::sqrt(2.0f * CANON_GRAV_DOWN * (height + CANON_MOVING_JUMP_DELTA));
		float alpha = LATERAL_SPEED / MOVEMENT_SPEED;
		// Not greater than 0 also catches the quotient that is not a number (a zero foot speed).
		if (!(alpha > 0.0f))
			alpha = 0.0f;
		else if (alpha > 1.0f)
			alpha = 1.0f;
		THIS_JUMP_UP = still + alpha * (moving - still);
		THIS_JUMP_HEIGHT_SHORT = SHORT_JUMP_SCALAR * height;
		// Start height and start time belong to the same take-off and are taken together.
		THIS_JUMP_START_HEIGHT = spatial->Game_Curr.Position.y;
		THIS_JUMP_START_TIME = NPhysicsClock::GameTime();
	}
	// Done even when the index was refused, so each call begins with the button counted as held
	// and with full gravity.
	bReleasedJump = false;
	GravityAlpha = 1.0f;
}

// Calling this drops whatever motion the old taps had built up. From 1 to 8 with a count of 4 the
// ratio is the cube root of 8, so the bank holds 0, 1, 2, 4 and 8: one more tap than the count.
void NPhysicsComponent::InitRefInertia(float minFriction, float maxFriction, int count)
{
	ReferenceInertia.clear();
	ReferenceInertia.push(NReferenceInertia());
	// Written so that a friction that is not a number also ends here. A count of 1 must stop as
	// well, since the root below divides by count - 1.
	if (!(minFriction > 0.0f) || count <= 1 || !(maxFriction > minFriction))
		return;
	const double ratio = std::pow(static_cast<double>(maxFriction) / static_cast<double>(minFriction),
	                              1.0 / static_cast<double>(count - 1));
	const float r = static_cast<float>(ratio);
	float friction = minFriction;
	for (int i = 0; i < count; ++i)
	{
		NReferenceInertia tap;
		tap.Friction = friction;
		ReferenceInertia.push(tap);
		// Repeated float products gather rounding, so the last tap may differ slightly from
		// maxFriction.
		friction *= r;
	}
}

// Without heights in the live set this only resets the release state and the gravity blend.
void NPhysicsComponent::OnSetOwner()
{
	InitJumpConstants(0);
}

void NPhysicsComponent::OnSpawn(bool airborne)
{
	GravityAlpha = 1.0f;
	// A body that starts in the air has already used its ground jump: with MaxJumps 2 it has 1
	// left.
	JumpsRemaining = airborne ? MaxJumps - 1 : MaxJumps;
	bGrounded = !airborne;
	// Old and new state are set alike, so the spawn itself does not look like a landing or a fall
	// from the ground.
	bOldGrounded = !airborne;
	bSliding = false;
	GroundNormal = NPhysicsGlobals::WorldUp;
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(this))
	{
		// Motion is cleared before Init, so Init runs on a body at rest.
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Game_Curr.Acceleration = NVec3();
		spatial->Init();
	}
}

void NPhysicsComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (!bSuppressPhysics && !bSkipInitialGrounding)
		TryGround(4.0f, 12.0f);
	// Set even when the probe was suppressed, so a later call does not probe either. The flag is
	// saved too: a body restored from such a save keeps its saved ground state instead of being
	// moved by a new probe.
	bSkipInitialGrounding = true;
}

namespace
{
// One "Constants" block into its set.
void ReadConstantsBlock(const NDefFileNode& block, NPhysicsConstants& set)
{
	static const NHashedString ClearJumps("ClearJumps", false);
	static const NHashedString Jump("Jump", false);
	static const NHashedString Height("Height", false);
	// Without ClearJumps the heights are appended: a set holding 100 that meets a Jump of 80
	// becomes 100, 80; with ClearJumps it becomes just 80. The clearing must come before the loop.
	if (!block.GetChildByName(ClearJumps).IsDummy)
		set.JumpHeights.clear();
	for (NDefFileNodeIterator it = block.IterBegin(Jump); it; it.Advance())
	{
		if (const NString* height = it.Get().KeyValues(Height))
		{
			// A refused height is left out altogether, so the heights after it move down one
			// index.
			if (SoundValue(height->GetFloat(), -MaxPhysicsMagnitude, MaxPhysicsMagnitude))
				set.JumpHeights.push(height->GetFloat());
			else
				ReportBadValue("Jump Height", height->GetFloat(), 0.0);
		}
	}
	// Absent keys leave the set alone, so a second block of the same name needs to state only what
	// it changes.
	ReadDefinedValue(block, "FootSpeed", set.FootSpeed);
	ReadDefinedValue(block, "JumpTime", set.JumpTime);
	ReadDefinedValue(block, "ShortJumpScalar", set.ShortJumpScalar);
	ReadDefinedValue(block, "EffectsThreshold", set.EffectsThreshold);
	ReadDefinedValue(block, "MovingJumpScalar", set.MovingJumpScalar_DEPREC);
	ReadDefinedValue(block, "MovingJumpDelta", set.MovingJumpDelta);
	ReadDefinedValue(block, "FastFallGravMult", set.FastFallGravMult);
	ReadDefinedValue(block, "MovementThreshold", set.MovementThreshold);
	// A negative friction switches the feature off, while 0 counts as a real friction. Without the
	// key, the switch keeps its earlier state.
	if (ReadDefinedValue(block, "GroundFriction", set.GroundFriction))
		set.bHasGroundFriction = set.GroundFriction >= 0.0f;
	if (ReadDefinedValue(block, "AirFriction", set.AirFriction))
		set.bHasAirFriction = set.AirFriction >= 0.0f;
}

// The EZ key "<prefix><field>".
NHashedString PrefixedKey(const char* prefix, const char* field)
{
	// Longer names would be cut to fit, and two cut names could become the same key; the names in
	// use are well below this size.
	char key[96];
	std::snprintf(key, sizeof(key), "%s%s", prefix, field);
	return NHashedString(key, false);
}

// The EZ key of grace timer i: "GracePeriods[i]".
NHashedString GracePeriodKey(int i)
{
	char key[32];
	std::snprintf(key, sizeof(key), "GracePeriods[%d]", i);
	return NHashedString(key, false);
}

// Floats and vectors are written with nine significant digits, enough for every float to read back
// as the same value ("%f" keeps six decimals and would move small and mid-sized values).
void SaveExact(NDefFileNode& block, const NHashedString& key, float value)
{
	char text[48];
	std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
	NSerialComponent::DoEZSave(block, key, NString(text));
}

// The three parts share one entry, separated by spaces.
void SaveExact(NDefFileNode& block, const NHashedString& key, const NVec3& value)
{
	char text[96];
	std::snprintf(text, sizeof(text), "%.9g %.9g %.9g", static_cast<double>(value.x), static_cast<double>(value.y),
	              static_cast<double>(value.z));
	NSerialComponent::DoEZSave(block, key, NString(text));
}

void SaveExact(NDefFileNode& block, const NHashedString& key, int value)
{
	NSerialComponent::DoEZSave(block, key, value);
}

// Without this overload a bool would be promoted to int and saved through the one above.
void SaveExact(NDefFileNode& block, const NHashedString& key, bool value)
{
	NSerialComponent::DoEZSave(block, key, value);
}

void SaveExact(NDefFileNode& block, const NHashedString& key, const NHashedString& value)
{
	NSerialComponent::DoEZSave(block, key, value);
}

NHashedString HeightKey(const char* prefix, int index)
{
	char key[96];
	std::snprintf(key, sizeof(key), "%sJumpHeights[%d]", prefix, index);
	return NHashedString(key, false);
}

// Must stay in step with LoadConstants: a field added to one needs the same key in the other. The
// prefix keeps the live and the home set apart within one block.
void SaveConstants(NDefFileNode& block, const char* prefix, const NPhysicsConstants& set)
{
	SaveExact(block, PrefixedKey(prefix, "FootSpeed"), set.FootSpeed);
	SaveExact(block, PrefixedKey(prefix, "JumpTime"), set.JumpTime);
	SaveExact(block, PrefixedKey(prefix, "ShortJumpScalar"), set.ShortJumpScalar);
	SaveExact(block, PrefixedKey(prefix, "EffectsThreshold"), set.EffectsThreshold);
	SaveExact(block, PrefixedKey(prefix, "MovingJumpScalar_DEPREC"), set.MovingJumpScalar_DEPREC);
	SaveExact(block, PrefixedKey(prefix, "MovingJumpDelta"), set.MovingJumpDelta);
	SaveExact(block, PrefixedKey(prefix, "FastFallGravMult"), set.FastFallGravMult);
	SaveExact(block, PrefixedKey(prefix, "bHasGroundFriction"), set.bHasGroundFriction);
	SaveExact(block, PrefixedKey(prefix, "GroundFriction"), set.GroundFriction);
	SaveExact(block, PrefixedKey(prefix, "bHasAirFriction"), set.bHasAirFriction);
	SaveExact(block, PrefixedKey(prefix, "AirFriction"), set.AirFriction);
	SaveExact(block, PrefixedKey(prefix, "MovementThreshold"), set.MovementThreshold);
	SaveExact(block, PrefixedKey(prefix, "JumpHeights.size"), static_cast<int>(set.JumpHeights.Count));
	for (uint32_t i = 0; i < set.JumpHeights.Count; ++i)
		SaveExact(block, HeightKey(prefix, static_cast<int>(i)), set.JumpHeights.Data[i]);
}

// Fills only the set itself; the values derived from it are restored separately by the caller.
void LoadConstants(const NDefFileNode& block, const char* prefix, NPhysicsConstants& set)
{
	LoadSaved(block, PrefixedKey(prefix, "FootSpeed"), set.FootSpeed);
	LoadSaved(block, PrefixedKey(prefix, "JumpTime"), set.JumpTime);
	LoadSaved(block, PrefixedKey(prefix, "ShortJumpScalar"), set.ShortJumpScalar);
	LoadSaved(block, PrefixedKey(prefix, "EffectsThreshold"), set.EffectsThreshold);
	LoadSaved(block, PrefixedKey(prefix, "MovingJumpScalar_DEPREC"), set.MovingJumpScalar_DEPREC);
	LoadSaved(block, PrefixedKey(prefix, "MovingJumpDelta"), set.MovingJumpDelta);
	LoadSaved(block, PrefixedKey(prefix, "FastFallGravMult"), set.FastFallGravMult);
	LoadSaved(block, PrefixedKey(prefix, "bHasGroundFriction"), set.bHasGroundFriction);
	LoadSaved(block, PrefixedKey(prefix, "GroundFriction"), set.GroundFriction);
	LoadSaved(block, PrefixedKey(prefix, "bHasAirFriction"), set.bHasAirFriction);
	LoadSaved(block, PrefixedKey(prefix, "AirFriction"), set.AirFriction);
	LoadSaved(block, PrefixedKey(prefix, "MovementThreshold"), set.MovementThreshold);
	int count = 0;
	if (NSerialComponent::DoEZLoad(block, PrefixedKey(prefix, "JumpHeights.size"), count))
	{
		// A damaged count must not size the array: a negative one reads as none, and no more
		// entries are kept than the block holds indexed keys for (counted up to the first gap).
		if (count < 0)
			count = 0;
		// With a saved count of 1000 and keys for 0, 1 and 3, this stops at 2.
		int held = 0;
		const NDefFileNode& ez = block.GetChildByName(NHashedString("EZNode", false));
		while (held < count && held < MaxSavedJumpHeights && ez.KeyValues(HeightKey(prefix, held)) != nullptr)
			++held;
		count = held;
		const uint32_t before = set.JumpHeights.Count;
		set.JumpHeights.setSize(static_cast<uint32_t>(count));
		// Places beyond the old count start at 0, so a new entry whose saved height is refused
		// reads as 0. Older places keep the definition's height in that case.
		for (uint32_t i = before; i < set.JumpHeights.Count; ++i)
			set.JumpHeights.Data[i] = 0.0f;
	}
	// Runs without a saved count too, over the heights the definition gave.
	for (uint32_t i = 0; i < set.JumpHeights.Count; ++i)
		LoadSaved(block, HeightKey(prefix, static_cast<int>(i)), set.JumpHeights.Data[i]);
}
} // namespace

// The order matters: making a set live overwrites the derived members, so that has to happen
// before the saved values are put back.
void NPhysicsComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);

	static const NHashedString Constants("Constants", false);
	static const NHashedString Name("Name", false);
	static const NHashedString Default("Default", false);
	for (NDefFileNodeIterator it = node.IterBegin(Constants); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		const NString* nameText = block.KeyValues(Name);
		const NHashedString name = nameText != nullptr ? NHashedString(nameText->getString(), false) : gNullStr;
		// Creates the set on first use; a repeated name continues the existing one.
		NPhysicsConstants& set = NamedConstants[name];
		ReadConstantsBlock(block, set);
		const NString* isDefault = block.KeyValues(Default);
		// The members hold a copy of the live set, so a change to that set takes effect only when
		// it is made live again. With several Default blocks, the last one wins.
		if ((isDefault != nullptr && isDefault->GetBool()) || name == LiveSetName)
		{
			LiveSetName = name;
			InitConstants(set, true);
		}
	}

	static const NHashedString Inertia("Inertia", false);
	const NDefFileNode& inertia = node.GetChildByName(Inertia);
	// When all three keys are present but give no usable range, the bank shrinks to its zero tap.
	if (!inertia.IsDummy)
	{
		const NString* minFriction = inertia.KeyValues(NHashedString("MinFriction", false));
		const NString* maxFriction = inertia.KeyValues(NHashedString("MaxFriction", false));
		const NString* taps = inertia.KeyValues(NHashedString("NumTaps", false));
		// A tap count beyond any sensible bank is treated like a missing key.
		if (minFriction != nullptr && maxFriction != nullptr && taps != nullptr && taps->GetInt() <= MaxInertiaTaps)
			InitRefInertia(minFriction->GetFloat(), maxFriction->GetFloat(), taps->GetInt());
	}

	static const NHashedString Bounce("Bounce", false);
	const NDefFileNode& bounce = node.GetChildByName(Bounce);
	if (!bounce.IsDummy)
	{
		if (const NString* remaining = bounce.KeyValues(NHashedString("Remaining", false)))
			BouncesRemaining = remaining->GetInt();
		if (const NString* dampening = bounce.KeyValues(NHashedString("Dampening", false)))
			BounceDampening = dampening->GetFloat();
		if (const NString* threshold = bounce.KeyValues(NHashedString("Threshold", false)))
			BounceThreshold = threshold->GetFloat();
	}

	if (const NString* value = node.KeyValues(NHashedString("SuppressPhysics", false)))
		bSuppressPhysics = value->GetBool();
	// Writes the same switch as SuppressPhysics; when both keys are present, this one wins.
	if (const NString* value = node.KeyValues(NHashedString("Suppress", false)))
		bSuppressPhysics = value->GetBool();
	if (const NString* value = node.KeyValues(NHashedString("SuppressTerminal", false)))
		bSuppressTerminalVelocity = value->GetBool();

	// The saved values, restored as saved (the derived ones are not recomputed).
	// A value that is not finite or beyond what a step can move keeps what the definition gave.
	(void)DoEZLoad(node, NHashedString("BouncesRemaining", false), BouncesRemaining);
	LoadSaved(node, NHashedString("BounceDampening", false), BounceDampening);
	LoadSaved(node, NHashedString("BounceThreshold", false), BounceThreshold);
	// Restored without InitConstants, which would replace saved values such as TERMINAL_VELOCITY
	// or NUM_JUMPS that may have been changed during play.
	LoadConstants(node, "MyConstants.", MyConstants);
	LoadConstants(node, "DefConstants.", DefConstants);
// The member's name is the save key, so renaming a member makes its value in existing saves
// unreadable. The member's type picks the overload, and with it whether a range test applies.
#define N_LOAD(field) LoadSaved(node, NHashedString(#field, false), field)
	N_LOAD(bGrounded);
	N_LOAD(bOldGrounded);
	N_LOAD(bSliding);
	N_LOAD(GroundNormal);
	N_LOAD(bWallHugging);
	N_LOAD(bOldWallHugging);
	N_LOAD(WallHugNormal);
	N_LOAD(DownJumpTime);
	N_LOAD(WallGripTimer);
	N_LOAD(MaxJumps);
	N_LOAD(JumpsRemaining);
	// The engine blends the short and the full gravity by it: 0 to 1.
	LoadSaved(node, NHashedString("GravityAlpha", false), GravityAlpha, 0.0f, 1.0f);
	N_LOAD(bCanWallJump);
	N_LOAD(bCanDownJump);
	N_LOAD(NUM_JUMPS);
	N_LOAD(TERMINAL_VELOCITY);
	N_LOAD(MOVEMENT_SPEED);
	N_LOAD(THIS_JUMP_HEIGHT);
	N_LOAD(THIS_JUMP_UP);
	N_LOAD(THIS_JUMP_HEIGHT_SHORT);
	// Map positions and clock values may well pass the speed limit: a game time of 150000 is kept
	// here, though it would be refused as a speed.
	LoadSaved(node, NHashedString("THIS_JUMP_START_HEIGHT", false), THIS_JUMP_START_HEIGHT, -FLT_MAX,
	          FLT_MAX); // a position, a time
	LoadSaved(node, NHashedString("THIS_JUMP_START_TIME", false), THIS_JUMP_START_TIME, -FLT_MAX,
	          FLT_MAX); // a position, a time
	N_LOAD(LATERAL_SPEED);
	N_LOAD(bReleasedJump);
	N_LOAD(WallJumpNormal);
	N_LOAD(WallJumpForceTime);
	N_LOAD(bDoGraceJumpNextTick);
	N_LOAD(MULTI_JUMP_HEIGHT_SUM);
	N_LOAD(SHORT_JUMP_SCALAR);
	N_LOAD(CANON_JUMP_TIME);
	N_LOAD(CANON_JUMP_HEIGHT);
	N_LOAD(CANON_JUMP_UP);
	N_LOAD(CANON_GRAV_DOWN);
	N_LOAD(CANON_GRAV_DOWN_SHORT);
	N_LOAD(CANON_MOVING_JUMP_DELTA);
	N_LOAD(CANON_GRAV_FASTFALL_MULT);
	N_LOAD(bEffectsReady_Land);
	N_LOAD(bEffectsReady_Slide);
	N_LOAD(EFFECTS_THRESHOLD);
	N_LOAD(WALLJUMP_VELOCITY);
	N_LOAD(WALLJUMP_FORCE_DURATION);
	N_LOAD(bStickyWalking);
	N_LOAD(StickyWalkingScalar);
	N_LOAD(bIgnoreStickyWalkingThisTick);
	N_LOAD(bPhysicsDisabled);
	N_LOAD(bLastPhysicsDisabled);
	N_LOAD(bAllowRejump);
	N_LOAD(bEffHasGroundFriction);
	N_LOAD(EffGroundFriction);
	N_LOAD(bSuppressPhysics);
	N_LOAD(bSuppressTerminalVelocity);
	N_LOAD(bSkipInitialGrounding);
	N_LOAD(LiveSetName);
#undef N_LOAD
	// The grace timers run while above 0 and idle at -1: a jump waiting for the landing, the ledge's
	// late jump and the cooldown carry over a save and its load.
	for (int i = 0; i < GP_Count; ++i)
		LoadSaved(node, GracePeriodKey(i), GracePeriods[i], -1.0f);
}

// One of the names in CreationRow.
NHashedString NPhysicsComponent::GetSerialDataTag()
{
	static const NHashedString tag("Physics", false);
	return tag;
}

// Writes the values as they stand, derived ones included, because loading does not compute them
// again. A member added here needs a matching N_LOAD in ApplyDefinitionData.
void NPhysicsComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	SaveExact(block, NHashedString("BouncesRemaining", false), static_cast<int>(BouncesRemaining));
	SaveExact(block, NHashedString("BounceDampening", false), BounceDampening);
	SaveExact(block, NHashedString("BounceThreshold", false), BounceThreshold);
	SaveConstants(block, "MyConstants.", MyConstants);
	SaveConstants(block, "DefConstants.", DefConstants);
#define N_SAVE(field) SaveExact(block, NHashedString(#field, false), field)
// The cast selects the int overload whatever type int32_t stands for on the platform.
#define N_SAVE_INT(field) SaveExact(block, NHashedString(#field, false), static_cast<int>(field))
	N_SAVE(bGrounded);
	N_SAVE(bOldGrounded);
	N_SAVE(bSliding);
	N_SAVE(GroundNormal);
	N_SAVE(bWallHugging);
	N_SAVE(bOldWallHugging);
	N_SAVE(WallHugNormal);
	N_SAVE(DownJumpTime);
	N_SAVE(WallGripTimer);
	N_SAVE_INT(MaxJumps);
	N_SAVE_INT(JumpsRemaining);
	N_SAVE(GravityAlpha);
	N_SAVE(bCanWallJump);
	N_SAVE(bCanDownJump);
	N_SAVE_INT(NUM_JUMPS);
	N_SAVE(TERMINAL_VELOCITY);
	N_SAVE(MOVEMENT_SPEED);
	N_SAVE(THIS_JUMP_HEIGHT);
	N_SAVE(THIS_JUMP_UP);
	N_SAVE(THIS_JUMP_HEIGHT_SHORT);
	N_SAVE(THIS_JUMP_START_HEIGHT);
	N_SAVE(THIS_JUMP_START_TIME);
	N_SAVE(LATERAL_SPEED);
	N_SAVE(bReleasedJump);
	N_SAVE(WallJumpNormal);
	N_SAVE(WallJumpForceTime);
	N_SAVE(bDoGraceJumpNextTick);
	N_SAVE(MULTI_JUMP_HEIGHT_SUM);
	N_SAVE(SHORT_JUMP_SCALAR);
	N_SAVE(CANON_JUMP_TIME);
	N_SAVE(CANON_JUMP_HEIGHT);
	N_SAVE(CANON_JUMP_UP);
	N_SAVE(CANON_GRAV_DOWN);
	N_SAVE(CANON_GRAV_DOWN_SHORT);
	N_SAVE(CANON_MOVING_JUMP_DELTA);
	N_SAVE(CANON_GRAV_FASTFALL_MULT);
	N_SAVE(bEffectsReady_Land);
	N_SAVE(bEffectsReady_Slide);
	N_SAVE(EFFECTS_THRESHOLD);
	N_SAVE(WALLJUMP_VELOCITY);
	N_SAVE(WALLJUMP_FORCE_DURATION);
	N_SAVE(bStickyWalking);
	N_SAVE(StickyWalkingScalar);
	N_SAVE(bIgnoreStickyWalkingThisTick);
	N_SAVE(bPhysicsDisabled);
	N_SAVE(bLastPhysicsDisabled);
	N_SAVE(bAllowRejump);
	N_SAVE(bEffHasGroundFriction);
	N_SAVE(EffGroundFriction);
	N_SAVE(bSuppressPhysics);
	N_SAVE(bSuppressTerminalVelocity);
	N_SAVE(bSkipInitialGrounding);
	N_SAVE(LiveSetName);
#undef N_SAVE_INT
#undef N_SAVE
	// Timers are saved by number, so the order of EGracePeriod is part of the save format.
	for (int i = 0; i < GP_Count; ++i)
		SaveExact(block, GracePeriodKey(i), GracePeriods[i]);
}
