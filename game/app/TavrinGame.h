#pragma once

// The game: the one application object, on the framework's life cycle. It adds the game's packs, its
// version, its callback tables, its menus and its constant answers to the engine's.
#include "app/NBaseGame.h"
#include "app/NBaseGame_Zephrin.h"
#include "app/TavrinEntityFactoryHost.h"
#include "app/TavrinAssets.h"
#include "app/TavrinCommands.h"
#include "app/TavrinDailies.h"
#include "app/TavrinFrontEndHost.h"
#include "app/TavrinGameHost.h"
#include "app/TavrinGenerationHost.h"
#include "app/TavrinObjectsHost.h"
#include "app/TavrinOverlays.h"
#include "app/TavrinPlayerHost.h"
#include "app/TavrinSaveBuildHost.h"
#include "app/TavrinReplays.h"
#include "app/TavrinRooms.h"
#include "app/TavrinRunStart.h"
#include "app/TavrinSaves.h"
#include "app/TavrinSessionEntities.h"
#include "app/TavrinStagingHost.h"
#include "app/TavrinWorldHost.h"
#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "crt/CRTPictureHost.h"
#include "data/NDefFileNode.h"
#include "procgen/TavrinProcGen.h"
#include "world/DynEntRecComponent.h"
#include "world/TavrinTileRules.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

#include <cstdint>

class DemoHashtagFont;
class DynWorldEntity;
class FuturaFont;
class GameFont;
class HUDGlyphs;
class NAudioInterface;
class NCamera;
class NEntity;
class NGameMenu;
class NGenGlyphs;
class NMaterialInterface;
class NImage;
class NMesh;
struct ProcGenStats;
class NPSGlyphs;
class NRenderable;
class NTexture;
class NWander;
class NXboxGlyphs;
class WorldEntity;

class TavrinGame : public NBaseGame, public CRTPictureHost
{
public:
	// Installs the game's hosts and its picture host; the destructor removes them.
	TavrinGame();
	~TavrinGame() override;

	// The game object, made on first use: every part of the game reaches it through here.
	static TavrinGame* GetInstance()
	{
		if (NCore::Instance == nullptr)
			new TavrinGame();
		return static_cast<TavrinGame*>(NCore::Instance);
	}

	// Joins the game's callback tables and damage modifier behind the engine's defaults.
	static void AddGameCallbacks();

	const char* GetLocalAppDataPathName() override { return "Varnholt Selvane"; }
	void DebuggerHook() override {}

	void preinit() override;
	void init() override;
	void postinit() override;
	int deinit() override;
	void addStreamSources() override;
	void CreateRenderPasses() override;

	// The groups "Gameplay" and "Overworld" before the engine's; their 81 default inputs after the
	// engine's defaults.
	void CreateControls() override;
	void SetUpDefaultControlBindings() override;

	// The engine's variables, then the game's 59 (sections CRT, NTSC, Lighting, the root, Audio, Reverb).
	void registerConfigVars() override;

	// Change callbacks: each reaches the game through the singleton slot and does nothing while its
	// target (renderer, camera, multi-synth, monitor, downsample quad) is missing.
	static void ConfigCallback_CRTSim();
	static void ConfigCallback_PixelSharpness();
	static void ConfigCallback_CameraEffects();
	static void ConfigCallback_CRTFOV();
	static void ConfigCallback_RebuildNTSCLUT();
	static void ConfigCallback_Reverb();
	static void ConfigCallback_ShowBorder();
	static void ConfigCallback_BloomBufferScale();

	// Size of the NTSC look-up image and texture, in texels.
	static constexpr int NTSCLUTWidth = 1024;
	static constexpr int NTSCLUTHeight = 32;
	// Copies the look-up image into level 0 of the texture, texel (x, y) from getPixel(x, y), rows from
	// y = 0. Only an image and a texture of exactly NTSCLUTWidth x NTSCLUTHeight are copied; anything
	// else (an empty image from a missing palette file) leaves the texture as it was, logs a
	// "Dev Error: " line and answers false.
	static bool CopyNTSCLUT(NTexture* texture, const NImage& image);

