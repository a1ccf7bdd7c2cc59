/*
 * Builds a save-slot summary by reading individual blocks out of packages on disk. ReconcileSaves
 * is the guarded route: GetBothSaves first checks that the save exists, has the persistent data
 * set and is recent enough, and then FillOutSlotFromSave does the reading. FillOutSlotFromSave
 * makes none of these checks itself, so a direct caller has to choose the data set and know that
 * the save is usable. The small helpers above them turn one block into one or more members of the
 * summary.
 */
#include "objects/SaveResolution.h"

#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"
#include "entity/NSerialDataPackage.h"
#include "entity/NSerialResource.h"

namespace
{

// The oldest builds whose default save counts: their changelists must be above these.
constexpr uint32_t LastUnusableEngineChangelist = 3469;
constexpr uint32_t LastUnusableProjectChangelist = 1095;

const NHashedString& PersistentSetName()
{
	static const NHashedString name("set_persistent_metadata", false);
	return name;
}

const NHashedString& DefaultSaveName()
{
	static const NHashedString name("defaultsave", false);
	return name;
}

// Single values sit one level down, in the block's "EZNode" child, so EZFloat and EZInt go through
// here instead of reading the block itself.
const NDefFileNode& EZ(const NDefFileNode& block)
{
	static const NHashedString ez("EZNode", false);
	return block.GetChildByName(ez);
}

float EZFloat(const NDefFileNode& block, const char* key)
{
	return EZ(block).GetKeyValue(NHashedString(key, false)).GetFloat();
}

int32_t EZInt(const NDefFileNode& block, const char* key)
{
	return EZ(block).GetKeyValue(NHashedString(key, false)).GetInt();
}

// The first top-level block named name of a package, or the dummy node.
const NDefFileNode& Block(const NSerialDataPackage& package, const char* name)
{
	return package.TopNode.GetChildByName(NHashedString(name, false));
}

// Matches each "Datum" child by its "Name" against the table and stores its "Value" through the
// member pointer: Name "Coins" with Value 12 sets coins to 12. Unlisted names are ignored, and a
// repeated name keeps the last value. A new counter needs a member in SnoopedData and a row here.
void ReadData(SnoopedData& data, const NDefFileNode& block)
{
	struct Counter
	{
		const char* Name;
		int32_t SnoopedData::*Member;
	};
	static const Counter counters[] = {{"Keys", &SnoopedData::keys},       {"Coins", &SnoopedData::coins},
	                                   {"Ammo", &SnoopedData::ammo},       {"Bombs", &SnoopedData::bombs},
	                                   {"KeysCap", &SnoopedData::keysCap}, {"CoinsCap", &SnoopedData::coinsCap},
	                                   {"AmmoCap", &SnoopedData::ammoCap}, {"BombsCap", &SnoopedData::bombsCap}};
	static const NHashedString DatumName("Datum", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString ValueKey("Value", false);
	for (NDefFileNodeIterator it = block.IterBegin(DatumName); it; it.Advance())
	{
		const NHashedString name = it.Get().GetKeyValue(NameKey).GetHashed();
		for (const Counter& counter : counters)
			if (name == NHashedString(counter.Name, false))
				data.*counter.Member = it.Get().GetKeyValue(ValueKey).GetInt();
	}
}

void ReadSecondary(SnoopedData& data, const NDefFileNode& block)
{
	static const NHashedString LocationName("Location", false);
	static const NHashedString EquipmentName("Equipment", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString CapacityKey("Capacity", false);
	static const NHashedString DefinitionKey("Definition", false);
	static const NHashedString Secondary("Secondary", false);
	for (NDefFileNodeIterator location = block.IterBegin(LocationName); location; location.Advance())
	{
		const NDefFileNode& place = location.Get();
		// Just the location named "Secondary" counts, and it must also carry a "Capacity" key.
		if (!place.HasKey(NameKey) || !place.HasKey(CapacityKey) || place.GetKeyValue(NameKey).GetHashed() != Secondary)
			continue;
		// When several items have a "Definition", the last one stays.
		for (NDefFileNodeIterator item = place.IterBegin(EquipmentName); item; item.Advance())
			if (item.Get().HasKey(DefinitionKey))
				data.secondary = item.Get().GetKeyValue(DefinitionKey);
	}
}

} // namespace

bool SaveResolution::GetBothSaves(const NPlayerProfile& profile, NHashedString& name)
{
	NSerialResource* store = NSerialResource::GetInstance();
	NVersionComparison comparison;
	// Starting from the largest value means that a file changelist HasDataSet does not fill in
	// passes the test below.
	comparison.FileEngineChangelist = 0xFFFFFFFFu;
	comparison.FileProjectChangelist = 0xFFFFFFFFu;
	comparison.EngineChangelist = 0xFFFFFFFFu;
	comparison.ProjectChangelist = 0xFFFFFFFFu;
	if (!store->HasSavedGame(profile, DefaultSaveName()))
		return false;
	if (!store->HasDataSet(profile, store->GetSavedGame(profile, DefaultSaveName()), PersistentSetName(), &comparison))
		return false;
	// Both numbers must be above their limits: 3470 with 1096 is the lowest pair accepted, while
	// 3470 with 1095 is refused.
	if (comparison.FileEngineChangelist <= LastUnusableEngineChangelist ||
	    comparison.FileProjectChangelist <= LastUnusableProjectChangelist)
		return false;
	name = PersistentSetName();
	return true;
}

void SaveResolution::ReconcileSaves(SnoopedData& data, const NPlayerProfile& profile)
{
	// Resetting before the check leaves bValid false when there is no usable save, whatever data
	// held before.
	data = SnoopedData();
	NHashedString setName;
	if (!GetBothSaves(profile, setName))
		return;
	SnoopedData record;
	FillOutSlotFromSave(record, profile, setName, true);
	data = record;
}

void SaveResolution::FillOutSlotFromSave(SnoopedData& data, const NPlayerProfile& profile, const NHashedString& dataSet,
                                         bool fromMetadata)
{
	NSerialResource* store = NSerialResource::GetInstance();
	const NSavedGame save = store->GetSavedGame(profile, DefaultSaveName());
	// The read results are dropped on purpose: a package that could not be read yields dummy
	// blocks, and the IsDummy tests below then skip its members.
	NSerialDataPackage player;
	NSerialDataPackage world;
	NSerialDataPackage events;
	(void)store->SnoopAtDisk(player, PlayerGUID, profile, save, dataSet, nullptr);
	(void)store->SnoopAtDisk(world, WorldGUID, profile, save, dataSet, nullptr);
	(void)store->SnoopAtDisk(events, SessionEventGUID, profile, save, dataSet, nullptr);
	data.bValid = true;

	const NDefFileNode& health = Block(player, "Health");
	// Without this test, a missing block would overwrite the members with whatever an absent key
	// converts to.
	if (!health.IsDummy)
	{
		data.health = EZFloat(health, "Health");
		data.maxHealth = EZFloat(health, "MaxHealth");
		data.shield = EZFloat(health, "Shield");
	}
	const NDefFileNode& playTime = Block(events, "PlayTime");
	if (!playTime.IsDummy)
		data.playTime = EZFloat(playTime, "PlayTime");
	const NDefFileNode& streak = Block(events, "Streak");
	if (!streak.IsDummy)
		data.streak = EZInt(streak, "Streak");
	const NDefFileNode& counters = Block(player, "Data");
	if (!counters.IsDummy)
		ReadData(data, counters);
	const NDefFileNode& equipment = Block(player, "Equipment");
	if (!equipment.IsDummy)
		ReadSecondary(data, equipment);
	const NDefFileNode& lives = Block(player, "Lives");
	// The persistent set gives the starting lives as stored. Any other set gives the current count
	// plus one, so a stored 2 is shown as 3.
	if (!lives.IsDummy)
		data.lives = fromMetadata ? EZInt(lives, "StartingLives") : EZInt(lives, "Lives") + 1;
	const NDefFileNode& plus = Block(player, "NewGamePlus");
	if (!plus.IsDummy)
		data.actualLevel = EZInt(plus, "ActualLevel");
	const NDefFileNode& place = Block(world, "World");
	if (!place.IsDummy)
	{
		const NDefFileNode& ez = EZ(place);
		data.mapName = ez.GetKeyValue(NHashedString("NextLoc.Map", false)).GetHashed();
		const NString campaign(ez.GetKeyValue(NHashedString("NextLoc.Campaign", false)).GetHashed().getString());
		NUtilVector<NString> pieces;
		(void)campaign.Split(NString("_"), pieces);
		// A campaign "cave_two" splits into "cave" and "two", which makes the table
		// "cave_Strings". If the split gives no pieces, the whole campaign name is used instead.
		const NString first = pieces.Count > 0 ? pieces.Data[0] : campaign;
		data.stringsTable = (first + "_Strings").GetHashed();
	}
	data.bFromMetadata = fromMetadata;
}
