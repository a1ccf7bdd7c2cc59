// The start-up of the engine's subsystems and assets: data sources, string tables, input, renderer and
// audio with their warnings, sound groups, render passes, fonts, the console backdrop, the camera, the
// depth backdrop and the queue of intro cinematics; and the release of those assets at shutdown.
#include "app/NBaseGame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

#include "app/NWindow.h"
#include "audio/NAudioMgr.h"
#include "components/NEntityFactory.h"
#include "core/NLog.h"
#include "core/NMessageBox.h"
#include "core/NSteamworks.h"
#include "data/NConfigFile.h"
#include "data/NINIFile.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "presentation/NDepthBackdrop.h"
#include "presentation/NDepthBackdropQuad.h"
#include "presentation/NRenderPathApplicator.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NResSensCamera.h"
#include "render/NGlyphSetMgr.h"
#include "render/NIndBuf.h"
#include "render/NMaterial.h"
#include "render/NRenderer.h"
#include "render/NVertBuf.h"
#include "ui/NConsoleBackdrop.h"
#include "ui/NConsoleBackdropMaterial.h"
#include "ui/NDefaultFont.h"
#include "ui/NPopupBackdrop.h"
#include "ui/NDefaultGlyphSets.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NDefaultSplashCinematic.h"
#include "ui/NDrellwickIntroSplashShiny.h"
#include "ui/NMenuUnderlayMaterial.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NTimedSubroutine.h"

namespace
{

const NHashedString& InputSection()
{
	static const NHashedString name("Input");
	return name;
}

const NHashedString& DepthBackdropName()
{
	static const NHashedString name("Depth Backdrop");
	return name;
}

// Lets the start-up code pass on a null handle when there is no window, instead of reading through
// a null pointer.
SDL_Window* GameWindow(NWindow* window)
{
	return window != nullptr ? window->Window : nullptr;
}

// Stores a hashed text in a configuration variable, running its callback when it changed.
void StoreString(const NHashedString& section, const char* name, const NHashedString& value)
{
	if (ConfigVariable* variable = NConfigFile::GetInstance()->Access(section, NHashedString(name)))
		variable->AssignString(value);
}

// Stores a bool in a configuration variable, running its callback when it changed.
void StoreBool(const NHashedString& section, const char* name, bool value)
{
	if (ConfigVariable* variable = NConfigFile::GetInstance()->Access(section, NHashedString(name)))
		variable->AssignBool(value);
}

// A font with its material, render group and the glyph-set variants of its context.
NDefaultFont* BuildFont(NMaterialInterface* material, NHashedString group, const char* context)
{
	// The caller owns the font and its material; UnloadEngineAssets frees both through
	// DeleteWithMaterial. A renderer must be running, since the font joins a render group here.
	NDefaultFont* font = new NDefaultFont(EEnforcement_None);
	font->Material = material;
	NRenderer::GetInstance()->AddRenderableToRenderGroup(font, group);
	for (const char* family : {"xbox", "gen", "ps"})
	{
		char variant[32];
		// Produces names such as "ps_menu", which must match those PreLoadEngineAssets gives to
		// the glyph sets. The longest one built here, "xbox_console", has 12 characters and fits
		// the buffer easily.
		std::snprintf(variant, sizeof(variant), "%s_%s", family, context);
		font->GlyphSetVariants[NHashedString(family)] = NHashedString(variant);
	}
	// The menus' own glyphs (slider bars and knobs) exist only in the menu variant.
	if (std::strcmp(context, "menu") == 0)
		font->GlyphSetVariants[NHashedString("ui")] = NHashedString("ui_menu");
	return font;
}

// Deletes a renderable's material, then the renderable.
template <typename T> void DeleteWithMaterial(T*& asset)
{
	if (asset == nullptr)
		return;
	// The material goes first because its pointer is held by the asset, and that pointer is
	// cleared so the asset's destructor cannot meet a deleted material. The parameter is a
	// reference, so the caller's own pointer ends up null and a second call does nothing.
	delete asset->Material;
	asset->Material = nullptr;
	delete asset;
	asset = nullptr;
}

} // namespace

void NBaseGame::addStreamSources()
{
	NLog("addStreamSources");
	NStreamMgr::GetInstance()->AddSourcePack("Engine.npk");
}