	// The multi-synth's reverb word: high delay in bits 20-29, low delay 12-19, dry mix x 15 in 8-11,
	// wet mix x 15 in 4-7, attenuation speed 0-3, each field clamped to its width and truncated toward
	// zero (0 for a value not above 0, NaN too); 0 when the reverb is off.
	static uint32_t BuildReverbWord(bool enabled, float highDelay, float lowDelay, float dryMix, float wetMix,
	                                float attenSpeed);

	// Whether the picture goes through the CRT chain: CRT.Sim on and the high-performance mode off.
	bool UseCRTSim();
	// CRT.PixelAspectRatioCRT with the CRT chain, else CRT.PixelAspectRatioNoCRT.
	float GetPixelAspectRatio();
	// How strongly the camera effects apply now: 0, or at least 0.0001 while a menu, an intro or the
	// attract mode shows; CRT.CameraEffects when forced; always 0 without the CRT chain.
	float GetModifiedFilmicScalar();
	// The picture chain's questions (CRTPictureHost): the three answers above.
	bool IsCRTSimInUse() override { return UseCRTSim(); }
	float CurrentPixelAspectRatio() override { return GetPixelAspectRatio(); }
	float CurrentFilmicScalar() override { return GetModifiedFilmicScalar(); }
	// The field of view in degrees between CRT.NormalFOV and CRT.FilmicFOV by the filmic scalar,
	// interpolated on the tangent of the half angle.
	float GetEffectiveCameraFOV();
	// Places the monitor camera on -x at the distance where the effective field of view spans a
	// half-height of 1; nothing without the camera.
	void OnSetFOV() override;
	// The shaky camera: resets the camera's axes, then (with a filmic scalar above 0, or forced)
	// turns it by the three wanders and widens its field of view.
	void UpdateWandering(bool force);

	const char* GetSplashScreenFileName() override { return "splash.bmp"; }
	const char* GetLanguageListFileName() override { return "Tavrin Language List.ini"; }
	const char* GetProjectName() override { return "Varnholt Selvane"; }
	const char* GetProjectVersion() override;
	int GetProjectChangelist() override;

	// A full reset (the run's end back to the title) first ends a playback the console started
	// (TavrinReplays::EndConsolePlayback); then the framework's reset.
	void ResetGame(bool full) override;
	void InitGame(bool b) override { NBaseGame::InitGame(b); }
	void OnPauseGame(bool paused) override { NBaseGame::OnPauseGame(paused); }
	void OnSetScreenRes() override { SetViewports(); }
	// The window hooks: the framework's own. The game's ActivateWindow takes no argument and always
	// takes the mouse grab; the framework's form stays reachable beside it.
	using NBaseGame::ActivateWindow;
	virtual void ActivateWindow() { NBaseGame::ActivateWindow(false); }
	void DeactivateWindow() override { NBaseGame::DeactivateWindow(); }
	void CloseWindow() override { NBaseGame::CloseWindow(); }

	NCamera* GetDefaultCameraForComponents() override { return spriteCamera; }
	float GetDefaultCameraFOV() override { return 15.0f; }
	NVec4 GetDefaultBackgroundColor() override { return NVec4(0.0f, 0.0f, 0.0f, 1.0f); }
	bool GetDefaultHighPerfMode() override { return true; }
	int GetZephrinID() override { return 4; }
	void* GetAppIcon() override { return nullptr; }
	bool AllowConsoleInDemoMode() override { return true; }
	bool DrawTextualTitle() override { return false; }
	bool DrawTexturalTitle() override { return false; }
	const char* GetDefaultTitleScreenTextureFilename() override { return "title_text.dds"; }
	const char* GetDefaultCalibrationTextureFilename() override { return "calibration.dds"; }
	float GetDefaultMainVolume() override { return 0.7f; }
	// The multi-synth's music at full music volume peaks near -5 dBFS: at the main volume's 0.7 it sounds at
	// about -8 dBFS, beside the sound effects; a lower default would bury it.
	float GetDefaultBGMVolume() override { return 1.0f; }
	float GetDefaultSFXVolume() override { return 0.7f; }
	NHashedString GetSpriteRenderableGroupName() override { return NHashedString("World Sprites Group"); }

