// The prefab recipe reader (content/game/world/<Map>.prefabs.txt as tools/prefabgen reads it).
#include "FuzzSupport.h"
#include "procgen/PrefabRecipe.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	PrefabRecipe recipe;
	std::string error;
	if (!ReadPrefabRecipe(text, "input", recipe, error) && error.empty())
		__builtin_trap(); // a refusal always says why
	return 0;
}