void NBaseGame::AddLocStringFiles()
{
	NLog("AddLocStringFiles");
	NLocMgr* loc = NLocMgr::GetInstance();
	for (const char* file : {"Startup.txt", "General.txt", "Input.txt", "EngineControls.txt", "Menus.txt"})
		loc->AddStringFile(file);
}

void NBaseGame::AddLocLanguages()
{
	NLog("AddLocLanguages");
	NINIFile list;
	list.LoadINIFile(GetLanguageListFileName(), false, false, false);
	const NHashedString prefixes("Prefixes");
	// A list without this section adds no languages, and the start-up goes on.
	if (!list.Sections.exists(prefixes))
		return;
	// The iterator's template arguments name the value type first and the key type second, the
	// reverse of the usual map order.
	for (NUtilMapIter<NString, NHashedString> it(list.Sections[prefixes]); it.IsValid(); it.next())
		NLocMgr::GetInstance()->AddKnownLanguage(it.GetKey().getString(), it.GetValue().getString());
}

// The warnings are keys, not finished texts: each is looked up in the General strings under the
// given section, next to that section's Header and Footer. A new kind of warning therefore needs
// an entry there.
void NBaseGame::ShowInitWarnings(const char* section, const NUtilVector<NHashedString>& warnings)
{
	NLocMgr* loc = NLocMgr::GetInstance();
	const NHashedString file("General");
	const NHashedString sectionName(section);
	NString text = loc->GetString(file, sectionName, NHashedString("Header"));
	text += "\n\n";
	for (uint32_t i = 0; i < warnings.Count; ++i)
	{
		text += loc->GetString(file, sectionName, warnings.Data[i]);
		text += "\n";
	}
	text += "\n";
	text += loc->GetString(file, sectionName, NHashedString("Footer"));
	NMessageBox::Show(text.getString(), "Warning", 2);
}

// Starts input, then the renderer, then audio. Each stage reads its settings from the
// configuration, so the variables have to be registered before this runs, and the window is
// expected to exist because its handle goes to all three.
void NBaseGame::initSubSystems()
{
	NLog("initSubSystems");
	InputInit();

	NLog(" -- Init renderer");
	SetUpAchievements();
	NSteamworks::GetInstance()->Init();
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString video("Video");
	bool vsync = config->GetVariableValue_Bool(video, NHashedString("VSync"));
	NUtilVector<NHashedString> rendererWarnings;
	NRenderer* renderer = NRenderer::GetInstance();
	// A renderer that fails to start is logged and the start-up continues. This is why later steps
	// that build graphics ask IsInitialised first.
	if (!renderer->init(GameWindow(Window), RenderWidth, RenderHeight, vsync, rendererWarnings))
		NLogDevError("The renderer did not start");
	// Written back after init, so that a mode init changed also reaches the configuration. When
	// the value is the same, no callback runs.
	StoreBool(video, "VSync", vsync);
	// Compares before adding, so that running the start-up again on the same renderer does not
	// register a callback twice and have it called twice for one reset.
	auto addOnce = [](NUtilVector<NRenderer::Callback>& list, NRenderer::Callback callback)
	{
		for (uint32_t i = 0; i < list.Count; ++i)
			if (list.Data[i] == callback)
				return;
		list.push(callback);
	};
	addOnce(renderer->PreResetCallbacks, StaticOnPreResetRenderer);
	addOnce(renderer->PostResetCallbacks, StaticOnPostResetRenderer);
	addOnce(renderer->LostDeviceCallbacks, StaticOnLostDevice);
	const bool showWarnings = config->GetVariableValue_Bool(gNullStr, NHashedString("ShowInitWarnings"));
	if (rendererWarnings.Count > 0 && showWarnings)
		ShowInitWarnings("D3DInitWarnings", rendererWarnings);

	// Puts a defined black picture into the window before audio and the remaining assets are
	// loaded.
	if (renderer->IsInitialised())
	{
		NLog("Presenting a blank scene");
		renderer->Begin();
		renderer->clearColor(NColor8(0, 0, 0, 255));
		renderer->End();
		renderer->Present();
	}

	NLog(" -- Init audio");
	NUtilVector<NHashedString> audioWarnings;
	NAudioMgr* audio = NAudioMgr::GetInstance();
	audio->init(GameWindow(Window), audioWarnings);
	const NHashedString audioSection("Audio");
	const bool mute = config->GetVariableValue_Bool(audioSection, NHashedString("Mute"));
	// Set here directly because the sound groups do not exist yet; CreateSoundGroups later applies
	// the group volumes through ConfigCallback_Audio. Muting again multiplies by 0 and keeps the
	// stored volume.
	audio->SetMainVolume(config->GetVariableValue_Float(audioSection, NHashedString("Volume")) * (mute ? 0.0f : 1.0f));
	audio->streamLength = config->GetVariableValue_Float(audioSection, NHashedString("StreamLength"));
	audio->streamUpdatePercent = config->GetVariableValue_Float(audioSection, NHashedString("StreamUpdatePercent"));
	audio->streamWriteDelay = config->GetVariableValue_Float(audioSection, NHashedString("StreamWriteDelay"));
	audio->muteWhenUnfocused = config->GetVariableValue_Bool(audioSection, NHashedString("MuteWhenUnfocused"));
	audio->multiSynthExclusiveChannels =
	    config->GetVariableValue_Bool(audioSection, NHashedString("MultiSynthExclusiveChannels"));
	audio->musicVolume = config->GetVariableValue_Float(audioSection, NHashedString("MusicVolume"));
	audio->soundVolume = config->GetVariableValue_Float(audioSection, NHashedString("SoundVolume"));
	// Runs after the stream and volume fields are filled, so that it works with the configured
	// values.
	audio->postinit();
	if (audioWarnings.Count > 0 && showWarnings)
		ShowInitWarnings("DSoundInitWarnings", audioWarnings);
}