	// After the framework's glyph sets and fonts: the game's four glyph sets in "Glyph Group" (registered
	// as xbox_pixel, ps_pixel, gen_pixel, hud_glyphs), the menu and hashtag fonts in the menu group and
	// the in-game font in "Font Group". Nothing without a running renderer.
	void PreLoadEngineAssets() override;
	// The menu font and the in-game font (null before PreLoadEngineAssets).
	NFont* GetDefaultMenuFont() override;
	NFont* GetDefaultInGameFont() override;
	// A new TavrinUnderlayMaterial each call; the caller owns it.
	NMaterialInterface* GetMeshUnderlayMaterial() override;
	// Releases what PreLoadEngineAssets built, glyph sets first (each out of its render groups and the
	// glyph-set registry, its material, then itself), then the fonts; the members become null.
	void DeleteGameFonts();

	NGameMenu* GetTitleScreenMenu(bool flag) override;
	NGameMenu* GetOptionsMenu() override;
	NGameMenu* GetAudioMenu() override;
	NGameMenu* GetGameOptionsMenu() override;

	// The file name to open for a data file named without prefix: the name itself, else with the kernel's
	// prefix, else with the campaign's, the first that a stream source holds; empty when none does.
	NString ResolveSource(const NString& name) override;
	// "XK_" + name + ".ndd", whatever kernel is selected.
	NString GuessFilename(const NString& name) override;
	// The string from the kernel's table (kernelPrefix + file), else the campaign's; else the text
	// "[Unable to resolve string <file>.<section>.<key>.]".
	NString ResolveLocSource(const char* file, NHashedString section, NHashedString key) override;
	// The tile-edge and custom-tile rules (world/TavrinTileRules.h), as the world and the meshes ask them.
	TavrinTileType GetLineDefTypeForEdge(TavrinTileType cell, TavrinTileType neighbour)
	{
		return TavrinTileRules::GetLineDefTypeForEdge(cell, neighbour);
	}
	bool NeedsLineDef(TavrinTileType cell, TavrinTileType neighbour, TileOrientation orientation)
	{
		return TavrinTileRules::NeedsLineDef(cell, neighbour, orientation);
	}
	NPoint ChooseCustomTileState(const CustomTile& tile, const CustomTileSwitch& which)
	{
		return TavrinTileRules::ChooseCustomTileState(tile, which);
	}

	NHandle GetPlayerHandle() override;
	// While the three-slot screen is open, its preview character (a script's "Player" falls back to it);
	// else the null handle.
	NHandle GetPlayerProxyHandle() override;
	NHandle GetWorldHandle() override;

	// Made by PreLoadEngineAssets (null until then and after DeleteGameFonts).
	FuturaFont* menuFont = nullptr;
	GameFont* inGameFont = nullptr;
	DemoHashtagFont* demoHashtagFont = nullptr;
	NXboxGlyphs* xboxGlyphs = nullptr;
	NPSGlyphs* psGlyphs = nullptr;
	NGenGlyphs* genGlyphs = nullptr;
	HUDGlyphs* hudGlyphs = nullptr;
	// Made by the game's start-up and assets (null until then).
	// The look-up texture the NTSC pass reads.
	NTexture* ntscLUTTexture = nullptr;
	// Set while the look-up texture waits for its first fill: only the CRT picture's NTSC pass reads
	// it, so without that picture the cube is built when the picture first turns to it.
	bool ntscLUTPending = false;
	NCamera* spriteCamera = nullptr;
	NCamera* worldCamera = nullptr;
	NEntity* playerEntity = nullptr;
	NEntity* worldEntity = nullptr;
	NEntity* groupManager = nullptr;
	DynWorldEntity* dynWorldEntity = nullptr;
	// The TV monitor's mesh and the entity that owns it.
	NMesh* monitorMesh = nullptr;
	NEntity* monitorEntity = nullptr;
	// The noise sources of the shaky camera.
	NWander* shakyCamWander1 = nullptr;
	NWander* shakyCamWander2 = nullptr;
	NWander* shakyCamWander3 = nullptr;
	// The streaming synthesizer that plays the music.
	NAudioInterface* multiSynth = nullptr;
	// The clear colour the render path gives "Clear Pass (Game Scene)", which a room's background colour
	// replaces while a run plays; the title screen puts it back.
	NColor8 titleSceneClear = NColor8(0, 0, 0, 255);
	bool compositeParity = false;
	bool tunerShown = false;
	bool introFinished = false;
	bool endingMusicHeld = false;
	// The save profile through which every save of the game is addressed.
	NHashedString saveProfile;
	TavrinWorld world;
	NString campaignFile;
	NString selectedMap;
	NString playerKernelFile;
	NString mapPlayerKernelFile;
	NString campaignPrefix;
	NString kernelPrefix;

