/*
 * Turns "Opportunity" blocks into weighted tables and rolls them on demand. DropLoot settles the
 * drop point, has RollCandidates list the entries for each roll, picks one with Draw and passes
 * its name to SpawnEntity, which builds, places and launches the entity. For OstrikHack tables the
 * player's HeldItems list is shared state: RollCandidates reads it and DropLoot appends to it, so
 * one roll affects the next. Picks and scatter use the same random stream, so adding, removing or
 * reordering a draw changes what follows for a given seed.
 */
#include "combat/LootComponent.h"

#include <cmath>

#include "combat/OstrikItemComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimServices.h"
#include "components/NFacingComponent.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "core/NTableSine.h"
#include "data/NDefMgr.h"
#include "physics/NPhysics.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"

namespace
{
NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

// The weighted pick uses the draw that excludes 1, so that its point stays below the total weight.
enum EDraw
{
	Draw_1Exc,
	Draw_0Exc,
	Draw_1Inc,
};

constexpr float FullTurn = 6.2831855f;
constexpr float QuarterTurn = 1.5707964f;
} // namespace

const NComponentTableRow LootComponent::CreationRow{&NComponentTableRow::Handle<LootComponent>, {"Loot"}};

LootComponent::LootComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void LootComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)node.ReadKey(Key("RNG"), RNG);
	for (NDefFileNodeIterator it = node.IterBegin(Key("Opportunity")); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		NHashedString name = gNullStr;
		float cap = -1.0f;
		float scalar = 1.0f;
		(void)block.ReadKey(Key("Name"), name);
		(void)block.ReadKey(Key("WeightCap"), cap);
		(void)block.ReadKey(Key("WeightScalar"), scalar);
		// Blocks with the same name, in this node or a later call, share one table and add to its
		// entries.
		LootOpportunity& table = Opportunities[name];
		(void)block.ReadKey(Key("OstrikHack"), table.OstrikHack);
		float sum = 0.0f;
		// The weights are summed first because the factor must be known before an entry is stored.
		// The sum covers this block's rolls only, not entries already in the table.
		for (NDefFileNodeIterator roll = block.IterBegin(Key("Roll")); roll; roll.Advance())
			sum += roll.Get().GetKeyValue(Key("Weight")).GetFloat();
		// With weights 4 and 16, a cap of 10 gives a factor of 0.5; a scalar of 2 then stores 4
		// and 16 again. Without a positive cap only the scalar applies.
		const float factor = cap > 0.0f ? cap / sum : 1.0f;
		for (NDefFileNodeIterator roll = block.IterBegin(Key("Roll")); roll; roll.Advance())
		{
			LootRoll entry;
			entry.Drop = roll.Get().GetKeyValue(Key("Drop"));
			entry.Weight = roll.Get().GetKeyValue(Key("Weight")).GetFloat() * factor * scalar;
			table.Entries.push(entry);
		}
		(void)block.ReadKey(Key("Rolls"), table.Rolls);
	}
	(void)node.ReadKey(Key("AttPoint"), AttPoint);
	(void)node.ReadKey(Key("Radius"), Radius);
	(void)node.ReadKey(Key("VelX"), VelX);
	(void)node.ReadKey(Key("VelY"), VelY);
	(void)node.ReadKey(Key("VelXRange"), VelXRange);
	(void)node.ReadKey(Key("VelYRange"), VelYRange);
	// Runs after the tables are filled, so a node can remove both inherited tables and its own.
	for (NDefFileNodeIterator it = node.IterBegin(Key("KillOp")); it; it.Advance())
	{
		NHashedString name;
		if (it.Get().ReadKey(Key("Name"), name))
			Opportunities.remove(name);
	}
}

NHashedString LootComponent::GetSerialDataTag()
{
	static const NHashedString tag("Loot", false);
	return tag;
}

void LootComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

