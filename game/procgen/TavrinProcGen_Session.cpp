// Session planning: the two maps' palettes, music, narrators, bosses and minibosses, drawn from the option
// lists and the set pieces of the maps' prefab libraries.
#include "procgen/TavrinProcGen.h"

#include "core/NLog.h"
#include "core/NMersenne.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "procgen/LayoutInputs.h"
#include "base/GameHost.h"
#include "procgen/GenerationHost.h"
#include "world/TavrinWorld.h"

namespace
{

// The order is the plan order: entry 0 becomes the first plan and entry 1 the one with isSecondMap
// set. Later loops index maps, details and MapNames with the same number, so the three must stay
// in step.
const char* const MapNames[2] = {"City", "Wilderness"};
// The position of a set decides its slots in plan.palettes: set c fills 2c (fore) and 2c + 1
// (back), so "Inn" at 2 fills 4 and 5.
const char* const PaletteSets[6] = {"Main", "Shop", "Inn", "Vanguard", "Seeker", "Challenge"};
// The position of a set is also its slot in plan.music.
const char* const MusicSets[4] = {"Main", "Shop", "Challenge", "Boss"};
const char* const Phases[3] = {"Intro", "Middle", "Outro"};

// The zeros stand when a set offers no pair; 0 is also the index FindPaletteIndexByName gives for
// a name it does not find.
struct PalettePair
{
	int32_t fore = 0;
	int32_t back = 0;
};

// Names seen in first-seen order (exact text) with the region indices recorded under each (hashed name).
struct NamedRegions
{
	NUtilVector<NString> names;
	// A region is recorded once per Add, so a set piece that lists the same name twice appears
	// twice here and is twice as likely to be drawn for it.
	NUtilMap<NUtilVector<int32_t>, NHashedString> regions;

	void Add(const NString& name, int32_t region)
	{
		// The region is recorded before the search through names, because that search returns
		// early for a name already known.
		NUtilVector<int32_t>& list = regions[NHashedString(name.getString())];
		list.push(region);
		for (uint32_t i = 0; i < names.Count; ++i)
			if (names.Data[i] == name)
				return;
		names.push(name);
	}
	const NUtilVector<int32_t>* Of(const NString& name) const { return regions(NHashedString(name.getString())); }
};

bool Listed(const NUtilVector<NString>& list, const NString& name)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i] == name)
			return true;
	return false;
}

// One draw over count entries: the index, or -1 for an empty list (logged with what was wanted).
int32_t Draw(NMersenne& rng, uint32_t count, const char* what, const char* map, const char* set = "")
{
	// GetRand's upper bound is exclusive: a count of 4 gives 0 to 3. With a count of 0 no result
	// can pass the range check below, so an empty list always ends in the log and -1.
	const int32_t index = rng.GetRand(static_cast<int32_t>(count), 0);
	if (index < 0 || static_cast<uint32_t>(index) >= count)
	{
		// The space is written only after a non-empty set: "Main" and "tune" read as "no Main
		// tune", while a call without a set leaves no double space.
		NLogDevErrorf("Session planning: no %s%s%s for the map \"%s\"; the default is taken.", set, *set ? " " : "",
		              what, map);
		return -1;
	}
	return index;
}

// Fills lists[c] with the pairs of every set named PaletteSets[c]. Sets of the same name are
// pooled, other names are ignored, and a pair lacking either key is left out.
void ReadPalettes(NUtilVector<PalettePair> (&lists)[6])
{
	static const NHashedString setName("Set");
	static const NHashedString nameKey("Name");
	static const NHashedString paletteName("Palette");
	static const NHashedString foreKey("Fore");
	static const NHashedString backKey("Back");
	// A copy: the subpalette look-ups below may grow the definition manager's cache.
	const NDefFileNode root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("OpList_Palettes.ndd"));
	for (NDefFileNodeIterator set = root.IterBegin(setName); set; set.Advance())
	{
		if (!set.Get().HasKey(nameKey))
			continue;
		const NHashedString name(set.Get().GetKeyValue(nameKey).getString());
		for (int c = 0; c < 6; ++c)
		{
			if (!(name == NHashedString(PaletteSets[c])))
				continue;
			for (NDefFileNodeIterator it = set.Get().IterBegin(paletteName); it; it.Advance())
			{
				if (!it.Get().HasKey(foreKey) || !it.Get().HasKey(backKey))
					continue;
				PalettePair pair;
				// An unknown colour name does not drop the pair: it becomes index 0 and the pair
				// can still be drawn.
				pair.fore = TavrinProcGen::FindPaletteIndexByName(it.Get().GetKeyValue(foreKey));
				pair.back = TavrinProcGen::FindPaletteIndexByName(it.Get().GetKeyValue(backKey));
				lists[c].push(pair);
			}
		}
	}
}

