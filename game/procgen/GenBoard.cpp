/*
 * Reads a board's stored layout bits without changing them, and turns a board into its scroll
 * region with a drawn seed and, for some intents, music.
 */
#include "procgen/GenBoard.h"

#include "core/NHashedString.h"
#include "core/NMersenne.h"

uint32_t GenBoard::GetCell(int32_t qx, int32_t qy) const
{
	// Calling the map gives null for a missing key, where indexing would need to insert one.
	const NUtilMap<unsigned int, int>* column = cells(qx);
	if (column == nullptr)
		return 0;
	const unsigned int* value = (*column)(qy);
	return value != nullptr ? *value : 0;
}

ScrollRegion GenBoard::ToScrollRegion(NMersenne* rng, ProcGenDetails& plan) const
{
	ScrollRegion region;
	region.x0 = x0;
	region.y0 = y0;
	region.x1 = x1;
	region.y1 = y1;
	region.kind = intent;
	region.phase = phase;
	// Drawn before the intent is tested, so the music branch has no effect on the stream.
	region.seed = rng->Extract();
	if (intent >= RoomIntent_Shop && intent <= RoomIntent_Treasure)
	{
		static const NHashedString musicName("BGMusic");
		static const NHashedString nameKey("Name");
		NDefFileNode music;
		music.Name = musicName;
		music.SetKeyValue(nameKey, intent == RoomIntent_Challenge ? plan.music[PlanMusic_Challenge]
		                                                          : plan.music[PlanMusic_Shop]);
		region.metadata.AddChild(music);
	}
	return region;
}

bool GenBoard::ValidateFlowLayout(const NUtilVector<GenBoard>&) const
{
	return true;
}
