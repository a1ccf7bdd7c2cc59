// The tile world's files, read by the world's own loaders through the stream manager: the three
// palette files (FUZZ_TILE_KIND 0 collision, 1 animations, 2 customs) and the map file (3).
#include "FuzzSupport.h"
#include "data/NDefMgr.h"
#include "world/TavrinWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.bin");
	char name[] = "input.bin";
	TavrinWorld world;
	PerPaletteDatum datum;
	switch (FUZZ_TILE_KIND)
	{
	case 0:
		world.LoadCollisionFile(name, datum);
		break;
	case 1:
		world.LoadAnimationsFile(name, datum);
		break;
	case 2:
		world.LoadCustomsFile(name, datum);
		break;
	default:
		world.OpenMapFile(name);
		break;
	}
	// The list's entry owns the grid; the world frees it when it clears its map data.
	world.Palettes.push(datum);
	world.ClearMapData();
	NDefMgr::DestroyInstance();
	return 0;
}
