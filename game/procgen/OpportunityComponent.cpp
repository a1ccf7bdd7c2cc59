/*
 * Turns the spawn templates of definition files into opportunities, each bound to a spawn point of
 * a board. ParseOpsList reads the templates, SurveySpawnPoints and SpawnPointCapacity measure what
 * prefabs and boards can offer, and BoundOpsList takes such figures to correct and report
 * templates that cannot work. AssignOpportunities then picks templates by weight, expands them by
 * their count and lets Reserve find a free spawn point for each. The reserved list carries the
 * GUIDs already taken from call to call. Choices are drawn from the rng in loop order, so
 * reordering the steps changes the result for the same seed.
 */
#include "procgen/OpportunityComponent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/NLog.h"
#include "core/NMersenne.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "procgen/GenBoard.h"
#include "procgen/TavrinProcGen.h"
#include "procgen/WeightedPicker.h"
#include "base/GameHost.h"
#include "procgen/GenerationHost.h"
#include "world/TavrinWorld.h"

namespace
{

// Leaves value alone when the key is absent, so a caller must use it only after true. ParseOpsList
// relies on this to keep a field's default when its key is missing.
bool HasKey(const NDefFileNode& node, const NHashedString& key, NString& value)
{
	if (!node.HasKey(key))
		return false;
	value = node.GetKeyValue(key);
	return true;
}

// Text that does not start with a number gives 0, and anything after the digits is ignored.
int32_t ReadInt(const NString& text)
{
	return static_cast<int32_t>(std::strtol(text.getString() != nullptr ? text.getString() : "", nullptr, 10));
}

// strtod also accepts "nan" and "inf", which is why BoundOpsList tests the weights for being
// finite.
float ReadFloat(const NString& text)
{
	return static_cast<float>(std::strtod(text.getString() != nullptr ? text.getString() : "", nullptr));
}

NString WithExtension(const NString& text)
{
	return text + ".ndd";
}

// The game's resolution of a definition name (with its kernel or campaign prefix), hashed; empty when no
// source holds it or there is no game.
NHashedString Resolved(const NString& src)
{
	GameHost* game = GameHost::Installed();
	const NString name = game != nullptr ? game->ResolveSource(src) : NString();
	return NHashedString(name.getString() != nullptr ? name.getString() : "", false);
}

bool Contains(const NUtilVector<NHashedString>& list, const NHashedString& name)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i] == name)
			return true;
	return false;
}

bool Contains(const NUtilVector<unsigned int>& list, unsigned int value)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i] == value)
			return true;
	return false;
}

// The instance definitions' spawn points, each definition read once: an assignment asks about every
// instance of its board once per opportunity.
class SpawnPointTags
{
public:
	// Whether the instance's definition names a spawn-point template and carries one of tags.
	bool Fits(const EntityInstance& instance, const NUtilVector<NHashedString>& tags)
	{
		const Entry* entry = Read(instance.InstanceID);
		if (entry == nullptr)
		{
			// A definition that is no spawn point is stored as well, so that it is not read again
			// for the next opportunity. The second lookup is needed because made ends with this
			// block, while entry must point at the stored copy.
			Entry made;
			made.SpawnPoint = OpportunityComponent::ReadSpawnPoint(instance.InstanceID, made.Tags);
			Read.insert(made, instance.InstanceID);
			entry = Read(instance.InstanceID);
		}
		if (!entry->SpawnPoint)
			return false;
		// One shared tag is enough. A spawn point without tags fits nothing.
		for (uint32_t i = 0; i < entry->Tags.Count; ++i)
			if (Contains(tags, entry->Tags.Data[i]))
				return true;
		return false;
	}

private:
	struct Entry
	{
		bool SpawnPoint = false;
		NUtilVector<NHashedString> Tags;
	};
	NUtilMap<Entry, int32_t> Read;
};

// The templates of ops that take part in pass, as AssignOpportunities collects them.
bool TakesPart(const OpStruct& op, ESpawnOpRole pass)
{
	// The role "any" joins both the primary and the secondary pass, but not the pass without a
	// role, which takes only templates that have none.
	return pass == ESpawnOpRole_None ? op.role == ESpawnOpRole_None : op.role == pass || op.role == ESpawnOpRole_Any;
}

bool SameTags(const NUtilVector<NHashedString>& a, const NUtilVector<NHashedString>& b)
{
	// The order counts: the same tags listed differently are not the same here. For
	// AssignOpportunities that costs only one more search of the board.
	if (a.Count != b.Count)
		return false;
	for (uint32_t i = 0; i < a.Count; ++i)
		if (!(a.Data[i] == b.Data[i]))
			return false;
	return true;
}