void NBaseGame::InputInit()
{
	NLog(" -- Init input");
	NLog(" -- Update controller state");
	NInputHandler* input = NInputHandler::GetInstance();
	input->UpdateControllerAttachedState();
	input->InitInputDevices(GameWindow(Window), StartArgFirst, false, true);
	NLog(" -- Toggle XInput");
	input->toggleXInput(true);

	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString controller = config->GetVariableValue_String(InputSection(), NHashedString("Controller"));
	const char* guid = controller.getString();
	// The null string, a null text and an empty text all count as no stored controller.
	if (controller != gNullStr && guid != nullptr && guid[0] != '\0')
	{
		NLog(" -- Select joystick by name");
		bool preferred = config->GetVariableValue_Bool(InputSection(), NHashedString("UsePreferredController"));
		input->SelectJoystickByGUID(GameWindow(Window), guid, preferred);
		StoreBool(InputSection(), "UsePreferredController", preferred);
	}
	// The setting is read again instead of reusing the local variable, because the selection above
	// may have stored a new value. A negative index means that no joystick is selected, so this
	// fallback serves both the case where none was stored and the case where the stored one could
	// not be selected.
	if (config->GetVariableValue_Bool(InputSection(), NHashedString("UsePreferredController")) &&
	    input->SelectedJoystick < 0)
	{
		NLog(" -- Select joystick by default preference");
		input->SelectPreferredJoystick(GameWindow(Window));
		// Records the result, so that the configuration names the device now in use, or holds the
		// empty text when none was selected.
		StoreString(InputSection(), "Controller", GetControllerConfigText());
	}
}

// Turns the null string into the empty one, so the configuration receives an ordinary text when
// there is no input handler or no selected joystick.
NHashedString NBaseGame::GetControllerConfigText()
{
	const NHashedString guid =
	    NInputHandler::Instance != nullptr ? NInputHandler::Instance->GetSelectedJoystickGUID() : gNullStr;
	return guid == gNullStr ? gEmptyStr : guid;
}

void NBaseGame::InputDeinit()
{
	NLog(" -- Init deinit");
	NInputHandler::DestroyInstance();
}

void NBaseGame::CreateSoundGroups()
{
	NLog("CreateSoundGroups");
	NAudioMgr* audio = NAudioMgr::GetInstance();
	audio->CreateSoundGroup(GetAudioGroupSFX());
	audio->CreateSoundGroup(GetAudioGroupBGM());
	// The groups were just created and have not received the configured volumes; without this call
	// they would wait until an audio setting changes.
	ConfigCallback_Audio();
}

