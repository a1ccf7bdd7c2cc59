#include "frontend/CharSelMenu.h"

#include "core/NHashedString.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"

void CharSelMenu::EnumerateCharacters(NUtilVector<CharacterInfo>& out)
{
	static const NHashedString NameKey("Name", false);
	static const NHashedString DefinitionKey("Definition", false);
	static const NHashedString MapDefKey("MapDef", false);
	out.clear();
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("_Tuning_Characters.ndd"));
	const NDefFileNode& characters = root.GetChildByName(NHashedString("Characters", false));
	for (NDefFileNodeIterator it = characters.IterBegin(NHashedString("Character", false)); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		if (!block.KeyValues.exists(NameKey) || !block.KeyValues.exists(DefinitionKey))
			continue;
		CharacterInfo info;
		info.Name = block.GetKeyValue(NameKey);
		info.Definition = block.GetKeyValue(DefinitionKey);
		info.MapDef = block.GetKeyValue(MapDefKey);
		out.push(info);
	}
}