const char* TextOf(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

const char* TextOf(const NHashedString& name)
{
	return name.getString() != nullptr ? name.getString() : "";
}

} // namespace

const NComponentTableRow OpportunityComponent::CreationRow{&NComponentTableRow::Handle<OpportunityComponent>,
                                                           {"Opportunity"}};

OpportunityComponent::OpportunityComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString OpportunityComponent::GetSerialDataTag()
{
	static const NHashedString tag("Spawn", false);
	return tag;
}

void OpportunityComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

// Flattens every Template of every Opportunity in every Opportunities list into out, in document
// order and behind what out already holds. A missing key leaves the field at the default of its
// struct.
void OpportunityComponent::ParseOpsList(const NDefFileNode& root, NUtilVector<OpStruct>& out)
{
	static const NHashedString opportunities("Opportunities");
	static const NHashedString opportunity("Opportunity");
	static const NHashedString templateName("Template");
	static const NHashedString spawn("Spawn");
	static const NHashedString option("Option");
	static const NHashedString srcKey("Src");
	static const NHashedString countKey("Count");
	static const NHashedString costKey("Cost");
	static const NHashedString weightKey("Weight");
	static const NHashedString roleKey("Role");
	static const NHashedString tagKey("Tag");
	static const NHashedString limitKey("Limit");
	for (NDefFileNodeIterator lists = root.IterBegin(opportunities); lists; lists.Advance())
		for (NDefFileNodeIterator each = lists.Get().IterBegin(opportunity); each; each.Advance())
			for (NDefFileNodeIterator it = each.Get().IterBegin(templateName); it; it.Advance())
			{
				const NDefFileNode& block = it.Get();
				OpStruct op;
				NString value;
				if (HasKey(block, srcKey, value))
					op.src = WithExtension(value);
				if (HasKey(block, countKey, value))
					op.count = ReadInt(value);
				if (HasKey(block, costKey, value))
					op.cost = ReadFloat(value);
				if (HasKey(block, weightKey, value))
					op.weight = ReadFloat(value);
				if (HasKey(block, roleKey, value))
				{
					// A word other than these three leaves the role at its default.
					if (value ^ "any")
						op.role = ESpawnOpRole_Any;
					else if (value ^ "primary")
						op.role = ESpawnOpRole_Primary;
					else if (value ^ "secondary")
						op.role = ESpawnOpRole_Secondary;
				}
				for (NDefFileNodeIterator tag = block.IterBegin(spawn); tag; tag.Advance())
					if (HasKey(tag.Get(), tagKey, value))
						op.spawnTags.push(NHashedString(value.getString() != nullptr ? value.getString() : ""));
				for (NDefFileNodeIterator opt = block.IterBegin(option); opt; opt.Advance())
				{
					OpOption entry;
					if (HasKey(opt.Get(), srcKey, value))
						entry.src = WithExtension(value);
					if (HasKey(opt.Get(), costKey, value))
						entry.cost = ReadFloat(value);
					if (HasKey(opt.Get(), limitKey, value))
						entry.limit = ReadInt(value);
					op.options.push(entry);
				}
				out.push(op);
			}
}

