/*
 * Counts the seconds of play and carries the total through save data. Engine-group ticks add to
 * the total, and Player::OnInitialLevelLoad can overwrite it with a positive time. One key serves
 * as both the block's tag and the value's name, so saving and loading must share it.
 */
#include "player/PlayTimeComponent.h"

#include "core/NEntity.h"
#include "player/PlayerBase.h"
#include "base/GameHost.h"

namespace
{
// Built on first call, so it does not depend on the order in which static objects are initialised.
const NHashedString& PlayTimeKey()
{
	static const NHashedString key("PlayTime", false);
	return key;
}
} // namespace

const NComponentTableRow PlayTimeComponent::CreationRow{&NComponentTableRow::Handle<PlayTimeComponent>, {"PlayTime"}};

PlayTimeComponent::PlayTimeComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void PlayTimeComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                            bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	(void)DoEZLoad(block, PlayTimeKey(), PlayTime);
}

NHashedString PlayTimeComponent::GetSerialDataTag()
{
	return PlayTimeKey();
}

void PlayTimeComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, PlayTimeKey(), PlayTime);
}

void PlayTimeComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	// Tests one bit rather than equality, since a mask may combine groups; other groups' calls
	// must not add their dt.
	if ((mask & ETickGroup_Engine) == 0)
		return;
	GameHost* game = GameHost::Installed();
	PlayerBase* player = game != nullptr ? Cast<PlayerBase>(game->GetPlayer()) : nullptr;
	// The player's own answer: dying, a room change, an intro, a staging card or an open menu stop the count.
	if (player != nullptr && !player->IsIndisposed())
		PlayTime += dt;
}
