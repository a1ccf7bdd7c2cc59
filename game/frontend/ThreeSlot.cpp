/*
 * Runs the save-slot screen as a timed subroutine, from browsing the slots to starting a run or
 * going back to the title. Selecting a slot loads its save into the shared NSerialResource store,
 * and ChangeCharacter rebuilds the preview entity from that store, so a change to the store shows
 * only after another rebuild. Update draws the screen, applies the fade and then reads input.
 * Accept and LeaveToTitle merely set flags and times; Deinit acts on them once the screen ends,
 * through StartRun or OpenTitle.
 */
#include "frontend/ThreeSlot.h"

#include <cmath>

#include "app/NBaseGame.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/EquipmentComponent.h"
#include "components/NAnimComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NLog.h"
#include "crt/HUDComponent.h"
#include "data/NDefMgr.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "input/NControlConfig.h"
#include "objects/BGMusicComponent.h"
#include "objects/SuccessionComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NImage.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "base/GameHost.h"
#include "frontend/FrontEndHost.h"
#include "world/WorldComponent.h"

const char* const ThreeSlot::SlotProfiles[ThreeSlot::SlotCount] = {"slot1", "slot2", "slot3"};

namespace
{

// Ids of two records in the store: WritePersistentSave keeps the first when it clears the rest,
// and ChangeCharacter clears the second before each new preview.
constexpr unsigned int SessionEventGUID = 0x80000007u;
constexpr unsigned int PlayerGUID = 0x80000008u;
const char* const PersistentSet = "set_persistent_metadata";

NHashedString H(const char* text)
{
	return NHashedString(text);
}

bool Edge(const char* group, const char* control)
{
	NControlConfig* controls = NControlConfig::GetInstance();
	return controls != nullptr && controls->IsDownEdge(H(group), H(control), 0.5f);
}

bool Repeating(const char* group, const char* control)
{
	NControlConfig* controls = NControlConfig::GetInstance();
	return controls != nullptr && controls->IsRepeating(H(group), H(control));
}

bool HasBothSaves(const NHashedString& profile)
{
	NHashedString name;
	return SaveResolution::GetBothSaves(NPlayerProfile(profile), name);
}

void LoadDefaultSave(const NHashedString& profile)
{
	NSerialResource* store = NSerialResource::GetInstance();
	store->Load(NPlayerProfile(profile), store->GetSavedGame(NPlayerProfile(profile), H("defaultsave")));
}

void SetFade(float pct)
{
	NSubPalMgr::GetInstance()->SetFadePct(pct);
}

void SetCurrentProfile(const NHashedString& profile)
{
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->SetSaveProfile(profile);
}

void PlaceAt(NEntity* entity, float x, float y)
{
	NSpatialComponent* spatial = entity != nullptr ? entity->GetComponent<NSpatialComponent>() : nullptr;
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Position.x = x;
	spatial->Game_Curr.Position.y = y;
	spatial->Init();
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Deinit relies on
// this when it goes over slots that Accept has already destroyed.
void Destroy(NEntity*& entity)
{
	if (entity != nullptr)
		NEntityFactory::DestroyEntity(entity);
	entity = nullptr;
}

} // namespace

ThreeSlot::ThreeSlot()
{
	updateMask = 4;
	timeLimit = -1.0f;
}

// An index outside the range falls back to the first slot: -1 and 3 both give "slot1".
NHashedString ThreeSlot::SlotProfile(int slot)
{
	return NHashedString(SlotProfiles[slot < 0 || slot >= SlotCount ? 0 : slot]);
}

// The order matters: the sub-palettes and CharacterDefs must be ready before ChangeProfile, as
// that call already builds the first preview from them. The fade is set to full at once and
// ApplyFade brings the picture up.
void ThreeSlot::Init()
{
	NTimedSubroutine::Init();
	SelectedSlot = 0;
	CharacterIndex = 0;
	bChosen = bConfirmDelete = bVanilla = false;
	FadeInStart = 0.1f;
	FadeInEnd = 0.75f;
	FadeOutStart = FadeOutEnd = -1.0f;
	for (int i = 0; i < SlotCount; ++i)
	{
		SlotEntities[i] = NEntityFactory::BuildEntity<NEntity>(H("ThreeSlot.ndd"), NHandle(), NGUIDComponent::NoGUID);
		PlaceAt(SlotEntities[i], 48.0f, 64.0f + 40.0f * static_cast<float>(i));
	}
	// The previews draw with the zero-content campaign's sub-palettes, whatever the last run used.
	if (NDefMgr* defs = NDefMgr::GetInstance())
	{
		const NDefFileNode subpalettes = defs->GetDefMapRef(H("XP_Subpalettes.ndd"));
		NImage atlas;
		if (!atlas.loadBMP("XP_Subpalettes.bmp"))
			atlas.free();
		NSpriteComponent::UploadSubPalAtlas(subpalettes, atlas);
		atlas.free();
	}
	const char* const characters[CharacterCount] = {"XK_Vireo.ndd", "XK_Starling (Playable).ndd",
	                                                "XK_Grackle (Playable).ndd", "XK_Thrush (Playable).ndd"};
	for (int i = 0; i < CharacterCount; ++i)
		CharacterDefs[i] = H(characters[i]);
	ChangeProfile();
	const char* const glyphs[Glyph_Count] = {"<img>hud:heart_full<img>", "<img>hud:heart_half<img>",
	                                         "<img>hud:heart_empty<img>", "<img>hud:shield_full<img>",
	                                         "<img>hud:shield_half<img>"};
	for (int i = 0; i < Glyph_Count; ++i)
		GlyphTexts[i] = NString::ResolveMarkup(NString(glyphs[i]));
	SetFade(1.0f);
	// The slots are the profiles "slot1" to "slot3" by name: the store lists "etc" (the title's and the
	// demo's profile) first, which is no slot.
	for (int i = 0; i < SlotCount; ++i)
	{
		// A slot without both saves keeps a default summary; HandleBrowsingInput reads bValid from
		// it to decide whether deleting and toggling are open.
		Summaries[i] = SnoopedData();
		if (HasBothSaves(SlotProfile(i)))
			SaveResolution::ReconcileSaves(Summaries[i], NPlayerProfile(SlotProfile(i)));
	}
}

// Makes the selected slot's data the live data. Without a save the store is cleared, or the slot
// left before would lend its data to this one. ChangeCharacter comes last because it reads the
// store.
void ThreeSlot::ChangeProfile()
{
	SetCurrentProfile(SlotProfile(SelectedSlot));
	if (HasBothSaves(SlotProfile(SelectedSlot)))
		LoadDefaultSave(SlotProfile(SelectedSlot));
	else
		NSerialResource::GetInstance()->ClearMemory();
	ChangeCharacter();
}

// Destroys the preview and builds the current character anew, keeping the old position; the first
// preview is placed before the selected slot. The player's stored record is cleared in between, so
// the new character does not start from the old one's state. Early returns leave bVanilla false.
void ThreeSlot::ChangeCharacter()
{
	bVanilla = false;
	bool kept = false;
	NVec3 at;
	if (PreviewEntity != nullptr)
	{
		if (const NSpatialComponent* spatial = PreviewEntity->GetComponent<NSpatialComponent>())
		{
			at = spatial->Game_Curr.Position;
			kept = true;
		}
		Destroy(PreviewEntity);
	}
	NSerialResource::GetInstance()->ClearSerialData(PlayerGUID, gNullStr);
	NUtilVector<NHashedString> definitions;
	definitions.push(CharacterDefs[CharacterIndex]);
	definitions.push(H("AdaptableCameraMixin.ndd"));
	PreviewEntity = NEntityFactory::BuildEntity<NEntity>(definitions, NHandle(), NGUIDComponent::NoGUID);
	if (PreviewEntity == nullptr)
		return;
	if (HUDComponent* hud = PreviewEntity->GetComponent<HUDComponent>())
		hud->AddSuppression(H(HUDComponent::ThreeSlotView));
	if (NSpatialComponent* spatial = PreviewEntity->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position =
		    kept ? at : NVec3(24.0f, 56.0f + 40.0f * static_cast<float>(SelectedSlot), spatial->Game_Curr.Position.z);
		spatial->Init();
	}
	if (NAnimComponent* anim = PreviewEntity->GetComponent<NAnimComponent>())
		anim->StopAllAndPlay(H("Walk"), false);
	NScriptComponent* script = PreviewEntity->GetComponent<NScriptComponent>();
	if (script == nullptr)
		return;
	const NHandle self = GetHandle(PreviewEntity);
	script->RunFunction(NString("OnNewGameStart"), self, NHandle());
	// A temporary entity, built to reach the session's SuccessionComponent: its effects are
	// applied to the preview and its flag is copied to bVanilla before it is destroyed.
	NEntity* events = NEntityFactory::BuildEntity<NEntity>(H("SessionEvent.ndd"), NHandle(), NGUIDComponent::NoGUID);
	if (events == nullptr)
		return;
	if (SuccessionComponent* succession = events->GetComponent<SuccessionComponent>())
	{
		succession->ApplyEffects(self, false);
		bVanilla = succession->bVanilla;
	}
	NEntityFactory::DestroyEntity(events);
}

// The flag is flipped on a temporary entity and not in bVanilla. The preview and bVanilla get the
// new value through the store, when ChangeCharacter builds the session entity again, so the save
// and the rebuild must follow the flip.
void ThreeSlot::ToggleVanilla()
{
	NEntity* events = NEntityFactory::BuildEntity<NEntity>(H("SessionEvent.ndd"), NHandle(), NGUIDComponent::NoGUID);
	if (events != nullptr)
	{
		if (SuccessionComponent* succession = events->GetComponent<SuccessionComponent>())
			succession->bVanilla = !succession->bVanilla;
		NEntityFactory::DestroyEntity(events);
	}
	WritePersistentSave();
	ChangeCharacter();
}

// Strips the live data down to the session record before copying it to the persistent set, so the
// preview's own data stays out of the save. The set is validated before Save writes it. A failed
// write is logged and the caller carries on.
void ThreeSlot::WritePersistentSave()
{
	NSerialResource* store = NSerialResource::GetInstance();
	NUtilVector<unsigned int> keep;
	keep.push(SessionEventGUID);
	store->ClearAllSerialData(keep, gNullStr);
	store->CopyLiveDataSet(gNullStr, H(PersistentSet));
	FrontEndHost* game = FrontEndHost::Installed();
	if (game != nullptr)
		game->ValidatePersistentSet(store->GetDataSetRef(H(PersistentSet)));
	const NPlayerProfile profile(game != nullptr ? game->GetSaveProfile() : SlotProfile(SelectedSlot));
	if (!store->Save(profile, store->GetSavedGame(profile, H("defaultsave"))))
		NLogDevErrorf("Three slot: the save of profile %s could not be written", profile.Name.getString());
}

// Input waits until the fade-in has ended at 0.75 s, and stops once a slot is chosen or while the
// game is paused. An open delete question takes the keys instead of browsing. The result was taken
// before input is read, so a Cancel in this frame shows in isFinished and not in the value
// returned.
bool ThreeSlot::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	for (int i = 0; i < SlotCount; ++i)
		if (!bChosen || i == SelectedSlot)
			DrawHUDAt(i, NVec2(56.0f, 80.0f + 40.0f * static_cast<float>(i)));
	NBaseGame* base = NBaseGame::GetInstance();
	// The pause control is the cancel key here too: cancel goes back to the title (or answers the
	// question) and must not also open the pause menu over the screen. Once a slot is chosen there is
	// still no run to pause: it starts when the screen ends, and a press before then is dropped.
	if (base != nullptr)
		base->bSuppressPauseMenu = true;
	NFont* font = base != nullptr ? base->GetDefaultInGameFont() : nullptr;
	if (PreviewEntity != nullptr && font != nullptr)
		DrawPreviewHUD(*font);
	if (!bChosen && font != nullptr)
		DrawPrompts(*font);
	ApplyFade();
	const bool paused = base != nullptr && base->GamePaused();
	if (elapsedTime > FadeInEnd && !bChosen && !paused)
	{
		// The key checks wait for this line before they press anything.
		if (!bLoggedReady)
			NLog("Three slot takes input");
		bLoggedReady = true;
		if (bConfirmDelete)
			HandleConfirmingInput();
		else
			HandleBrowsingInput();
	}
	return running;
}