// Works like ReadPalettes, but may hold the root by reference because nothing in the loop asks the
// definition manager for another file. A tune listed twice takes two entries and so has twice the
// chance.
void ReadMusic(NUtilVector<NString> (&lists)[4])
{
	static const NHashedString setName("Set");
	static const NHashedString nameKey("Name");
	static const NHashedString musicName("Music");
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("OpList_Music.ndd"));
	for (NDefFileNodeIterator set = root.IterBegin(setName); set; set.Advance())
	{
		if (!set.Get().HasKey(nameKey))
			continue;
		const NHashedString name(set.Get().GetKeyValue(nameKey).getString());
		for (int c = 0; c < 4; ++c)
		{
			if (!(name == NHashedString(MusicSets[c])))
				continue;
			for (NDefFileNodeIterator it = set.Get().IterBegin(musicName); it; it.Advance())
				if (it.Get().HasKey(nameKey))
					lists[c].push(it.Get().GetKeyValue(nameKey));
		}
	}
}

// Whether a set piece fits a level: the level layout lays its board out from its half sizes, which a plan
// keeps within PlanHalfSizeMax rooms; a larger piece (the map file may give any size) would ask for a
// board of more rooms than a level holds. Named when it does not fit; it is then not offered.
bool SetPieceFits(const TavrinWorld& world, int32_t index, const char* mapName)
{
	const ScrollRegion& r = world.MapRegions.Data[index];
	// Widened before subtracting, since corner values from a map file can lie further apart than
	// 32 bits hold. The division drops the odd room: a width of 5 gives 2, as in Halves.
	const int64_t halfWidth = (static_cast<int64_t>(r.x1) - r.x0) / 2;
	const int64_t halfHeight = (static_cast<int64_t>(r.y1) - r.y0) / 2;
	if (halfWidth <= PlanHalfSizeMax && halfHeight <= PlanHalfSizeMax)
		return true;
	NLogDevErrorf("Map \"%s\": set piece %d ([%d, %d) x [%d, %d)) has the half sizes %lld x %lld, more than the %d "
	              "rooms of a level's set piece; it is not offered.",
	              mapName, index, r.x0, r.x1, r.y0, r.y1, static_cast<long long>(halfWidth),
	              static_cast<long long>(halfHeight), PlanHalfSizeMax);
	return false;
}

// The boss (or miniboss) names of the set pieces listed, with their regions; cond receives the last Cond
// of each miniboss name.
void ScanBosses(const TavrinWorld& world, const NUtilVector<int>& list, const char* child, int32_t hintRegion,
                NamedRegions& out, NUtilMap<bool, NHashedString>* cond, const char* mapName)
{
	static const NHashedString ignore("Ignore");
	static const NHashedString bossName("Boss");
	static const NHashedString nameKey("Name");
	static const NHashedString condKey("Cond");
	const NHashedString childName(child);
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const int32_t index = list.Data[i];
		// The lists hold indices into MapRegions; one that points outside it is skipped before it
		// is used.
		if (index < 0 || static_cast<uint32_t>(index) >= world.MapRegions.Count)
			continue;
		const NDefFileNode& metadata = world.MapRegions.Data[index].metadata;
		// A piece with an Ignore child is left out, except the one the editor's hint points at, so
		// that a piece can be tried while it is still marked. Without a hint hintRegion is -1,
		// which equals no valid index.
		if (!metadata.GetChildByName(ignore).IsDummy && index != hintRegion)
			continue;
		if (!SetPieceFits(world, index, mapName))
			continue;
		for (NDefFileNodeIterator it = metadata.GetChildByName(childName).IterBegin(bossName); it; it.Advance())
		{
			if (!it.Get().HasKey(nameKey))
				continue;
			const NString name = it.Get().GetKeyValue(nameKey);
			// One set piece can offer several names, and its index is then recorded under each of
			// them.
			out.Add(name, index);
			if (cond != nullptr)
			{
				// Only these three texts set the condition. The flag belongs to the name, not the
				// piece, so when two pieces disagree the one later in the list decides for both.
				const NString text = it.Get().GetKeyValue(condKey);
				(*cond)[NHashedString(name.getString())] = (text ^ "true") || (text ^ "1") || (text ^ "yes");
			}
		}
	}
}