// Answers whether the instance's definition file uses one of the spawn-point templates below, and
// collects its tag names. The tags are cleared first, so after false the list is empty; after true
// it may be empty too, when the definition carries no tags.
bool OpportunityComponent::ReadSpawnPoint(int32_t instanceId, NUtilVector<NHashedString>& tags)
{
	static const NHashedString entInst("EntInst");
	static const NHashedString templateKey("Template");
	static const NHashedString tagBlock("Tag");
	static const NHashedString nameKey("Name");
	static const NHashedString spawnPoints[] = {
	    NHashedString("Op Spawn Point"),      NHashedString("Enemy Spawn Point"),  NHashedString("Chest Spawn Point"),
	    NHashedString("Hanging Spawn Point"), NHashedString("Flying Spawn Point"), NHashedString("NPC Spawn Point"),
	    NHashedString("Reward Spawn Point")};
	tags.clear();
	GenerationHost* game = GenerationHost::Installed();
	const NString prefix = game != nullptr ? game->GetCampaignPrefix() : NString();
	char file[512];
	// The id is written as eight hexadecimal digits: 255 gives "EntInst_000000ff.ndd" behind the
	// campaign prefix, and a negative id is printed as its unsigned 32-bit pattern.
	std::snprintf(file, sizeof(file), "%sEntInst_%08x.ndd", TextOf(prefix), static_cast<uint32_t>(instanceId));
	NDefMgr* defs = NDefMgr::GetInstance();
	const NHashedString fileName(file, false);
	// Asked before the definition is fetched: an instance without a file of its own simply is no
	// spawn point.
	if (!defs->FastFileExists(fileName))
		return false;
	const NDefFileNode& root = defs->GetDefMapRef(fileName);
	const NDefFileNode& block = root.GetChildByName(entInst);
	if (block.IsDummy || !block.HasKey(templateKey))
		return false;
	const NHashedString templateName(block.GetKeyValue(templateKey).getString());
	bool known = false;
	for (const NHashedString& name : spawnPoints)
		known = known || name == templateName;
	if (!known)
		return false;
	// The names sit two levels deep: a Tag block whose children are again called Tag, each with a
	// Name. Children without a Name are passed over.
	for (NDefFileNodeIterator it = root.GetChildByName(tagBlock).IterBegin(tagBlock); it; it.Advance())
		if (it.Get().HasKey(nameKey))
			tags.push(NHashedString(TextOf(it.Get().GetKeyValue(nameKey))));
	return true;
}

// Walks every prefab cell of the world and gathers two facts: the distinct tags carried by any
// spawn point, and the largest number of spawn points in one cell. An instance id that occurs
// twice in a cell counts twice, though its definition is read once.
SpawnPointSurvey OpportunityComponent::SurveySpawnPoints(const TavrinWorld& world)
{
	SpawnPointSurvey survey;
	// Instance definitions repeat across the library's cells: each is read once.
	NUtilMap<NUtilVector<NHashedString>, int32_t> read;
	// Remembers ids that turned out to be something else; without it their definitions would be
	// read again at each occurrence.
	NUtilVector<int32_t> notSpawnPoints;
	for (NUtilMapIter<NUtilMap<TavrinPrefab, int>, int> column(world.Prefabs); column.IsValid(); column.next())
		for (NUtilMapIter<TavrinPrefab, int> cell(column.GetValue()); cell.IsValid(); cell.next())
		{
			const TavrinPrefab& prefab = cell.GetValue();
			int32_t points = 0;
			for (uint32_t i = 0; i < prefab.Entities.Count; ++i)
			{
				const int32_t id = prefab.Entities.Data[i].InstanceID;
				const NUtilVector<NHashedString>* tags = read(id);
				if (tags == nullptr)
				{
					bool known = false;
					for (uint32_t n = 0; n < notSpawnPoints.Count && !known; ++n)
						known = notSpawnPoints.Data[n] == id;
					if (known)
						continue;
					NUtilVector<NHashedString> carried;
					if (!ReadSpawnPoint(id, carried))
					{
						notSpawnPoints.push(id);
						continue;
					}
					read[id] = carried;
					tags = read(id);
					for (uint32_t t = 0; t < carried.Count; ++t)
						if (!Contains(survey.tags, carried.Data[t]))
							survey.tags.push(carried.Data[t]);
				}
				++points;
			}
			survey.mostPerCell = points > survey.mostPerCell ? points : survey.mostPerCell;
		}
	return survey;
}

// An upper bound, not a count: it assumes that every quarter holds as many spawn points as the
// fullest cell. A board from (0,0) to (3,2) has 3 x 2 rooms of 4 quarters, 24 in all; with 5
// points in the fullest cell the capacity is 120.
int32_t OpportunityComponent::SpawnPointCapacity(const SpawnPointSurvey& survey, const NUtilVector<GenBoard>& boards)
{
	int64_t quarters = 0;
	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		const int64_t width = static_cast<int64_t>(board.x1) - board.x0;
		const int64_t height = static_cast<int64_t>(board.y1) - board.y0;
		if (width > 0 && height > 0)
			quarters += 4 * width * height;
		// From here on, one spawn point per cell is enough to reach the limit below, so further
		// boards cannot change the answer.
		if (quarters > INT32_MAX)
			break;
	}
	const int64_t capacity = quarters * survey.mostPerCell;
	return capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
}