// The fade-out goes first and applies once Accept has set its times; until then both are -1. On
// the way in, 0.1 s gives 1 and 0.425 s gives 0.5. For a slot accepted at 3 s the fade-out runs
// from 3.8 to 4.45 s and stands at 0.5 at 4.125 s.
void ThreeSlot::ApplyFade()
{
	const float t = elapsedTime;
	if (FadeOutStart > 0.0f && FadeOutEnd > FadeOutStart)
	{
		const float fade = (t - FadeOutStart) / (FadeOutEnd - FadeOutStart);
		SetFade(std::fmin(std::fmax(fade, 0.0f), 1.0f));
	}
	else if (t < FadeInEnd)
	{
		const float fade = (FadeInEnd - t) / (FadeInEnd - FadeInStart);
		SetFade(std::fmin(std::fmax(fade, 0.0f), 1.0f));
	}
}

void ThreeSlot::PlacePreviewBeforeSlot()
{
	PlaceAt(PreviewEntity, 24.0f, 56.0f + 40.0f * static_cast<float>(SelectedSlot));
}

// Adding SlotCount keeps the remainder from going negative: up from slot 0 gives (0 - 1 + 3) % 3 =
// 2, down from slot 2 gives 6 % 3 = 0. ChangeProfile leaves the preview where it stood, so it has
// to be moved afterwards.
void ThreeSlot::MoveSlot(int step)
{
	SelectedSlot = (SelectedSlot + step + SlotCount) % SlotCount;
	ChangeProfile();
	PlacePreviewBeforeSlot();
	NLogf("Three slot: slot %d", SelectedSlot + 1);
}

