// The level generator's list files: the input, as a cooked definition, is read as each of the seven option
// lists, as the subpalettes, as the palette and music lists of a session planned over two small maps,
// and as the door list of the first map's level layout.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/NMersenne.h"
#include "data/NDefMgr.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "world/TavrinWorld.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

NDefFileNode Child(const char* name, const char* key = nullptr, const char* value = nullptr)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	if (key != nullptr)
		node.SetKeyValue(NHashedString(key), value);
	return node;
}

// The game over two small maps, each with a library of one single cell per layout code the flow layout
// asks for and one-cell set pieces of its own boss, miniboss and three narrators, so that planning goes on
// to the level layout.
class FuzzGame : public FakeWorldHost
{
public:
	NMersenne* GetGenerationStream() override { return &Stream; }
	bool LoadMap(const NString& map) override
	{
		static const int bytes[7][2] = {{64, 0}, {2, 1}, {4, 2}, {16, 3}, {1, 5}, {32, 7}, {8, 8}};
		for (uint32_t code = 0; code < 128; ++code)
			if (TavrinProcGen::IsAskedLayoutCode(code))
			{
				TavrinPrefab& prefab = World->Prefabs[static_cast<int>(code)][20];
				for (const auto& [bit, byte] : bytes)
					prefab.Flags[byte] = (code & static_cast<uint32_t>(bit)) != 0 ? 1 : 0;
			}
		const std::string name = map.getString() != nullptr ? map.getString() : "";
		const std::string boss = name + "Boss";
		const std::string mini = name + "Mini";
		NDefFileNode pieces[5];
		pieces[0] = Child("BossRoom");
		pieces[0].AddChild(Child("Boss", "Name", boss.c_str()));
		pieces[1] = Child("MinibossRoom");
		pieces[1].AddChild(Child("Boss", "Name", mini.c_str()));
		const char* uses[3] = {"Intro", "Middle", "Outro"};
		for (int i = 0; i < 3; ++i)
		{
			pieces[2 + i] = Child("Narrative", "Use", uses[i]);
			pieces[2 + i].AddChild(Child("Narrator", "Name", uses[i]));
		}
		for (int i = 0; i < 5; ++i)
		{
			ScrollRegion region;
			region.x0 = 2 * i;
			region.y0 = 0;
			region.x1 = 2 * i + 2;
			region.y1 = 2;
			region.metadata.AddChild(pieces[i]);
			NUtilVector<int>& tagged = i == 0   ? World->BossRegions
			                           : i == 1 ? World->MiniBossRegions
			                                    : World->NarrativeRegions;
			tagged.push(static_cast<int>(World->MapRegions.Count));
			World->MapRegions.push(region);
		}
		return true;
	}
	NMersenne Stream;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	static const char* const names[] = {
	    "OpList_Treasure.ndd",        "OpList_Enemies.ndd",  "OpList_Rewards.ndd",
	    "OpList_Shops.ndd",           "OpList_Inns.ndd",     "OpList_Outposts_Vanguard.ndd",
	    "OpList_Outposts_Seeker.ndd", "OpList_Palettes.ndd", "OpList_Music.ndd",
	    "OpList_Doors.ndd",           "XP_Subpalettes.ndd"};
	for (const char* name : names)
		fuzzsupport::WriteInput(data, size, name);
	NDefMgr::DestroyInstance();

	for (int i = 0; i < 7; ++i)
	{
		NUtilVector<OpStruct> ops;
		OpportunityComponent::ParseOpsList(NDefMgr::GetInstance()->GetDefMapRef(NHashedString(names[i])), ops);
	}
	(void)TavrinProcGen::FindPaletteIndexByName(NString("Town"));

	TavrinWorld world;
	FuzzGame game;
	game.World = &world;
	game.bGenerate = false;
	game.Stream.Seed(static_cast<uint32_t>(size));
	NUtilVector<ProcGenDetails> session;
	TavrinProcGen generator;
	generator.ProcGenSession(session, nullptr, nullptr);
	if (session.Count > 0)
	{
		NUtilVector<GenBoard> boards;
		NUtilVector<DoorLink> links;
		NPoint endRoom;
		TavrinProcGen::BuildLevelLayout(session.Data[0], boards, links, game.Stream, world, endRoom);
	}
	game.World = nullptr;
	NDefMgr::DestroyInstance();
	return 0;
}