// Corrects ops in place and logs each correction, so that a faulty template costs its own spawns
// and not the whole level. The file name is used only in the messages; capacity and carried are
// expected from SpawnPointCapacity and the survey.
void OpportunityComponent::BoundOpsList(const char* file, OpportunityType type, int32_t capacity,
                                        const NUtilVector<NHashedString>& carried, NUtilVector<OpStruct>& ops)
{
	for (uint32_t i = 0; i < ops.Count; ++i)
	{
		OpStruct& op = ops.Data[i];
		if (!std::isfinite(op.weight) || op.weight < 0.0f)
		{
			// Templates are numbered from 1 in the messages. A weight of 0 keeps the template in
			// the list but adds nothing to the sum, whereas a single NaN would make the sum of the
			// whole pass NaN.
			NLogDevErrorf("\"%s\", template %u (\"%s\"): Weight %g is not a number from 0 up; it is taken as 0.", file,
			              i + 1, TextOf(op.src), static_cast<double>(op.weight));
			op.weight = 0.0f;
		}
		if (op.count > capacity)
		{
			NLogDevErrorf("\"%s\", template %u (\"%s\"): Count %d is more than the %d spawn points this level can "
			              "hold; it makes %d.",
			              file, i + 1, TextOf(op.src), op.count, capacity, capacity);
			op.count = capacity;
		}
		// AssignOpportunities already spawns nothing for a template without source or tags, so
		// there is nothing to match.
		if (op.src.IsEmpty() || op.spawnTags.Count == 0)
			continue;
		bool fits = false;
		for (uint32_t t = 0; t < op.spawnTags.Count && !fits; ++t)
			fits = Contains(carried, op.spawnTags.Data[t]);
		if (fits)
			continue;
		NLogDevErrorf("\"%s\", template %u (\"%s\"): no spawn point of the map's prefab library carries its Spawn "
		              "Tag \"%s\"; it spawns nothing.",
		              file, i + 1, TextOf(op.src), TextOf(op.spawnTags.Data[0]));
		// Without tags the template spawns nothing when picked, but its weight stays: it can still
		// be drawn and use up the pass, and the odds of the others do not shift.
		op.spawnTags.clear();
	}

	ESpawnOpRole passes[2] = {ESpawnOpRole_None, ESpawnOpRole_None};
	int passCount = 1;
	if (type == OpportunityType_Enemy)
	{
		passes[0] = ESpawnOpRole_Primary;
		passes[1] = ESpawnOpRole_Secondary;
		passCount = 2;
	}
	// Indexed by the role's enum value, so the names must stay in the order of ESpawnOpRole.
	static const char* const passNames[] = {"no-role", "primary", "secondary", "any"};
	for (int p = 0; p < passCount; ++p)
	{
		// Summed as the draw sums them, in single precision.
		float total = 0.0f;
		uint32_t takers = 0;
		for (uint32_t i = 0; i < ops.Count; ++i)
			if (TakesPart(ops.Data[i], passes[p]))
			{
				total += ops.Data[i].weight;
				++takers;
			}
		// Weights that are finite one by one can still add up to infinity: two of 3e38 exceed the
		// float range. The test matches the one in AssignOpportunities, so the message appears for
		// just those passes that are skipped there.
		if (takers > 0 && !(total > 0.0f && std::isfinite(total)))
			NLogDevErrorf("\"%s\": the Weights of the %u %s templates sum to %g; that pass draws nothing.", file,
			              takers, passNames[passes[p]], static_cast<double>(total));
	}
}

namespace
{

// AssignOpportunities_Reserve with the spawn points read so far.
bool Reserve(AssignedOpportunity& opp, NUtilVector<unsigned int>& reserved, NMersenne* rng, const GenBoard& board,
             const NUtilVector<GenBoard>& boards, OpportunityType type, SpawnPointTags& spawnPoints);

} // namespace