// The chain handles one action per frame, and an earlier test wins when several keys are down. Up
// and down repeat while held; the other keys act once per press.
void ThreeSlot::HandleBrowsingInput()
{
	const bool used = Summaries[SelectedSlot].bValid;
	if (Repeating("Menus", "NavUp"))
		MoveSlot(-1);
	else if (Repeating("Menus", "NavDown"))
		MoveSlot(1);
	else if (Edge("Menus", "NavLeft"))
	{
		CharacterIndex = (CharacterIndex + CharacterCount - 1) % CharacterCount;
		ChangeCharacter();
		NLogf("Three slot: character %s", CharacterDefs[CharacterIndex].getString());
	}
	else if (Edge("Menus", "NavRight"))
	{
		CharacterIndex = (CharacterIndex + 1) % CharacterCount;
		ChangeCharacter();
		NLogf("Three slot: character %s", CharacterDefs[CharacterIndex].getString());
	}
	else if (Edge("Gameplay", "Interact") || Edge("Menus", "Accept"))
		Accept();
	else if (Edge("Gameplay", "AltWeapon"))
	{
		if (used)
		{
			bConfirmDelete = true;
			NLog("Three slot: delete?");
		}
	}
	else if (Edge("Gameplay", "Bomb"))
	{
		if (used)
			ToggleVanilla();
	}
	else if (Edge("Menus", "Cancel"))
		LeaveToTitle();
}

