// The level generator's list files: the input, as a cooked definition, is read as each of the seven option
// lists, as the subpalettes, as the palette and music lists of a session planned over two empty maps,
// and as the door list of the first map's level layout.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/NMersenne.h"
#include "data/NDefMgr.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/TavrinProcGen.h"
#include "world/TavrinWorld.h"
#include "world/tests/FakeGameServices.h"

namespace
{

class FuzzGame : public FakeGameServices
{
public:
	NMersenne* GetGenerationStream() override { return &Stream; }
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
	TavrinProcGen::ProcGenSession(session, nullptr, nullptr);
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