bool OpportunityComponent::AssignOpportunities(NUtilVector<AssignedOpportunity>& out,
                                               NUtilVector<unsigned int>& reserved, NMersenne* rng,
                                               const GenBoard& board, const NUtilVector<GenBoard>& boards,
                                               OpportunityType type, const NUtilVector<OpStruct>& ops,
                                               const NUtilVector<NHashedString>& extraDefs)
{
	// The passes of an enemy board depend on its phase: 0 gives primary and secondary, 1 only
	// primary, 2 both and a third one of either role chosen by a random draw. Any other phase
	// gives none. Each pass picks one template at most.
	NUtilVector<ESpawnOpRole> passes;
	if (type == OpportunityType_Enemy)
	{
		if (board.phase == 0 || board.phase == 1 || board.phase == 2)
			passes.push(ESpawnOpRole_Primary);
		if (board.phase == 0 || board.phase == 2)
			passes.push(ESpawnOpRole_Secondary);
		if (board.phase == 2)
			passes.push(rng->GetRand(2, 0) != 0 ? ESpawnOpRole_Secondary : ESpawnOpRole_Primary);
	}
	else if (type == OpportunityType_Plain)
		passes.push(ESpawnOpRole_None);

	NUtilVector<AssignedOpportunity> made;
	for (uint32_t p = 0; p < passes.Count; ++p)
	{
		const ESpawnOpRole pass = passes.Data[p];
		WeightedPicker<OpStruct> picker;
		float total = 0.0f;
		for (uint32_t i = 0; i < ops.Count; ++i)
		{
			if (!TakesPart(ops.Data[i], pass))
				continue;
			picker.Add(ops.Data[i], ops.Data[i].weight);
			total += ops.Data[i].weight;
		}
		// A pass with nothing to draw, or whose weights leave nothing drawable (a sum of 0 or less, or one
		// beyond the float range), is skipped without a draw.
		if (picker.entries.Count == 0 || !(total > 0.0f) || !std::isfinite(total))
			continue;
		const OpStruct* drawn = picker.GetElement(rng);
		if (drawn == nullptr)
			continue;
		const OpStruct chosen = *drawn;
		// Uses of each option within this pick, compared with its limit below. They start again
		// from 0 for the next pass, even if it draws the same template.
		NUtilVector<int32_t> uses;
		for (uint32_t o = 0; o < chosen.options.Count; ++o)
			uses.push(0);
		if (chosen.src.IsEmpty() || chosen.spawnTags.Count == 0)
			continue;
		// Every repetition resolves the same names: once per pick.
		const NHashedString resolved = Resolved(chosen.src);
		NUtilVector<NHashedString> resolvedOptions;
		for (uint32_t o = 0; o < chosen.options.Count; ++o)
			resolvedOptions.push(Resolved(chosen.options.Data[o].src));
		for (int32_t n = 0; n < chosen.count; ++n)
		{
			AssignedOpportunity opp;
			opp.defs.push(resolved);
			if (chosen.options.Count > 0)
			{
				// An option is drawn for each repetition, also when its limit is already reached.
				// With a single option of limit 2 and a count of 3, the third opportunity is made
				// without it rather than drawn again; a limit of 0 or less never runs out.
				const int32_t i = rng->GetRand(static_cast<int32_t>(chosen.options.Count), 0);
				const OpOption& option = chosen.options.Data[i];
				if (option.limit <= 0 || uses.Data[i] < option.limit)
				{
					++uses.Data[i];
					opp.defs.push(resolvedOptions.Data[i]);
				}
			}
			for (uint32_t e = 0; e < extraDefs.Count; ++e)
				opp.defs.push(extraDefs.Data[e]);
			opp.spawnTags = chosen.spawnTags;
			// Placeholder until Reserve writes the GUID of the spawn point it found.
			opp.spawnPoint = 0xFFFFFFFFu;
			made.push(opp);
		}
	}

	// Wanting nothing is a success; false is kept for the case where opportunities were made and
	// none found a place.
	if (made.Count == 0)
		return true;
	// Reservations go into a copy, and the caller's list is replaced only when something was
	// placed. Opportunities that found no spot are dropped without a sign as long as at least one
	// succeeded.
	NUtilVector<unsigned int> kept = reserved;
	// Reservations only take spawn points away, and a failed one draws nothing: once the tags of an
	// opportunity found no spawn point, every later opportunity with the same tags fails alike, so it is
	// removed without another look at the board (a template's count may be as large as the level holds).
	NUtilVector<NUtilVector<NHashedString>> exhausted;
	NUtilVector<AssignedOpportunity> placed;
	SpawnPointTags spawnPoints;
	for (uint32_t at = 0; at < made.Count; ++at)
	{
		bool known = false;
		for (uint32_t e = 0; e < exhausted.Count && !known; ++e)
			known = SameTags(exhausted.Data[e], made.Data[at].spawnTags);
		if (!known && Reserve(made.Data[at], kept, rng, board, boards, type, spawnPoints))
			placed.push(made.Data[at]);
		else if (!known)
			exhausted.push(made.Data[at].spawnTags);
	}
	// Every opportunity failed: nothing was reserved.
	if (placed.Count == 0)
		return false;
	reserved = kept;
	out.append(placed);
	return true;
}