// Only marks the end; Deinit opens the title after it has destroyed the screen's entities.
void ThreeSlot::LeaveToTitle()
{
	bLeaving = true;
	isFinished = true;
	NLog("Three slot: back to the title");
}

void ThreeSlot::OpenTitle()
{
	NBaseGame* base = NBaseGame::GetInstance();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	if (base == nullptr || menus == nullptr)
		return;
	// The same way back as the pause menu's: the game reset and the title opened on its buttons.
	base->ResetGame(true);
	menus->CloseAll(MenuNav_Back);
	if (NGameMenu* title = base->GetTitleScreenMenu(true))
		menus->OpenMenu(title, MenuNav_Forward);
}

// Cancel is tested first, so pressing both keys in one frame keeps the save.
void ThreeSlot::HandleConfirmingInput()
{
	if (Edge("Menus", "Cancel"))
		bConfirmDelete = false;
	else if (Edge("Menus", "Accept"))
		DeleteSelectedSlot();
}

void ThreeSlot::DeleteSelectedSlot()
{
	bConfirmDelete = false;
	Summaries[SelectedSlot] = SnoopedData();
	NSerialResource* store = NSerialResource::GetInstance();
	store->DeleteProfile(NPlayerProfile(SlotProfile(SelectedSlot)));
	// The deleted save stays loaded otherwise, and accepting the slot would hand its session events to the
	// new run and write them into its save.
	store->ClearMemory();
	// The preview showed what the deleted save's session gave the character (its legacy coins among
	// them): rebuilt from the cleared memory it shows what a new run in this slot starts with.
	ChangeCharacter();
	NLogf("Three slot: slot %d deleted", SelectedSlot + 1);
}

