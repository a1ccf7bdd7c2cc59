// The player's rows: the actor and player entities, their components, crawling, the physics set-up
// after a power-up and the extra life.
#include "player/PlayerRows.h"

#include "base/GameHost.h"
#include "player/BoundingComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/CrawlComponent.h"
#include "player/MapPlayer.h"
#include "player/OverworldComponent.h"
#include "player/PlayTimeComponent.h"
#include "player/Player.h"
#include "player/PlayerBase.h"
#include "player/SwimComponent.h"
#include "player/TavrinEntity.h"
#include "player/TransitionComponent.h"
#include "world/ScriptArgs.h"

namespace
{
// The verbs and questions, on the argument rules every one shares.
class PlayerVerbs : public ScriptArgs
{
public:
	static void Act_Crawl(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_HackRepropForPowerup(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_OneUp(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

// In the order the names are tried.
const NEntityTableRow* const Entities[] = {
    &TavrinEntity::CreationRow,
    &MapPlayer::CreationRow,
    &Player::CreationRow,
};

const NComponentTableRow* const Components[] = {
    &ClimbComponent::CreationRow,     &Cam2DComponent::CreationRow,    &TransitionComponent::CreationRow,
    &OverworldComponent::CreationRow, &BoundingComponent::CreationRow, &CrawlComponent::CreationRow,
    &SwimComponent::CreationRow,      &PlayTimeComponent::CreationRow,
};

// A crawl option is matched at token 1, so a script writes the verb first and its argument after
// it, as in "crawl anywhere".
const ScriptVerbRow Verbs[] = {
    {"reprop", &PlayerVerbs::Act_HackRepropForPowerup},
    {"crawl", &PlayerVerbs::Act_Crawl},
    {"oneup", &PlayerVerbs::Act_OneUp},
};

} // namespace

// Works on self alone; other is ignored. The word "anywhere" passes (false, true) to
// StartCrawling; a missing argument or a different word passes (true, false), so the two flags are
// opposite on both paths.
void PlayerVerbs::Act_Crawl(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	CrawlComponent* crawl = ResolveHandle<CrawlComponent>(self);
	// A self that does not resolve to a crawl component makes the verb do nothing.
	if (crawl == nullptr)
		return;
	if (ArgIs(tokens, 1, "anywhere"))
		crawl->StartCrawling(false, true);
	else
		crawl->StartCrawling(true, false);
}

// Ignores its arguments and both handles and works on the game's player, so it has the same effect
// whichever entity runs the script. Without an installed game, or when the game's player is not a
// PlayerBase, nothing happens.
void PlayerVerbs::Act_HackRepropForPowerup(const NUtilVector<NString>&, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	if (PlayerBase* player = game != nullptr ? Cast<PlayerBase>(game->GetPlayer()) : nullptr)
		player->SetUpPhysComp();
}

void PlayerVerbs::Act_OneUp(const NUtilVector<NString>&, NHandle, NHandle) {}

const AreaRows& PlayerRows()
{
	// Built on the first call and shared by all later ones, so a returned reference stays valid
	// between calls. The fourth list is empty.
	static const AreaRows rows{Entities, Components, Verbs, {}};
	return rows;
}