// Callers pass -1 after a failed draw, although the plan then stores region 0. That gives sizes of
// 0 instead of the sizes of a region nobody chose. A region [3, 8) has the half size 2.
void Halves(const NUtilVector<ScrollRegion>& regions, int32_t index, int32_t& halfWidth, int32_t& halfHeight)
{
	if (index < 0 || static_cast<uint32_t>(index) >= regions.Count)
	{
		halfWidth = 0;
		halfHeight = 0;
		return;
	}
	const ScrollRegion& r = regions.Data[index];
	halfWidth = (r.x1 - r.x0) / 2;
	halfHeight = (r.y1 - r.y0) / 2;
}

// What one map offers, kept until both maps have been scanned, because the assignment of bosses
// needs the two together.
struct MapScan
{
	NamedRegions bosses;
	NamedRegions minibosses;
	NUtilMap<bool, NHashedString> cond;
	NUtilVector<ScrollRegion> regions;

	bool IsCond(const NString& name) const
	{
		// A name with no recorded flag counts as unconditional.
		const bool* value = cond(NHashedString(name.getString()));
		return value != nullptr && *value;
	}
};

// Whether some choice of the four names satisfies the assignment's rules (no draws).
bool AssignmentPossible(const MapScan (&maps)[2])
{
	// The nesting follows the order in which TryAssignment draws: first miniboss, first boss,
	// second miniboss, second boss. The rules in the two functions must stay the same, since the
	// retry loop in ProcGenSession relies on this answer.
	const NUtilVector<NString>& mini0 = maps[0].minibosses.names;
	const NUtilVector<NString>& boss0 = maps[0].bosses.names;
	const NUtilVector<NString>& mini1 = maps[1].minibosses.names;
	const NUtilVector<NString>& boss1 = maps[1].bosses.names;
	for (uint32_t a = 0; a < mini0.Count; ++a)
	{
		// A conditional miniboss must already have been chosen as a boss. Nothing is chosen before
		// the first map's miniboss, so a conditional one can never stand there.
		if (maps[0].IsCond(mini0.Data[a]))
			continue;
		for (uint32_t b = 0; b < boss0.Count; ++b)
		{
			if (boss0.Data[b] == mini0.Data[a])
				continue;
			for (uint32_t c = 0; c < mini1.Count; ++c)
			{
				if (mini1.Data[c] == mini0.Data[a])
					continue;
				// The second miniboss may repeat the first boss, and a conditional one has to.
				// With Wolf and Bear as the first map's miniboss and boss, a conditional Bear
				// passes here and a conditional Stag does not.
				if (maps[1].IsCond(mini1.Data[c]) && !(mini1.Data[c] == boss0.Data[b]))
					continue;
				for (uint32_t d = 0; d < boss1.Count; ++d)
				{
					const NString& boss = boss1.Data[d];
					// The last boss must differ from all three earlier names. After Wolf, Bear and
					// again Bear, a second boss Bear fails and Stag succeeds.
					if (!(boss == boss0.Data[b]) && !(boss == mini0.Data[a]) && !(boss == mini1.Data[c]))
						return true;
				}
			}
		}
	}
	return false;
}

