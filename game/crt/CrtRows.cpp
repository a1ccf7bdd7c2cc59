// The CRT look's rows: the CRT reference entity, the HUD component and the HUD's visibility.
#include "crt/CrtRows.h"

#include "base/GameHost.h"
#include "crt/CRTRef.h"
#include "crt/HUDComponent.h"
#include "world/ScriptArgs.h"

namespace
{
// The verbs and questions, on the argument rules every one shares.
class CrtVerbs : public ScriptArgs
{
public:
	static void Act_SetHUDVis(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

// In the order the names are tried.
const NEntityTableRow* const Entities[] = {
    &CRTRef::CreationRow,
};

const NComponentTableRow* const Components[] = {
    &HUDComponent::CreationRow,
};

const ScriptVerbRow Verbs[] = {
    {"sethudvis", &CrtVerbs::Act_SetHUDVis},
};

} // namespace

void CrtVerbs::Act_SetHUDVis(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	if (!HasArg(tokens, 1))
		return;
	GameHost* game = GameHost::Installed();
	NEntity* player = game != nullptr ? game->GetPlayer() : nullptr;
	HUDComponent* hud = player != nullptr ? player->GetComponent<HUDComponent>() : nullptr;
	if (hud == nullptr)
		return;
	const NHashedString reason(HUDComponent::ActionSuppression);
	if (tokens.Data[1].GetBool())
		hud->RemoveSuppression(reason);
	else
		hud->AddSuppression(reason);
}

const AreaRows& CrtRows()
{
	static const AreaRows rows{Entities, Components, Verbs, {}};
	return rows;
}