	// The process's exit code: 1 when no window could be made (nothing can be shown or played).
	int ExitCode = 0;

	// The hosts through which the game's areas ask the game, installed by the constructor and removed
	// by the destructor.
	TavrinGameHost gameHost{*this};
	TavrinFrontEndHost frontEndHost{*this};
	TavrinStagingHost stagingHost{*this};
	TavrinPlayerHost playerHost{*this};
	TavrinObjectsHost objectsHost{*this};
	TavrinGenerationHost generationHost{*this};
	TavrinWorldHost worldHost{*this};
	TavrinEntityFactoryHost entityFactoryHost{*this};
	// The save store's, installed by preinit.
	TavrinSaveBuildHost saveBuildHost;

	// The game's parts, each of one concern.
	TavrinAssets assets{*this};
	TavrinCommands commands{*this};
	TavrinDailies dailies{*this};
	TavrinOverlays overlays{*this};
	TavrinReplays replays{*this};
	TavrinRooms rooms{*this};
	TavrinRunStart runStart{*this};
	TavrinSaves saves{*this};
	TavrinSessionEntities sessionEntities{*this};

	// ---- Assets and the picture chain (TavrinAssets) ----

	// The engine's string tables, the game's five, then "<ID>_Strings.txt" for every ".xdd" file whose
	// "Campaign" (else "Kernel") block has an "ID".
	void AddLocStringFiles() override;
	// The monitor camera: perspective, CRT.NormalFOV, the current screen's aspect, near 0.01, far 1000.
	void ConstructDefaultCamera() override;
	// Switches between the CRT chain and the plain picture (see UseCRTSim); a pass or group the render
	// path lacks is skipped with a "Dev Error: " line.
	void OnRenderPipelineChanged() override;
	// A new TavrinPreHUDPassMaterial at Video.FXAA; the caller owns it.
	NMaterialInterface* GetNewPreHUDPassMaterial() override;
	// A new TavrinBackdropMaterial; the caller owns it.
	NMaterialInterface* GetNewDepthBackdropMaterial() override;
	// The entry under name in the assets' tables; a name not in the table gains a null entry and gives null.
	NRenderable* GetSpriteRenderableTemplate(NHashedString name) override;
	NMaterialInterface* GetSpriteRenderableMaterial(NHashedString name) override;

	// ---- Session entities and the fixed-time seed (TavrinSessionEntities) ----

	NHandle GetAchievementsOwnerHandle() override;
	void RerollFixedTimeSeed(bool step) override;
	uint32_t GetFixedTimeSeed() override;

	// ---- Campaign selection and map loading (TavrinGame_Campaign.cpp, TavrinGame_Map.cpp) ----

	// Makes the named campaign current. Builds the session, world-loot, procedural-generation and
	// session-event entities first (and issues a waiting seed reroll on the new session entity), also
	// when no campaign file has that name; then replaces campaignMaps, campaignSwatches and
	// campaignPalettes with the campaign's "Map", "Swatch" and "Palette" nodes followed by its kernel's,
	// empties guidQCells, registers and fetches the campaign's pre-loads, runs its InitPlayer on a
	// player with script and data components, sets both prefixes and installs "<prefix>Subpalettes"
	// as the sprites' and world meshes' sub-palette atlas. Reports nothing: a missing campaign gives
	// empty lists and the prefix "_".
	void SelectCampaign(NString const& campaignName);
	// Loads the map of the selected campaign named mapName (letter case ignored): packs the sheets of
	// the palettes its swatches name (palette names with case) into "Texture_WorldTiles", loads each
	// palette's collision, custom and animation files into the world's Palettes, opens the map file,
	// makes sure the right kind of player exists (MapPlayer on an overworld map, else Player; a new one
	// gets PostDefinition) and keeps the map's colour, tune and water settings. A sheet that is not
	// 8-bit indexed is left out with a "Dev Error: " line. Always true.
	bool LoadMap(NString const& mapName);