void NBaseGame::CreateRenderPasses()
{
	NLog("CreateRenderPasses");
	// Without a running renderer no passes are loaded, so code that looks up a pass by name has to
	// expect null.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Engine.ndd");
}

void NBaseGame::CreateControls()
{
	NEngineControls::CreateControls();
}

void NBaseGame::SetUpDefaultControlBindings()
{
	NEngineControls::SetUpDefaultControlBindings();
}

void NBaseGame::LoadControlBindings()
{
	NLog("LoadControlBindings");
	NEngineControls::LoadControlBindings();
}

void NBaseGame::PreLoadEngineAssets()
{
	NLog("PreLoadEngineAssets");
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	// The console sets draw with the HUD materials, not the menu ones.
	struct Row
	{
		// The lambdas in the table capture nothing and so convert to plain function pointers,
		// which lets each row name its own glyph and material class.
		NGlyphSet* (*Make)();
		NMaterialInterface* (*Material)();
		// A pointer to a member function, called on this object in the loop below. If the function
		// is virtual, a derived game's group name is the one used.
		NHashedString (NBaseGame::*Group)();
		const char* Family;
		const char* Name;
	};
	// Ten rows: HUD, menu and console sets for each of three controller families, and one menu set
	// for "ui". NumGlyphSets must equal that number. If it were larger, the remaining rows would
	// hold null pointers and the loop would call through them.
	const Row rows[NumGlyphSets] = {
	    {[]() -> NGlyphSet* { return new NXboxGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial>(); },
	     &NBaseGame::GetHUDGlyphGroupName, "xbox", "xbox_hud"},
	    {[]() -> NGlyphSet* { return new NXboxGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial_Menu>(); },
	     &NBaseGame::GetMenuGlyphGroupName, "xbox", "xbox_menu"},
	    {[]() -> NGlyphSet* { return new NXboxGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NXboxGlyphsMaterial>(); },
	     &NBaseGame::GetConsoleGlyphGroupName, "xbox", "xbox_console"},
	    {[]() -> NGlyphSet* { return new NPSGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NPSGlyphsMaterial>(); },
	     &NBaseGame::GetHUDGlyphGroupName, "ps", "ps_hud"},
	    {[]() -> NGlyphSet* { return new NPSGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NPSGlyphsMaterial_Menu>(); },
	     &NBaseGame::GetMenuGlyphGroupName, "ps", "ps_menu"},
	    {[]() -> NGlyphSet* { return new NPSGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NPSGlyphsMaterial>(); },
	     &NBaseGame::GetConsoleGlyphGroupName, "ps", "ps_console"},
	    {[]() -> NGlyphSet* { return new NGenGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NGenGlyphsMaterial>(); },
	     &NBaseGame::GetHUDGlyphGroupName, "gen", "gen_hud"},
	    {[]() -> NGlyphSet* { return new NGenGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NGenGlyphsMaterial_Menu>(); },
	     &NBaseGame::GetMenuGlyphGroupName, "gen", "gen_menu"},
	    {[]() -> NGlyphSet* { return new NGenGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NGenGlyphsMaterial>(); },
	     &NBaseGame::GetConsoleGlyphGroupName, "gen", "gen_console"},
	    {[]() -> NGlyphSet* { return new NUIGlyphs(EEnforcement_None); },
	     []() -> NMaterialInterface* { return NHUDMaterialFactory::BuildHUDMaterial<NUIGlyphsMaterial_Menu>(); },
	     &NBaseGame::GetMenuGlyphGroupName, "ui", "ui_menu"},
	};
	for (int i = 0; i < NumGlyphSets; ++i)
	{
		NGlyphSet* set = rows[i].Make();
		set->Material = rows[i].Material();
		NRenderer::GetInstance()->AddRenderableToRenderGroup(set, (this->*rows[i].Group)());
		NGlyphSetMgr::GetInstance()->AddGlyphSet(set, NHashedString(rows[i].Family), NHashedString(rows[i].Name));
		// This array is the owner's record from which UnloadEngineAssets deletes the sets. The
		// render group and the glyph manager are given the same pointer but do not release it
		// there.
		GlyphSets[i] = set;
	}
}

NRenderableInterface* NBaseGame::GetNewDepthBackdropRenderable()
{
	// The quad builds GL buffers: without a running renderer the backdrop draws nothing.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return nullptr;
	return new NDepthBackdropQuad(EEnforcement_None);
}