// One assignment attempt: false at the first empty candidate list.
bool TryAssignment(NMersenne& rng, const MapScan (&maps)[2], NUtilVector<NString>& bosses,
                   NUtilVector<NString>& minibosses)
{
	// A failed attempt leaves its partial choice behind, so each attempt starts from empty lists.
	bosses.clear();
	minibosses.clear();
	for (int m = 0; m < 2; ++m)
	{
		NUtilVector<NString> candidates;
		const NUtilVector<NString>& minis = maps[m].minibosses.names;
		for (uint32_t i = 0; i < minis.Count; ++i)
		{
			const NString& name = minis.Data[i];
			// Both lists hold the choices made so far, including those of the first map when m is
			// 1. That is how names are kept from repeating across the maps.
			if (Listed(minibosses, name) || (maps[m].IsCond(name) && !Listed(bosses, name)))
				continue;
			candidates.push(name);
		}
		// This can happen even when a valid assignment exists, if an earlier draw took the name
		// that was needed here. The caller then tries again.
		if (candidates.Count == 0)
			return false;
		// Stored before the boss candidates are gathered, so that the boss of the same map cannot
		// be the same name.
		minibosses.push(candidates.Data[rng.GetRand(static_cast<int32_t>(candidates.Count), 0)]);

		candidates.clear();
		const NUtilVector<NString>& names = maps[m].bosses.names;
		for (uint32_t i = 0; i < names.Count; ++i)
		{
			const NString& name = names.Data[i];
			if (Listed(bosses, name) || Listed(minibosses, name))
				continue;
			candidates.push(name);
		}
		if (candidates.Count == 0)
			return false;
		bosses.push(candidates.Data[rng.GetRand(static_cast<int32_t>(candidates.Count), 0)]);
	}
	return bosses.Count == 2 && minibosses.Count == 2;
}

} // namespace

// Returns the position of the entry among the Subpalette children, so the third one gives 2.
// Position 0 is never compared: it is the answer for a name that is not found.
int TavrinProcGen::FindPaletteIndexByName(const NString& name)
{
	static const NHashedString subpalettes("Subpalettes");
	static const NHashedString subpalette("Subpalette");
	static const NHashedString nameKey("Name");
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("XP_Subpalettes.ndd"));
	int position = 0;
	for (NDefFileNodeIterator it = root.GetChildByName(subpalettes).IterBegin(subpalette); it; it.Advance(), ++position)
		if (position > 0 && (it.Get().GetKeyValue(nameKey) ^ name))
			return position;
	return 0;
}

