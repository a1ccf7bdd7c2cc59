/*
 * Gives an entity named streams of random numbers, each backed by its own Mersenne twister, so
 * draws from one stream do not shift another. Loading has two stages: "Rand" blocks are read
 * either as declarations, which wait in PendingSeeds, or as saved positions, which use up a
 * matching declaration; PostLoad then seeds from the declarations that remain. Saving writes the
 * seed and position of each stream, so a later load can continue the sequence.
 */
#include "components/NRNGComponent.h"

#include <cmath>
#include <cstdio>

#include "components/NActorHost.h"
#include "components/NGUIDComponent.h"
#include "data/NDefFileNode.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NRNGComponent::CreationRow{&NComponentTableRow::Handle<NRNGComponent>, {"RNG"}};

NRNGComponent::NRNGComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	SortKey = -100;
}

NRNGComponent::~NRNGComponent()
{
	// The map holds plain pointers, so clearing it alone would leak the twisters.
	for (NUtilMapIter<LiveTwister, NHashedString> it(Streams); it.IsValid(); it.next())
		delete it.GetValue().twister;
	Streams.clear();
	PendingSeeds.clear();
}

void NRNGComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	static const NHashedString randTag("Rand");
	static const NHashedString nameKey("Name");
	static const NHashedString seedKey("Seed");
	static const NHashedString initSeedKey("INIT_Seed");
	static const NHashedString initSetsKey("INIT_Sets");
	static const NHashedString initIndexKey("INIT_Index");
	for (NDefFileNodeIterator it = node.IterBegin(randTag); it; it.Advance())
	{
		const NDefFileNode& rand = it.Get();
		if (!rand.KeyValues.exists(seedKey))
			continue;
		// Blocks without a name share the stream of the default hashed string.
		const NHashedString name = rand.KeyValues.exists(nameKey)
		                               ? NHashedString(rand.GetKeyValue(nameKey).getString(), false)
		                               : NHashedString();
		const NString& seed = rand.GetKeyValue(seedKey);
		// These two words mark a saved position, not a declaration. It is used only if a
		// declaration of the same name was read earlier; otherwise the block is ignored.
		if ((seed ^ "file") || (seed ^ "init"))
		{
			uint32_t datum = 0;
			while (datum < PendingSeeds.Count && PendingSeeds.Data[datum].name != name)
				++datum;
			if (datum == PendingSeeds.Count)
				continue;
			const uint32_t savedSeed = static_cast<uint32_t>(rand.GetKeyValue(initSeedKey).GetHex());
			const int32_t sets = rand.GetKeyValue(initSetsKey).GetInt();
			const int32_t index = rand.GetKeyValue(initIndexKey).GetInt();
			const SeedDatum& declared = PendingSeeds.Data[datum];
			// A damaged count would replay the block for hours (and a negative one means nothing): treat
			// it as a mismatch, so the declaration seeds the stream afresh.
			if (sets < 0 || sets > MaxSavedSets)
				continue;
			// The declared seed is worked out again and compared with the saved one. A declaration
			// "10" is read as hexadecimal 16 and matches a saved "00000010"; if the declared seed
			// has since changed, the position is dropped and PostLoad starts the stream afresh.
			if (GetSeedForType(declared.kind, declared.value) != savedSeed)
				continue;
			// Assigned into the existing twister, so a pointer handed out by GetMersenneTwister
			// stays valid.
			NMersenne restored(savedSeed, sets, index);
			*GetRNG(name).twister = restored;
			// Without this, PostLoad would seed the stream again and lose the restored position.
			PendingSeeds.erase(datum, 1);
			continue;
		}
		SeedDatum datum;
		datum.name = name;
		if (seed ^ "time")
			datum.kind = RandomSeed_Time;
		else if (seed ^ "guid")
			datum.kind = RandomSeed_GUID;
		else if ((seed ^ "timeguid") || (seed ^ "guidtime"))
			datum.kind = RandomSeed_TimeGUID;
		else
		{
			// Any other text is read as hexadecimal, so "100" means 256.
			datum.kind = RandomSeed_Fixed;
			datum.value = static_cast<uint32_t>(seed.GetHex());
		}
		PendingSeeds.push(datum);
	}
}

void NRNGComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	// Seeding waits until now so that saved positions can claim their declarations first. If a
	// name is still declared twice, the later declaration wins.
	for (uint32_t i = 0; i < PendingSeeds.Count; ++i)
	{
		const SeedDatum datum = PendingSeeds.Data[i];
		SeedRNG(datum.name, datum.kind, datum.value);
	}
}

NHashedString NRNGComponent::GetSerialDataTag()
{
	static const NHashedString tag("RNG", false);
	return tag;
}

void NRNGComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	// An entity without a GUID component saves no streams, so its next load seeds them from the
	// declarations.
	if (Resolve<NGUIDComponent>(Owner) == nullptr)
		return;
	static const NHashedString randTag("Rand");
	for (NUtilMapIter<LiveTwister, NHashedString> it(Streams); it.IsValid(); it.next())
	{
		uint32_t seed = 0;
		int32_t sets = 0;
		int32_t index = 0;
		it.GetValue().twister->GetInitializers(seed, sets, index);
		NDefFileNode rand;
		rand.Name = randTag;
		const char* nameText = it.GetKey().getString();
		rand.SetKeyValue(NHashedString("Name"), nameText != nullptr ? nameText : "NULL");
		rand.SetKeyValue(NHashedString("Seed"), "init");
		char text[16];
		// The formats must match the loader, which reads the seed as hexadecimal and the other two
		// as decimal: a seed of 255 is written as "000000ff".
		std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned int>(seed));
		rand.SetKeyValue(NHashedString("INIT_Seed"), text);
		std::snprintf(text, sizeof(text), "%d", static_cast<int>(sets));
		rand.SetKeyValue(NHashedString("INIT_Sets"), text);
		std::snprintf(text, sizeof(text), "%d", static_cast<int>(index));
		rand.SetKeyValue(NHashedString("INIT_Index"), text);
		block.AddChild(rand);
	}
}

// Creates a missing stream with seed 0, so a name that was neither declared nor seeded yields the
// same sequence in every run.
NRNGComponent::LiveTwister& NRNGComponent::GetRNG(NHashedString name)
{
	if (!Streams.exists(name))
	{
		LiveTwister stream;
		stream.twister = new NMersenne(0u);
		Streams.insert(stream, name);
	}
	return Streams[name];
}

NMersenne* NRNGComponent::GetMersenneTwister(const NHashedString& name)
{
	return GetRNG(name).twister;
}

float NRNGComponent::GetFloat_01Exc(const NHashedString& name)
{
	return GetRNG(name).twister->GetRand_01Exc();
}

float NRNGComponent::GetFloat_0Exc(const NHashedString& name)
{
	return GetRNG(name).twister->GetRand_0Exc();
}

float NRNGComponent::GetFloat_1Exc(const NHashedString& name)
{
	return GetRNG(name).twister->GetRand_1Exc();
}

float NRNGComponent::GetFloat_1Inc(const NHashedString& name)
{
	return GetRNG(name).twister->GetRand_1Inc();
}

int NRNGComponent::GetInt(int range, int base, const NHashedString& name)
{
	return GetRNG(name).twister->GetRand(range, base);
}

// The polar method: picks points in a square until one falls inside the unit circle, then scales u
// into a normal value. Draws of 0.75 and 0.75 give u = v = 0.5 and s = 0.5, so the factor is about
// 1.665 and the result about 0.833 deviations above the mean. Each try takes two draws, so the
// number used up varies.
float NRNGComponent::GetNormal(float mean, float deviation, const NHashedString& name)
{
	float u = 0.0f;
	float s = 0.0f;
	do
	{
		u = 2.0f * GetFloat_1Inc(name) - 1.0f;
		const float v = 2.0f * GetFloat_1Inc(name) - 1.0f;
		// Zero is rejected too, because the logarithm and the division below need s above 0.
		s = u * u + v * v;
	} while (s >= 1.0f || s == 0.0f);
	return u * std::sqrt(-2.0f * std::log(s) / s) * deviation + mean;
}

// A unit vector spread evenly over the sphere: taking the arc cosine of an even value in -1 to 1
// avoids crowding at the poles. Draws of 0 and 0.5 give phi 0 and theta a quarter turn, hence
// about (1, 0, 0).
NVec3 NRNGComponent::GetVector(const NHashedString& name)
{
	const float x1 = GetFloat_1Inc(name);
	const float x2 = GetFloat_1Inc(name);
	const float phi = 6.2831855f * x1;
	const float theta = std::acos(2.0f * x2 - 1.0f);
	return NVec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
}

// Seeding a stream already in use restarts its sequence.
void NRNGComponent::SeedRNG(NHashedString name, RandomSeed kind, unsigned int value)
{
	LiveTwister& stream = GetRNG(name);
	stream.kind = kind;
	stream.twister->Seed(GetSeedForType(kind, value));
}

// Serves both seeding and the check of saved positions, so a change to a formula makes older saves
// of that kind fail the check.
uint32_t NRNGComponent::GetSeedForType(RandomSeed kind, unsigned int value) const
{
	const NGUIDComponent* guid = Resolve<NGUIDComponent>(Owner);
	const uint32_t timeSeed = NActorHost::CallGetFixedTimeSeed();
	switch (kind)
	{
	case RandomSeed_Fixed:
		return value;
	case RandomSeed_Time:
		return timeSeed;
	case RandomSeed_GUID:
		return guid != nullptr ? guid->GetGUID() : 0u;
	case RandomSeed_TimeGUID:
		// Combining the two gives entities with different GUIDs different seeds at the same time
		// seed: 12 and 10 give 6. Without a GUID the time seed stands alone.
		return guid != nullptr ? (timeSeed ^ guid->GetGUID()) : timeSeed;
	default:
		return 0u;
	}
}

namespace
{
// "roll" entity stream chance: true when the chance exceeds the stream's next draw. Exactly four
// tokens, else false without drawing.
bool Que_Roll(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return false;
	NRNGComponent* random = NLogicCore::ResolveFromToken<NRNGComponent>(tokens.Data[1], self, other);
	if (random == nullptr)
		return false;
	const float draw = random->GetFloat_1Exc(NHashedString(tokens.Data[2].getString(), false));
	// The comparison is strict: a chance of 0.25 succeeds on a draw of 0.2 and fails on 0.25.
	return tokens.Data[3].GetFloat() > draw;
}
} // namespace

void NRNGComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("roll", Que_Roll);
}