	// The selected campaign's "Map", "Swatch" and "Palette" nodes, the campaign's first, then its kernel's.
	NUtilVector<NDefFileNode> campaignMaps;
	NUtilVector<NDefFileNode> campaignSwatches;
	NUtilVector<NDefFileNode> campaignPalettes;

	// ---- Frame hooks ----

	// The attract seeding, the engine's step, the effects of blocks broken in its last pass, the deferred
	// actions, the world's tiles, the attract watch, then (unless paused) the quick save and quick load keys.
	void update_game() override;
	// The frame's picture (PrepareFramePicture), the engine's frame, the play-time key, the shaky camera
	// and the music volume under menus; the dailies replies that arrived are handled here too.
	void update_engine() override;
	// Once per drawn frame, before it is drawn: AlternateCompositeFrames, then "Camera Effects Pass"
	// shown exactly while the filmic look applies (GetModifiedFilmicScalar above 0), which the menus,
	// the intro and the staging cards change between configuration changes; "Fade Frame Setter" shown
	// while anything reads the faded frame (from the intro on, or with the CRT look); then
	// NFinalPassFold::Update.
	void PrepareFramePicture();
	// Points "Composite Pass" (its setter "Composite Frame Setter") at "Composite Frame 2" when
	// compositeParity is set, else at "Composite Frame 1", tells the composite, screen and monitor
	// materials which, then flips compositeParity; what does not exist is skipped.
	void AlternateCompositeFrames();
	// One frame of the menu volume rule: every 0.1 s (frameTime counts nextVolumeUpdate down) the
	// volume becomes 1 - 0.65 x opacity, left alone while endingMusicHeld. Answers whether the
	// multi-synth is to be given newVolume now (the value changed).
	bool StepMenuVolume(float frameTime, float backdropOpacity, float& newVolume);
	// Ctrl and a T that went down this frame invert ShowPlayTime and rewrite "Config.ini".
	void CheckPlayTimeToggle();
	// The play-time text "<caption>: <seconds>" (two decimals) in a buffer of size bytes; answers the
	// number of characters written, the length to draw.
	static int FormatPlayTime(char* buffer, int size, const char* caption, float seconds);
	// The title theme "theme.nm2" as "TitleThemeTune", tune usage 1, unless it plays already.
	void PlayTitleTheme();
	bool IsSynthTunePlaying(NHashedString name);
	// Cues 1 and 6 stop the dialog text tune; the others do nothing.
	void PlayDialogAudio(int32_t cue) override;
	// campaignPrefix + "Strings".
	NHashedString GetDialogLocFilename() override;
	// The quick save: every live entity into the live data set, then "quicksave" of the profile.
	static void DoQuickSave();
	// The reload tear-down, "quicksave" of the profile into the data sets, then the world entity
	// reads its state back.
	void DoQuickLoad();
	float nextVolumeUpdate = 0.0f;
	float previousVolume = 0.0f;

	// ---- Saves (TavrinSaves) ----

