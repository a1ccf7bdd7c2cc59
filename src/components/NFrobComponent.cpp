/*
 * Registers the "Frob" component and the "frob" action, which switches an entity's bFrobbable
 * flag.
 */
#include "components/NFrobComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NFrobComponent::CreationRow{&NComponentTableRow::Handle<NFrobComponent>, {"Frob"}};

NFrobComponent::NFrobComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NFrobComponent::GetSerialDataTag()
{
	static const NHashedString tag("Frob", false);
	return tag;
}

// The flag is not saved, so a change made by the action does not survive a rebuild.
void NFrobComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

namespace
{
// "frob" entity enable|disable: the entity can be used or not; another word does nothing.
void Act_Frob(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The action word itself is token 0: "frob door disable" has three tokens, with the entity at
	// 1.
	if (tokens.Count < 3)
		return;
	NFrobComponent* frob = NLogicCore::ResolveFromToken<NFrobComponent>(tokens.Data[1], self, other);
	if (frob == nullptr)
		return;
	if (tokens.Data[2] ^ "enable")
		frob->bFrobbable = true;
	else if (tokens.Data[2] ^ "disable")
		frob->bFrobbable = false;
}
} // namespace

void NFrobComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("frob", Act_Frob);
}
