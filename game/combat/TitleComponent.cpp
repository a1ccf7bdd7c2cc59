/*
 * Stores string-table keys from the definition and turns them into text only when asked. GetTitle
 * and GetArchetype go through the installed game by way of ResolveString, while GetTitleInSource
 * asks the localisation manager directly. Since no text is cached, each call looks the string up
 * afresh.
 */
#include "combat/TitleComponent.h"

#include "core/NEntity.h"
#include "data/NLocMgr.h"
#include "base/GameHost.h"

const NComponentTableRow TitleComponent::CreationRow{&NComponentTableRow::Handle<TitleComponent>, {"Title"}};

namespace
{
const char* const StringsSource = "Strings";

NString ResolveString(NHashedString section, NHashedString key)
{
	GameHost* game = GameHost::Installed();
	return game != nullptr ? game->ResolveLocSource(StringsSource, section, key) : NString("");
}
} // namespace

TitleComponent::TitleComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void TitleComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave)
{
	static const NHashedString TextKey("Text", false);
	static const NHashedString SectionKey("Section", false);
	static const NHashedString ArchetypeBlock("Archetype", false);
	NSerialComponent::ApplyDefinitionData(block, strings, bFromSave);
	if (block.HasKey(TextKey))
		TitleKey = NHashedString(block.GetKeyValue(TextKey).getString());
	if (block.HasKey(SectionKey))
		TitleSection = NHashedString(block.GetKeyValue(SectionKey).getString());
	// Only the archetype's "Text" is read; a "Section" inside this child has no effect.
	const NDefFileNode& archetype = block.GetChildByName(ArchetypeBlock);
	if (archetype.HasKey(TextKey))
		ArchetypeKey = NHashedString(archetype.GetKeyValue(TextKey).getString());
}

NHashedString TitleComponent::GetSerialDataTag()
{
	static const NHashedString tag("Title", false);
	return tag;
}

void TitleComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NString TitleComponent::GetTitle() const
{
	return ResolveString(TitleSection, TitleKey);
}

NString TitleComponent::GetArchetype() const
{
	// The archetype shares the title's section, so both strings must live in the same one.
	return ResolveString(TitleSection, ArchetypeKey);
}

NString TitleComponent::GetTitleInSource(NHashedString source) const
{
	return NLocMgr::GetInstance()->GetString(source, TitleSection, TitleKey);
}

bool TitleComponent::QueryPlayerTitle(NHandle player, NString& title)
{
	const TitleComponent* component = Resolve<TitleComponent>(player);
	// On false the caller's title is left untouched. True means only that the component exists;
	// the text may still be empty when no game is installed.
	if (component == nullptr)
		return false;
	title = component->GetTitle();
	return true;
}