bool OpportunityComponent::AssignOpportunities_Reserve(AssignedOpportunity& opp, NUtilVector<unsigned int>& reserved,
                                                       NMersenne* rng, const GenBoard& board,
                                                       const NUtilVector<GenBoard>& boards, OpportunityType type)
{
	// The cache lives for this one call, so definitions are read anew each time;
	// AssignOpportunities shares one across all its reservations instead.
	SpawnPointTags spawnPoints;
	return Reserve(opp, reserved, rng, board, boards, type, spawnPoints);
}

namespace
{

// Collects the free spawn points of the board that fit the tags, narrows them for enemies and
// picks one at random. On success opp gets the GUID and reserved grows by it; on false both are
// left as they were.
bool Reserve(AssignedOpportunity& opp, NUtilVector<unsigned int>& reserved, NMersenne* rng, const GenBoard& board,
             const NUtilVector<GenBoard>& boards, OpportunityType type, SpawnPointTags& spawnPoints)
{
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (world == nullptr)
		return false;
	NUtilVector<EntityInstance> candidates;
	// The upper bounds are exclusive. Candidates are gathered column by column, then in the entity
	// order of each room, and the random index refers to this order.
	for (int32_t x = board.x0; x < board.x1; ++x)
		for (int32_t y = board.y0; y < board.y1; ++y)
		{
			const TavrinRoom& room = world->RoomSlot(x, y);
			for (uint32_t i = 0; i < room.Entities.Count; ++i)
			{
				const EntityInstance& instance = room.Entities.Data[i];
				if (!spawnPoints.Fits(instance, opp.spawnTags))
					continue;
				// A quarter whose layout has no opening, climb or door is a walled-in pocket (a dead end the
				// flow layout cut back): nobody reaches what stands there.
				const NPoint q(instance.QuarterX, instance.QuarterY);
				if ((rng != nullptr ? TavrinProcGen::SampleLayout(q, board, *rng, boards) : board.GetCell(q.x, q.y)) ==
				    0)
					continue;
				// Compared in the same unsigned form in which GUIDs are added to reserved below.
				if (Contains(reserved, static_cast<unsigned int>(instance.GUID)))
					continue;
				candidates.push(instance);
			}
		}
	// Keeps enemies away from the ways into the board. This can remove every candidate, and the
	// reservation then fails although fitting spawn points exist. Without an rng the step is
	// skipped.
	if (type == OpportunityType_Enemy && candidates.Count > 0 && rng != nullptr)
	{
		NPoint topLeft;
		NPoint bottomRight;
		PackQCoords(NPoint(board.x0, board.y0), NPoint(0, 0), topLeft);
		// x1 and y1 lie just outside the board, so the last room is one less, and (1, 1) selects
		// its far quarter. The two corners mark the outermost quarter columns and rows.
		PackQCoords(NPoint(board.x1 - 1, board.y1 - 1), NPoint(1, 1), bottomRight);
		NUtilVector<EntityInstance> open;
		for (uint32_t i = 0; i < candidates.Count; ++i)
		{
			const EntityInstance& c = candidates.Data[i];
			const NPoint q(c.QuarterX, c.QuarterY);
			const uint32_t bits = TavrinProcGen::SampleLayout(q, board, *rng, boards);
			// Bit 64 excludes a quarter anywhere on the board. The side bits count only at the
			// matching edge: bit 1 excludes a quarter in the leftmost column, where the opening
			// leads out of the board, but not one column further in, where it leads to a
			// neighbouring quarter.
			const bool excluded = (bits & 64u) != 0 || (q.x == topLeft.x && (bits & 1u) != 0) ||
			                      (q.x == bottomRight.x && (bits & 2u) != 0) ||
			                      (q.y == topLeft.y && (bits & (16u | 4u)) != 0) ||
			                      (q.y == bottomRight.y && (bits & (32u | 8u)) != 0);
			if (!excluded)
				open.push(c);
		}
		candidates = open;
	}
	if (candidates.Count == 0)
		return false;
	const int32_t count = static_cast<int32_t>(candidates.Count);
	int32_t index;
	if (rng != nullptr)
		index = rng->GetRand(count, 0);
	else
		index = static_cast<int32_t>((static_cast<double>(std::rand()) + 0.5) * (1.0 / 2147483648.0) * count);
	// Keeps the index inside the list whatever the draw gave; an index out of range selects the
	// last candidate.
	if (index < 0 || index >= count)
		index = count - 1;
	opp.spawnPoint = static_cast<uint32_t>(candidates.Data[index].GUID);
	reserved.push(opp.spawnPoint);
	return true;
}

} // namespace
