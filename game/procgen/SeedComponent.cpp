/*
 * Keeps one 32-bit seed through loading, saving and rerolling. ApplyDefinitionData must run before
 * PostLoad, which fills a seed still 0 from Clock; CollateSerialData writes the seed under the
 * same key that ApplyDefinitionData reads.
 */
#include "procgen/SeedComponent.h"

#include <ctime>

#include "core/NCore.h"
#include "core/NLog.h"

namespace
{
uint32_t SystemClock()
{
	return static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)));
}

const NHashedString& SeedKey()
{
	static const NHashedString key("FixedTimeSeed", false);
	return key;
}
} // namespace

// PostLoad and Reroll both read the time through this pointer, so replacing it controls every seed
// taken from the clock.
uint32_t (*SeedComponent::Clock)() = &SystemClock;

const NComponentTableRow SeedComponent::CreationRow{&NComponentTableRow::Handle<SeedComponent>, {"Seed"}};

SeedComponent::SeedComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SeedComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	int value = fixedTimeSeed;
	if (DoEZLoad(block, SeedKey(), value))
		fixedTimeSeed = value;
}

void SeedComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	// A non-zero seed from the definition or save is kept, so a loaded run repeats its draws.
	if (fixedTimeSeed != 0)
		return;
	fixedTimeSeed = static_cast<int32_t>(Clock());
	bSeededByClock = true;
	LogSeed();
}

NHashedString SeedComponent::GetSerialDataTag()
{
	static const NHashedString tag("Seed", false);
	return tag;
}

void SeedComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, SeedKey(), static_cast<int>(fixedTimeSeed));
}

void SeedComponent::Reroll(bool step)
{
	// The unsigned addition avoids signed overflow: 0x7fffffff steps to 0x80000000, and 0xffffffff
	// to 0, which the next Reroll replaces from the clock.
	if (step && fixedTimeSeed != 0)
		fixedTimeSeed = static_cast<int32_t>(static_cast<uint32_t>(fixedTimeSeed) + 1u);
	else
		fixedTimeSeed = static_cast<int32_t>(Clock());
	LogSeed();
}

void SeedComponent::LogSeed() const
{
	NCore* core = NCore::GetInstance();
	if (core == nullptr || !core->DoLogging())
		return;
	// The log reaches standard output too (the program's console filter passes "####" lines): one line.
	NLogf("#### Rerolled fixed time seed: 0x%08x", static_cast<uint32_t>(fixedTimeSeed));
}