	void GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& name) override;
	NString GetAdditionalDataForReset() override;
	void TerminateGameInProgress() override;

	// ---- Game flow ----

	// The end of the intro: the picture's render groups follow the CRT setting (a missing group is
	// skipped and logged) and the cameras go home.
	void PostIntro();
	// Home of spriteCamera and worldCamera: the centre of a 256 x 208 room, 17 units in front.
	static NVec3 GetRoomCameraHome() { return NVec3(RoomWidth * 0.5f, RoomHeight * 0.5f, -17.0f); }
	// The maker-logo splash, then the game's intro sequence.
	void QueueIntroCinematics() override;
	// The framework's clearing, PostIntro, the tile data and world component cleared, the world
	// entities, the player and the dynamic entities hidden and gone, the session entities destroyed, the subroutines
	// finished, the music cleared (unless the ending's is held), the title theme, the cameras home and
	// the save profile "etc".
	void OnTitleScreenOpened(NGameMenu* menu) override;
	// Frees the room records and hides the tuner quads; answers false.
	bool OnNewGameStart() override;
	// With full, the player and the pending entities go; then the framework's dynamic entities, the
	// world entities' meshes and collision, and the tile world.
	void EndGame(bool full) override;
	// Unloads "MultiSynth", then the framework's quit.
	void QuitGame() override;
	// The zero-content preset: "XK_Vireo.ndd", "XK_Mapfarer.ndd", "XP_Tavrin Prefabs.xdd".
	void PreSelectZeroContent();
	// The player definition files of the first playable character of "_Tuning_Characters.ndd" become
	// playerKernelFile and mapPlayerKernelFile; without one (file missing or damaged) a "Dev Error: "
	// line is logged and the built-in "XK_Vireo.ndd" and "XK_Mapfarer.ndd" are used.
	void SelectFirstCharacter();
	void SetUpAchievements() override;
	// "pname": the player's title (false without a title, through PlayerTitleQuery, which the title
	// component installs); "bossmusic": the current map's boss music; nothing else.
	bool VirtualLiteralHandler(NHandle self, NHandle other, const NString& name, GenericData& value) override;
	static bool (*PlayerTitleQuery)(NHandle player, NString& title);
	// The current map's boss music, taken over from its generation details when a map is committed.
	NString bossMusic;
	// Where the monitor camera looks from at the title: (-2.35, 0, 0) along +x.
	static NVec3 GetMonitorCameraHome() { return NVec3(-2.35f, 0.0f, 0.0f); }

	// Before a save is loaded into the running game: the dynamic entities, the room records, the entities still
	// queued to be built, the tile data, the player and the session entities go, and the world component is cleared.
	void ReloadTearDown();
	// After a save was loaded into the torn-down game: the world entity's components read it back (the
	// world component rebuilds the saved location) and the rest of the room's entities are built, as at
	// the end of a room change. Nothing without a world entity.
	void RebuildFromLoadedSave();

	// ---- Console commands and command line (TavrinCommands) ----

	void RegisterConsoleCommands() override;
	void runConsoleCommand(NUtilVector<char*>& words) override;
	void runCommandLine(NUtilVector<char*>& words, bool secondPass) override;

	// ---- Rooms (TavrinRooms) ----

	// The world entity's components (null without the entity or the component).
	WorldComponent* GetWorldComponent();
	DynEntRecComponent* GetDynEntRecComponent();

	// ---- The steps the hosts take (TavrinGame_Services.cpp) ----

	// The player destroyed through the factory and forgotten; the session, world-loot, proc-gen and
	// session-event entities destroyed in that order, wherever a run's world is torn down.
	void DestroyPlayer();
	void DestroySessionEntities();
	// The generator's two steps: Generator's ProcGenSession and ProcGenMap, or
	// with bCopyGenerator the copy generator's CopySession and CopyMap (the library's rooms as they are).
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints);
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints);
	// Set by the plain QuickStart (and by tests after the game's construction), cleared by New Game; a
	// reload sets it as the level it restores was generated.
	bool bCopyGenerator = false;
	// The game's level generator (its state lives as long as the game).
	TavrinProcGen Generator;
	// Every level generated as its start board and end board only ("--short-levels": the whole run's
	// checks play the campaign through in a minute).
	bool bShortLevels = false;

	// ---- The level title's texts ----

	// The level-title texts' keys, in the order of levelTitleTexts: the map's strings "NameHeader",
	// "Name", "DescHeader", "Desc", "ShortName", then "SepBar" of "TavrinGame", "LevelIntro".
	static const char* const LevelTitleKeys[6];
	// Filled by LoadMap from the current map's strings, with markup resolved.
	NString levelTitleTexts[6];
};
