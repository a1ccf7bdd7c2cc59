// mapgen's inputs followed through the level layout and every board's flow layout: the first line is the
// seed ("0x…" or decimal), then the plan text up to a line "----", then the door list. The plan reader
// bounds every half size, so a layout stays small.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/NMersenne.h"
#include "data/NDefFileNode.h"
#include "procgen/LayoutInputs.h"
#include "procgen/TavrinProcGen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string input(reinterpret_cast<const char*>(data), size);
	const size_t lineEnd = input.find('\n');
	const std::string seedText = input.substr(0, lineEnd);
	const std::string rest = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
	const size_t split = rest.find("\n----\n");
	const std::string planText = rest.substr(0, split);
	const std::string doorText = split == std::string::npos ? std::string() : rest.substr(split + 6);

	ProcGenDetails plan;
	NDefFileNode doors;
	NString error;
	if (!ReadLayoutPlan(planText.data(), static_cast<int32_t>(planText.size()), "plan", plan, error))
		return 0;
	if (!ReadDoorList(doorText.data(), static_cast<int32_t>(doorText.size()), "doors", doors, error))
		return 0;
	NMersenne rng(static_cast<uint32_t>(std::strtoul(seedText.c_str(), nullptr, 0)));
	NUtilVector<GenBoard> boards;
	NUtilVector<DoorLink> doorLinks;
	NPoint endRoom;
	TavrinProcGen::BuildLevelLayout(plan, doors, boards, doorLinks, rng, endRoom);
	for (uint32_t i = 0; i < boards.Count; ++i)
		boards.Data[i].BuildFlowLayout(doorLinks, rng, boards);
	return 0;
}