// Leaves either two plans in details or none. The first loop loads each map, draws its palettes,
// music and narrators and gathers its bosses; only then are bosses and minibosses assigned across
// both maps and their set pieces drawn. All draws share one stream, so adding, removing or
// reordering a draw changes everything drawn after it. The world is left with the last map loaded.
void TavrinProcGen::ProcGenSession(NUtilVector<ProcGenDetails>& details, ProcGenStats*, ProcGenEditorHints* hints)
{
	// Cleared before the checks, so a missing host or world also yields an empty session and not
	// the previous plans.
	details.clear();
	GameHost* game = GameHost::Installed();
	GenerationHost* generation = GenerationHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (world == nullptr || generation == nullptr)
		return;
	// A reason left by an earlier session must not be taken for this one's.
	world->GenerationRefusal = NString();
	NMersenne& rng = GenerationStream();

	// The option lists are read once and shared by both maps. Palette pairs stay in their lists
	// and may repeat on the second map; tunes are taken out once used.
	NUtilVector<PalettePair> palettes[6];
	NUtilVector<NString> music[4];
	ReadPalettes(palettes);
	ReadMusic(music);

	MapScan maps[2];
	static const NHashedString ignore("Ignore");
	static const NHashedString narrative("Narrative");
	static const NHashedString useKey("Use");
	static const NHashedString narrator("Narrator");
	static const NHashedString nameKey("Name");
	for (int i = 0; i < 2; ++i)
	{
		const char* mapName = MapNames[i];
		world->Reset();
		generation->LoadMap(NString(mapName));
		// Both libraries are looked at before a run starts: one that can never fill a level refuses the
		// session (empty), so the run ends at once instead of on its way to that map.
		if (RefuseIncompleteLibrary(NHashedString(mapName), *world))
		{
			// Also drops the first map's plan when it is the second map that is refused.
			details.clear();
			return;
		}

		ProcGenDetails plan;
		plan.mapName = NHashedString(mapName);
		plan.otherMapName = NHashedString(MapNames[(i + 1) % 2]);
		plan.isSecondMap = i == 1;
		plan.hasFirstNarrator = plan.hasMiddleNarrator = plan.hasLastNarrator = true;

		for (int c = 0; c < 6; ++c)
		{
			const int32_t at = Draw(rng, palettes[c].Count, "palette pair", mapName, PaletteSets[c]);
			const PalettePair pair = at >= 0 ? palettes[c].Data[at] : PalettePair();
			plan.palettes[2 * c] = pair.fore;
			plan.palettes[2 * c + 1] = pair.back;
		}
		// The indices are kept because the erasing below needs them after the names have been
		// copied.
		int32_t chosenMusic[4];
		for (int c = 0; c < 4; ++c)
		{
			chosenMusic[c] = Draw(rng, music[c].Count, "tune", mapName, MusicSets[c]);
			plan.music[c] = chosenMusic[c] >= 0 ? music[c].Data[chosenMusic[c]] : NString();
		}
		plan.music[PlanMusic_BossCopy] = plan.music[PlanMusic_Boss];
		// Takes the chosen entries out so the second map draws from what is left. A set with a
		// single tune is then empty for the second map, which gets an empty name and a log line.
		for (int c = 0; c < 4; ++c)
			if (chosenMusic[c] >= 0)
				music[c].erase(static_cast<uint32_t>(chosenMusic[c]), 1);

		int32_t hintRegion = -1;
		if (hints != nullptr)
		{
			int index = -1;
			// The hint counts only if its position lies in a region of the map now loaded, so it
			// is looked up anew for each map.
			if (GetScrollRegionIndex(world->MapRegions, NPoint(hints->prefabX, hints->prefabY), index))
				hintRegion = index;
		}

		ScanBosses(*world, world->BossRegions, "BossRoom", hintRegion, maps[i].bosses, nullptr, mapName);
		ScanBosses(*world, world->MiniBossRegions, "MinibossRoom", hintRegion, maps[i].minibosses, &maps[i].cond,
		           mapName);

		// One pool for each phase. A narrator offered for several phases is in several pools, and
		// the same name may be drawn for more than one of them.
		NamedRegions phases[3];
		for (uint32_t n = 0; n < world->NarrativeRegions.Count; ++n)
		{
			const int32_t index = world->NarrativeRegions.Data[n];
			if (index < 0 || static_cast<uint32_t>(index) >= world->MapRegions.Count)
				continue;
			const NDefFileNode& metadata = world->MapRegions.Data[index].metadata;
			if (!metadata.GetChildByName(ignore).IsDummy && index != hintRegion)
				continue;
			if (!SetPieceFits(*world, index, mapName))
				continue;
			const NDefFileNode& block = metadata.GetChildByName(narrative);
			const NString use = block.GetKeyValue(useKey);
			for (int p = 0; p < 3; ++p)
			{
				// A piece whose Use names none of the phases adds no narrator.
				if (!(use ^ Phases[p]))
					continue;
				for (NDefFileNodeIterator it = block.IterBegin(narrator); it; it.Advance())
					if (it.Get().HasKey(nameKey))
						phases[p].Add(it.Get().GetKeyValue(nameKey), index);
			}
		}
		// All three names are drawn before the first set piece is, which fixes the order of draws
		// in the stream.
		NString chosen[3];
		for (int p = 0; p < 3; ++p)
		{
			const int32_t at = Draw(rng, phases[p].names.Count, "narrator", mapName, Phases[p]);
			if (at >= 0)
				chosen[p] = phases[p].names.Data[at];
		}
		bool* flags[3] = {&plan.hasFirstNarrator, &plan.hasMiddleNarrator, &plan.hasLastNarrator};
		for (int p = 0; p < 3; ++p)
		{
			const NUtilVector<int32_t>* regions = chosen[p].IsEmpty() ? nullptr : phases[p].Of(chosen[p]);
			const uint32_t count = regions != nullptr ? regions->Count : 0;
			const int32_t at = Draw(rng, count, "narrator set piece", mapName, Phases[p]);
			// Region 0 is only a filler after a failed draw; the -1 passed to Halves below keeps
			// its sizes at 0.
			plan.narratorRegion[p] = at >= 0 ? regions->Data[at] : 0;
			plan.narratorFile[p] = chosen[p].IsEmpty() ? NString() : chosen[p] + ".ndd";
			Halves(world->MapRegions, at >= 0 ? plan.narratorRegion[p] : -1, plan.narratorHalfSize[2 * p],
			       plan.narratorHalfSize[2 * p + 1]);
			// The flag falls only when no usable set piece named a narrator for the phase.
			if (phases[p].names.Count == 0)
				*flags[p] = false;
		}

		// The plan goes in with its boss fields still open; the last loop completes it in place.
		details.push(plan);
		// Copied because the next pass resets the world and loads the other map, while the boss
		// half sizes are worked out after both passes.
		maps[i].regions = world->MapRegions;
	}

	NUtilVector<NString> bosses;
	NUtilVector<NString> minibosses;
	if (AssignmentPossible(maps))
	{
		// Ends only because AssignmentPossible found a valid choice, which each attempt has some
		// chance to hit. The stream is not rewound between attempts, so every retry sees new
		// numbers.
		while (!TryAssignment(rng, maps, bosses, minibosses))
		{
		}
	}
	else
	{
		// A level without its boss cannot be finished (and its boss board never fills): no session.
		NLogDevErrorf("Session planning: no choice of bosses and minibosses fits the maps \"City\" and "
		              "\"Wilderness\" without repeats; no session is planned.");
		world->GenerationRefusal = NString("The level cannot be generated: the set pieces of the maps \"City\" and "
		                                   "\"Wilderness\" offer no boss and miniboss for each map without repeats.");
		details.clear();
		return;
	}

	for (int m = 0; m < 2; ++m)
	{
		ProcGenDetails& plan = details.Data[m];
		const NString boss = static_cast<uint32_t>(m) < bosses.Count ? bosses.Data[m] : NString();
		const NString miniboss = static_cast<uint32_t>(m) < minibosses.Count ? minibosses.Data[m] : NString();
		// The names came from this same map's scan, so each has at least one region to draw from.
		const NUtilVector<int32_t>* bossRegions = boss.IsEmpty() ? nullptr : maps[m].bosses.Of(boss);
		const NUtilVector<int32_t>* miniRegions = miniboss.IsEmpty() ? nullptr : maps[m].minibosses.Of(miniboss);
		const int32_t b = Draw(rng, bossRegions != nullptr ? bossRegions->Count : 0, "boss set piece", MapNames[m]);
		const int32_t n = Draw(rng, miniRegions != nullptr ? miniRegions->Count : 0, "miniboss set piece", MapNames[m]);
		plan.bossRegion = b >= 0 ? bossRegions->Data[b] : 0;
		plan.minibossRegion = n >= 0 ? miniRegions->Data[n] : 0;
		plan.bossFile = boss.IsEmpty() ? NString() : boss + ".ndd";
		plan.minibossFile = miniboss.IsEmpty() ? NString() : miniboss + ".ndd";
		// Measured in the map's kept regions, not the world's: by now the world holds the second
		// map, where the first map's indices would mean other pieces.
		Halves(maps[m].regions, b >= 0 ? plan.bossRegion : -1, plan.bossHalfWidth, plan.bossHalfHeight);
		Halves(maps[m].regions, n >= 0 ? plan.minibossRegion : -1, plan.minibossHalfWidth, plan.minibossHalfHeight);
	}
}