float LootComponent::Draw(int which, float def)
{
	NRNGComponent* random = Resolve<NRNGComponent>(this);
	// Without a random component nothing is drawn, and the caller's default keeps the result
	// predictable.
	if (random == nullptr)
		return def;
	switch (which)
	{
	case Draw_0Exc:
		return random->GetFloat_0Exc(RNG);
	case Draw_1Inc:
		return random->GetFloat_1Inc(RNG);
	default:
		return random->GetFloat_1Exc(RNG);
	}
}

void LootComponent::RollCandidates(const LootOpportunity& table, NUtilVector<LootRoll>& candidates)
{
	// Starts from the full table on each roll, so removals made for the previous roll do not carry
	// over.
	candidates = table.Entries;
	if (!table.OstrikHack)
		return;
	GameHost* game = GameHost::Installed();
	OstrikItemComponent* held = game != nullptr ? Resolve<OstrikItemComponent>(game->GetPlayer()) : nullptr;
	if (held != nullptr)
	{
		for (uint32_t h = 0; h < held->HeldItems.Count; ++h)
		{
			// Walks backwards because erase shifts later entries down. The test comes before the
			// decrement, so the unsigned index ends cleanly at 0.
			for (uint32_t i = candidates.Count; i-- > 0;)
			{
				if (candidates.Data[i].Drop ^ held->HeldItems.Data[h])
					candidates.erase(i, 1);
			}
		}
	}
	// Also reached when the table had no entries to begin with. As the sole candidate with weight
	// 1, the fallback covers the whole range of the draw. It is added after the held items are
	// filtered out, so it can drop repeatedly.
	if (candidates.Count == 0)
	{
		LootRoll fallback;
		fallback.Drop = OstrikFallback;
		fallback.Weight = 1.0f;
		candidates.push(fallback);
	}
}

void LootComponent::DropLoot(NVec2* position, NHashedString* opportunity)
{
	NVec2 point(0.0f, 0.0f);
	if (position != nullptr)
		point = *position;
	else if (AttPoint == gNullStr)
	{
		if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(this))
			point = NVec2(spatial->Game_Curr.Position.x, spatial->Game_Curr.Position.y);
	}
	else if (NAnimComponent* anim = Resolve<NAnimComponent>(this))
		point = anim->GetAttachmentPosition(AttPoint);

	// A copy of the tables: a built entity's set-up may reach this component's definitions again.
	const NUtilMap<LootOpportunity, NHashedString> tables = Opportunities;
	NUtilVector<LootRoll> candidates;
	for (NUtilMapIter<LootOpportunity, NHashedString> it(tables); it.IsValid(); it.next())
	{
		if (opportunity != nullptr && !(*opportunity == it.GetKey()))
			continue;
		const LootOpportunity& table = it.GetValue();
		for (int32_t roll = 0; roll < table.Rolls; ++roll)
		{
			RollCandidates(table, candidates);
			double total = 0.0;
			for (uint32_t i = 0; i < candidates.Count; ++i)
				total += candidates.Data[i].Weight;
			// Weights 1 and 3 total 4; a draw of 0.5 gives e = 2, which misses [0, 1) and falls in
			// [1, 4), the second entry. The default 0 selects the first entry of positive weight.
			// The draw is made even if nothing can be chosen, so each roll takes its pick from the
			// stream.
			const double e = static_cast<double>(Draw(Draw_1Exc, 0.0f)) * total;
			// The first entry whose interval [a, a + w) holds e. No interval holds it when the table is
			// empty or its weights sum to 0 or less (or to NaN): that roll drops nothing.
			const LootRoll* chosen = nullptr;
			double a = 0.0;
			for (uint32_t i = 0; i < candidates.Count && chosen == nullptr; ++i)
			{
				const double w = candidates.Data[i].Weight;
				if (e >= a && e < a + w)
					chosen = &candidates.Data[i];
				a += w;
			}
			if (chosen == nullptr)
				continue;
			const NString drop = chosen->Drop;
			(void)SpawnEntity(drop, point);
			if (!table.OstrikHack)
				continue;
			GameHost* game = GameHost::Installed();
			if (OstrikItemComponent* held = game != nullptr ? Resolve<OstrikItemComponent>(game->GetPlayer()) : nullptr)
			{
				bool already = false;
				// Compares exact names, whereas RollCandidates filters ignoring case. The append
				// is seen by the next roll of this same call.
				for (uint32_t h = 0; h < held->HeldItems.Count && !already; ++h)
					already = held->HeldItems.Data[h] == drop;
				if (!already)
					held->HeldItems.push(drop);
			}
		}
	}
}