void ThreeSlot::Accept()
{
	if (PreviewEntity != nullptr)
		if (NAnimComponent* anim = PreviewEntity->GetComponent<NAnimComponent>())
		{
			EquipmentComponent* equipment = PreviewEntity->GetComponent<EquipmentComponent>();
			const EquipmentLocation* primary =
			    equipment != nullptr ? equipment->Locations(NHashedString("Primary", false)) : nullptr;
			AttachmentInformantComponent* informant = PreviewEntity->GetComponent<AttachmentInformantComponent>();
			if (primary != nullptr && primary->Items.Count != 0 && informant != nullptr)
			{
				// Hands over the first item of the primary location before the windup starts, with
				// its cost set to nothing.
				informant->SetNextEntity(primary->Items.Data[0], GetHandle(PreviewEntity), Normal);
				informant->CostResource = NHashedString();
				informant->Cost = 0;
			}
			anim->StopAllAndPlay(H("AttackHighWindup"), false);
		}
	if (GameHost* game = GameHost::Installed())
		game->PlayTune(NString("threeslotwhish.nm2"), H("ThreeSlotAudio"), 2);
	bChosen = true;
	// The windup shows for 0.8 s, then the fade takes 0.65 s; timeLimit is set to the same moment,
	// so the screen ends in full black.
	FadeOutStart = elapsedTime + 0.8f;
	FadeOutEnd = FadeOutStart + 0.65f;
	timeLimit = FadeOutEnd;
	for (int i = 0; i < SlotCount; ++i)
		if (i != SelectedSlot)
			Destroy(SlotEntities[i]);
}

// The screen's entities go first, before a run or the title is set up. A forced end starts no run
// and opens no title, even with a slot chosen; like leaving, it lifts the fade and returns to the
// profile "etc".
void ThreeSlot::Deinit(bool forced)
{
	NTimedSubroutine::Deinit(forced);
	for (NEntity*& slot : SlotEntities)
		Destroy(slot);
	Destroy(PreviewEntity);
	if (!bChosen || forced)
	{
		SetFade(0.0f);
		SetCurrentProfile(H("etc"));
		if (bLeaving && !forced)
			OpenTitle();
	}
	else
		StartRun();
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->SetThreeSlotScreen(nullptr);
}

// Loads the slot's save again, so the run starts from what is stored and not from what the
// previews did to the live data. Whether a save existed is noted once and passed on to
// StartRunFromSlot. The campaign is selected again after the load, making that the last choice
// before the run.
void ThreeSlot::StartRun()
{
	const NHashedString profile = SlotProfile(SelectedSlot);
	SetCurrentProfile(profile);
	SetFade(1.0f);
	FrontEndHost* game = FrontEndHost::Installed();
	if (game == nullptr)
		return;
	game->PreSelectZeroContent();
	const bool hadSave = HasBothSaves(profile);
	if (hadSave)
	{
		LoadDefaultSave(profile);
		if (NBaseGame* base = NBaseGame::GetInstance())
			base->RerollFixedTimeSeed(false);
	}
	game->PreSelectZeroContent();
	game->SetPlayerDefinition(NString(CharacterDefs[CharacterIndex].getString()));
	game->StartRunFromSlot(hadSave);
}