NMaterialInterface* NBaseGame::GetNewDepthBackdropMaterial()
{
	return new NDepthBackdropMaterial(EEnforcement_None);
}

// There is a font here only between LoadEngineAssets and UnloadEngineAssets, and none is built
// without a running renderer, so callers have to expect null. The same goes for
// GetDefaultInGameFont.
NFont* NBaseGame::GetDefaultMenuFont()
{
	return MenuFont;
}

NFont* NBaseGame::GetDefaultInGameFont()
{
	return DefaultFont;
}

NMaterialInterface* NBaseGame::GetMeshUnderlayMaterial()
{
	return NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
}

void NBaseGame::LoadEngineAssets()
{
	NLog("LoadEngineAssets");
	if (NRenderer::Instance != nullptr && NRenderer::Instance->IsInitialised())
	{
		// The popups' strip: built before the fonts so that, in the same group, it draws under their text.
		NUtilVector<NHashedString> none;
		NPopupBackdrop* popupBackdrop = NEntityFactory::BuildEntity<NPopupBackdrop>(none, NHandle(), 0xFFFFFFFFu);
		if (popupBackdrop != nullptr && popupBackdrop->GetQuad() != nullptr)
		{
			NRenderer::GetInstance()->AddRenderableToRenderGroup(popupBackdrop->GetQuad(), GetHUDGroupName());
			// Building shows an entity's renderables; the strip waits for a popup.
			popupBackdrop->GetQuad()->bVisible = false;
		}
		// The entry is stored even when building returned null, so code that walks
		// PersistentEntities has to test the pointer, as TogglePersistentEntityVisibility does.
		PersistentEntities[NHashedString("Popup Backdrop")] = popupBackdrop;
		DefaultFont =
		    BuildFont(NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>(), GetHUDGroupName(), "hud");
		MenuFont =
		    BuildFont(NHUDMaterialFactory::BuildHUDMaterial<NDefaultMenuFontMaterial>(), GetMenuGroupName(), "menu");
		ConsoleBackdrop = new NConsoleBackdrop(EEnforcement_None);
		ConsoleBackdrop->Material = new NConsoleBackdropMaterial(EEnforcement_None, false);
		NRenderer::GetInstance()->AddRenderableToRenderGroup(ConsoleBackdrop, GetConsoleBackdropGroupName());
		ConsoleBackdrop->bVisible = false;
		// The console only borrows this pointer. UnloadEngineAssets deletes the backdrop and must
		// clear this copy too, or the console would keep a dangling one.
		Console.Backdrop = ConsoleBackdrop;
		ConsoleFont =
		    BuildFont(NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>(), GetConsoleGroupName(), "console");
	}
	// Stands outside the renderer test, so a camera exists even when nothing can be drawn. The
	// call after it brings the render passes into line with the high performance setting.
	ConstructDefaultCamera();
	OnRenderPipelineChanged();
	// Stored under the same name that AssignDepthBackdropMaterial looks up later.
	if (GameWantsDepthBackdrop())
		PersistentEntities[DepthBackdropName()] = GetNewDepthBackdropEntity();
}

// Releases the fonts, glyph sets, console backdrop and camera and sets their pointers to null, so
// a second call finds nothing to delete. The entities in PersistentEntities, such as the popup
// strip, are not released here.
void NBaseGame::UnloadEngineAssets()
{
	DeleteWithMaterial(DefaultFont);
	DeleteWithMaterial(MenuFont);
	for (NGlyphSet*& set : GlyphSets)
		DeleteWithMaterial(set);
	// The registry only points at the sets.
	if (NGlyphSetMgr::Instance != nullptr)
		NGlyphSetMgr::Instance->Clear();
	DeleteWithMaterial(ConsoleFont);
	if (ConsoleBackdrop != nullptr)
	{
		// The backdrop owns neither its material nor its buffers.
		NMesh::DeleteWithResources(ConsoleBackdrop);
		ConsoleBackdrop = nullptr;
	}
	Console.Backdrop = nullptr;
	delete Camera;
	Camera = nullptr;
}