NEntity* LootComponent::SpawnEntity(const NString& name, const NVec2& point)
{
	// Tested before the suffix is added, since the file name would no longer be empty afterwards.
	if (name.IsEmpty())
		return nullptr;
	GameHost* game = GameHost::Installed();
	const NString file = game != nullptr ? game->ResolveSource(name + ".ndd") : name + ".ndd";
	if (file.IsEmpty())
		return nullptr;
	const NHashedString definition(file.getString(), false);
	NUtilVector<NHashedString> definitions;
	definitions.push(definition);
	// The class the file's last "Class" block names, else a plain entity.
	NHashedString className = NEntity::StaticGetClassName();
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(definition);
	for (NDefFileNodeIterator it = root.IterBegin(Key("Class")); it; it.Advance())
		(void)it.Get().ReadKey(Key("Name"), className);
	NEntity* entity = NAnimServices::Build(definitions, className);
	if (entity == nullptr)
		return nullptr;
	if (game != nullptr)
		game->AddDynamicEntity(entity);

	NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
	// An entity without a spatial component cannot be placed or flung, but it is already
	// registered with the game and is still returned.
	if (spatial == nullptr)
		return entity;
	const bool hasRandom = Resolve<NRNGComponent>(this) != nullptr;
	NVec2 scattered = point;
	if (hasRandom)
	{
		// Angle and radius are drawn in separate statements to fix their order in the stream.
		const float theta = FullTurn * Draw(Draw_1Exc, 0.0f);
		const float r = Radius * Draw(Draw_0Exc, 0.0f);
		// Sine a quarter turn ahead is cosine: an angle of 0 moves the drop by about r along x and
		// not along y.
		scattered.x += r * TableSine256(theta + QuarterTurn);
		scattered.y += r * TableSine256(theta);
	}
	spatial->Game_Curr.Position.x = scattered.x;
	spatial->Game_Curr.Position.y = scattered.y;
	const float z = spatial->Game_Curr.Position.z;
	// The move starts at the unscattered point, so the path between it and the scattered spot is
	// what gets tested. The entity keeps its own z.
	NPhysics::MoveToward(entity, NVec3(point.x, point.y, z), NVec3(scattered.x, scattered.y, z), GetHandle(), 0);

	NVec3 velocity(VelX, VelY, 0.0f);
	if (NFacingComponent* facing = Resolve<NFacingComponent>(this))
	{
		// Facing scales the base velocity only; the random spread below is added afterwards and is
		// not mirrored.
		const NVec3 scale = facing->GetFacingScalar();
		velocity.x *= scale.x;
		velocity.y *= scale.y;
	}
	if (hasRandom)
	{
		// Subtracting 0.5 centres the spread: a VelXRange of 100 adds between -50 and 50. The
		// default 0.5 would add nothing.
		velocity.x += VelXRange * (Draw(Draw_1Inc, 0.5f) - 0.5f);
		velocity.y += VelYRange * (Draw(Draw_1Inc, 0.5f) - 0.5f);
	}
	spatial->Game_Curr.Velocity = NVec3(velocity.x, velocity.y, 0.0f);
	// Follows the writes to Game_Curr, so initialisation starts from the final position and
	// velocity.
	spatial->Init();
	return entity;
}