void NBaseGame::ConstructDefaultCamera()
{
	const float fov = NConfigFile::GetInstance()->GetVariableValue_Float(gNullStr, NHashedString("FOV"));
	// The casts prevent an integer division: 1920 by 1080 gives 1.778, where whole numbers would
	// give 1. A mode height of 0 falls back to the render aspect.
	const float aspect = ModeHeight > 0 ? (float)ModeWidth / (float)ModeHeight : RenderAspect;
	// An earlier camera is deleted, so the function can be called again, but a pointer to the old
	// camera must not be kept across the call.
	delete Camera;
	NResSensCamera* camera = new NResSensCamera(fov, aspect, 0.01f, 1000.0f);
	// Updated once before Camera points at it, so that other code does not get a camera that was
	// never updated.
	camera->update();
	Camera = camera;
}

NEntity* NBaseGame::GetNewDepthBackdropEntity()
{
	NUtilVector<NHashedString> none;
	return NEntityFactory::BuildEntity<NDepthBackdrop>(none, NHandle(), 0xFFFFFFFFu);
}

// Takes ownership of the material in every case. Without a backdrop, its component or its
// renderable the material is deleted; otherwise it replaces the current one, which is deleted
// first. It must therefore be a different object from the one in use.
void NBaseGame::AssignDepthBackdropMaterial(NMaterialInterface* material)
{
	NEntity* backdrop =
	    PersistentEntities.exists(DepthBackdropName()) ? PersistentEntities[DepthBackdropName()] : nullptr;
	NRenderableComponent* component = backdrop != nullptr ? backdrop->GetComponent<NRenderableComponent>() : nullptr;
	NRenderableInterface* renderable = component != nullptr ? component->GetRenderableByName(gNullStr) : nullptr;
	if (renderable == nullptr)
	{
		delete material;
		return;
	}
	delete renderable->Material;
	renderable->Material = material;
}

void NBaseGame::QueueIntroCinematics()
{
	QueueIntroCinematic(new NDrellwickIntroSplashShiny());
}

// Takes ownership of the cinematic and keeps a spacer at both ends and between entries: queuing A
// and then B gives spacer, A, spacer, B, spacer. The leading spacer is added whenever the queue is
// empty, so also after all earlier entries have been fetched.
void NBaseGame::QueueIntroCinematic(NDefaultSplashCinematic* cinematic)
{
	if (cinematic == nullptr)
		return;
	const bool quick =
	    bForceQuickStart || NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("QuickStart"));
	auto append = [this, quick](NDefaultSplashCinematic* entry)
	{
		// Quick start does not leave entries out but gives each one, spacers included, a time
		// limit of zero, so the order and length of the queue stay the same.
		if (quick)
			entry->timeLimit = 0.0f;
		IntroCinematics.push(entry);
	};
	if (IntroCinematics.Count == 0)
		append(new NIntroCinematicSpacer());
	append(cinematic);
	append(new NIntroCinematicSpacer());
}

// Hands over the oldest entry and its ownership, since the queue forgets it here. Null tells the
// caller that no cinematic is left.
NSubroutine* NBaseGame::GetNextSplashCinematic()
{
	if (IntroCinematics.Count == 0)
		return nullptr;
	NDefaultSplashCinematic* first = IntroCinematics.Data[0];
	IntroCinematics.erase(0, 1);
	return first;
}

// No earlier state is saved: showing sets visibility on each entity with a renderable component,
// whatever was set for it before. Null entries and entities without such a component are passed
// over.
void NBaseGame::ToggleDynamicEntityVisibility(bool visible)
{
	for (uint32_t i = 0; i < DynamicEntities.Count; ++i)
	{
		NEntity* entity = DynamicEntities.Data[i];
		if (entity == nullptr)
			continue;
		if (NRenderableComponent* component = entity->GetComponent<NRenderableComponent>())
			component->SetVisibility(visible);
	}
}

// Does the same for the entities stored by name, the popup strip and the depth backdrop among
// them, so both are affected even if they were hidden for another reason.
void NBaseGame::TogglePersistentEntityVisibility(bool visible)
{
	for (NUtilMapIter<NEntity*, NHashedString> it(PersistentEntities); it.IsValid(); it.next())
	{
		NEntity* entity = it.GetValue();
		if (entity == nullptr)
			continue;
		if (NRenderableComponent* component = entity->GetComponent<NRenderableComponent>())
			component->SetVisibility(visible);
	}
}
