/*
 * Runs a real game on the test program's one OpenGL window, so that tests can draw scenes and read
 * the pixels back. The constructor restarts audio, points the stream manager at the two packs,
 * makes the game, fills the engine's callback tables and then builds the render passes, viewports
 * and camera. The destructor takes this down in an order that keeps the renderer's assets until
 * their users are gone. Window, renderer, tables and managers are shared by the whole process, so
 * one rig must end before the next begins. Between the two, tests can end a run, resize, draw,
 * read textures or put a folder ahead of the packs.
 */
#include "TavrinSceneRig.h"

#include <GL/glew.h>

#include "GLTestWindow.h"
#include "app/TavrinGame.h"
#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudioMgr.h"
#include "components/NEntityFactory.h"
#include "components/NHealthComponent.h"
#include "core/NTimer.h"
#include "data/NConfigFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "presentation/NColorBlind.h"
#include "presentation/NDefaultPostMaterialHandlers.h"
#include "presentation/NDefaultRenderPathHandlers.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "render/NCamera.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "world/TavrinWorld.h"
#include "support/TestSupport.h"

namespace scenetest
{

namespace
{
// The window is opened by the first call and kept in a function static, so later calls return the
// same one. A failed opening is kept as well: Renderer stays null, no packs are added and nothing
// is tried again.
const gltest::NGLTestWindow& State()
{
	static const gltest::NGLTestWindow& state = []() -> const gltest::NGLTestWindow&
	{
		const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("scene", WindowWidth, WindowHeight);
		if (window.Renderer != nullptr)
		{
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
		}
		return window;
	}();
	return state;
}

// These tables are static and would carry one rig's callbacks into the next. The constructor
// empties them before adding its own, and the destructor empties them again for whatever runs
// after.
void ClearTables()
{
	NEntityFactory::EntityCreationCallbacks.clear();
	NDefinitionApplicator::CreationCallbacks.clear();
	NLogicApplicator::ActionCallbacks.clear();
	NLogicApplicator::QueryCallbacks.clear();
	NRenderPathApplicator::ClearHandlers();
	NPostMaterialApplicator::ClearHandlers();
	NHealthComponent::dModifyDamage.Functions.clear();
}

// The stream sources the rig's game reads: the two packs alone. Another fixture of the same program may
// have emptied or replaced the manager (a cooked-definitions folder destroys it when it goes), so each
// rig starts from a fresh one rather than from what the window's opening left; the definitions read
// through the earlier sources go with them.
void UsePacksOnly()
{
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
}

// The root pass is made again at once, so the renderer is never left without one between rigs or
// before the render paths load.
void ClearRenderer()
{
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->DestroyAllAssets();
	renderer->CreateRootPass();
}
} // namespace

// Null when the window could not be opened; GLFailure then holds the reason. Either call opens the
// window if nothing has yet.
NRenderer* Renderer()
{
	return State().Renderer;
}

const char* GLFailure()
{
	return State().Failure.c_str();
}

// Writes a level as text, so that two levels can be compared as strings: a line for each room with
// its edges and a tile sum, then a line for each generated region.
std::string LevelText(const TavrinWorld& world)
{
	std::string text;
	for (NUtilMapIter x(world.Rooms); x.IsValid(); x.next())
		for (NUtilMapIter y(x.GetValue()); y.IsValid(); y.next())
		{
			const TavrinRoom& room = y.GetValue();
			// Multiplying before each addition makes the order of tiles count: tile values 1 then
			// 2 give 1000005, while 2 then 1 give 2000007. The type is unsigned, so overflow on a
			// large room wraps in a defined way.
			uint64_t sum = 0;
			for (const auto& layer : room.Tiles)
				for (const auto& column : layer)
					for (const TavrinTile& tile : column)
						sum = sum * 1000003u +
						      static_cast<uint64_t>(tile.CellU * 7919 + tile.CellV * 31 + tile.Source * 7 +
						                            tile.Palette * 3 + tile.SubPalette);
			text += "room " + std::to_string(x.GetKey()) + "," + std::to_string(y.GetKey()) + " edges";
			for (const EdgeTransition& edge : room.Edges)
				text += " " + std::to_string(static_cast<int>(edge.TransType));
			text += " tiles " + std::to_string(sum) + "\n";
		}
	const NUtilVector<ScrollRegion>& regions = world.GeneratedRegions;
	for (uint32_t i = 0; i < regions.Count; ++i)
	{
		const ScrollRegion& r = regions.Data[i];
		text += "region [" + std::to_string(r.x0) + ", " + std::to_string(r.x1) + ") x [" + std::to_string(r.y0) +
		        ", " + std::to_string(r.y1) + ") kind " + std::to_string(r.kind) + " spawned " +
		        std::to_string(r.regionFlag) + "\n";
	}
	return text;
}

TavrinSceneRig::TavrinSceneRig(bool gamePath, TavrinGame* game)
{
	NAudioMgr::DestroyInstance();
	NStreamingAudioMgr::ResetState();
	// A zero here means the timer was never started; a timer already running is only updated.
	if (gTimer->SecondsPerCount == 0.0)
		gTimer->init();
	gTimer->update();
	// Called to make the manager; the pointer is not needed.
	NAudioMgr::GetInstance();
	// The window first (its first opening adds the packs too), then the sources afresh.
	State();
	UsePacksOnly();

	Fixture = new apptest::GameFixture(1920, 1080, true, game != nullptr ? game : new TavrinGame());
	game = Game();
	NConfigFile* config = Fixture->Config;
	const NHashedString video("Video");
	// SetCurrentScreenRes works from the config, so the window's own size goes in first and
	// replaces the 1920 by 1080 the fixture was made with.
	config->Access(video, NHashedString("Fullscreen"))->Value.Bool = false;
	config->Access(video, NHashedString("WidthWindowed"))->Value.Int = WindowWidth;
	config->Access(video, NHashedString("HeightWindowed"))->Value.Int = WindowHeight;
	game->SetCurrentScreenRes();
	int width = WindowWidth, height = WindowHeight;
	bool vsync = false;
	NRenderer::GetInstance()->reset(State().Window, width, height, vsync);

	NColorBlind::InitMatrices();
	game->InstallEngineHooks();
	NEntityFactory::InstallHooks();
	// Must stand after the hooks and before the additions below: later it would wipe them, earlier
	// it would leave whatever the hooks had put in.
	ClearTables();
	NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
	NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
	NRenderPathApplicator::AddHandler(NDefaultRenderPathHandlers::DefaultHandler);
	NPostMaterialApplicator::AddHandler(&NDefaultPostMaterialHandlers::DefaultHandler);
	// The game's callbacks follow the engine's. The engine's default actions and queries are not
	// added here; AddEngineVerbs does that for tests that need them.
	TavrinGame::AddGameCallbacks();

	ClearRenderer();
	// The engine's passes load first, and the game's are applied on top of them when gamePath is
	// set. Viewports and camera are set up once the passes exist.
	NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Engine.ndd");
	if (gamePath)
		NRenderPathApplicator::LoadAndApplyRenderPathData("RenderPath_Tavrin.ndd");
	game->SetViewports();
	game->OnRenderPipelineChanged();
	game->ConstructDefaultCamera();
}

// Removes what one run made and leaves the rig usable: the camera, assets and persistent entities
// stay until the destructor.
void TavrinSceneRig::EndRun()
{
	TavrinGame* game = Game();
	game->ClearDynamicEntities(false);
	if (game->playerEntity != nullptr)
		NEntityFactory::DestroyEntity(game->playerEntity);
	// Cleared so that a second EndRun does not destroy the same player again.
	game->playerEntity = nullptr;
	game->sessionEntities.DestroySessionEntity();
	game->sessionEntities.DestroyProcGenEntity();
	game->sessionEntities.DestroyWorldLootEntity();
	game->sessionEntities.DestroySessionEventEntity();
}

TavrinSceneRig::~TavrinSceneRig()
{
	TavrinGame* game = Game();
	// The running subroutines end first, as the program's quit ends them before its teardown: what they
	// own goes with them (the boss intro's banner, whose sprite needs the renderer's materials when it goes).
	NSubroutineMgr::GetInstance()->Free();
	// An open title owns its logo entity, whose sprite needs the renderer's materials when it goes.
	NMenuMgr::DestroyInstance();
	// Assets and persistent entities go while the renderer still has its materials; ClearRenderer
	// comes further down for that reason.
	game->assets.DeleteAssets();
	game->ClearPersistentEntities(false);
	delete game->Camera;
	// The game lives on until the fixture is deleted, so it must not keep the deleted camera.
	game->Camera = nullptr;
	game->RemoveEngineHooks();
	ClearTables();
	ClearRenderer();
	// Reads Instance directly, because GetInstance would make a new manager just to shut it down.
	if (NAudioMgr* audio = NAudioMgr::Instance)
	{
		audio->StopAllSounds();
		audio->UnloadAllSounds();
		NStreamingAudioMgr::ServiceStreams();
	}
	NAudioMgr::DestroyInstance();
	NStreamingAudioMgr::ResetState();
	// Kept until now because Game() goes through it. The subroutine manager outlasts the game;
	// Free above ended only what it was running.
	delete Fixture;
	NSubroutineMgr::DestroyInstance();
}

TavrinGame* TavrinSceneRig::Game() const
{
	// The fixture holds the game by its base type. The cast is valid because the constructor gives
	// it nothing but a TavrinGame.
	return static_cast<TavrinGame*>(Fixture->Game);
}

// Repeats the constructor's sizing steps in the same order without loading the render paths again.
// The size holds until the next call or the next rig, which goes back to WindowWidth by
// WindowHeight.
void TavrinSceneRig::SetRenderSize(int width, int height)
{
	TavrinGame* game = Game();
	NConfigFile* config = Fixture->Config;
	const NHashedString video("Video");
	config->Access(video, NHashedString("WidthWindowed"))->Value.Int = width;
	config->Access(video, NHashedString("HeightWindowed"))->Value.Int = height;
	game->SetCurrentScreenRes();
	bool vsync = false;
	NRenderer::GetInstance()->reset(State().Window, width, height, vsync);
	game->SetViewports();
	game->OnRenderPipelineChanged();
}

void TavrinSceneRig::AddEngineVerbs()
{
	// Copied by value, since the originals are cleared next. The engine's callback ends up in
	// front: a table of A, B becomes DefaultAction, A, B.
	const NUtilVector<NActionCallback> actions = NLogicApplicator::ActionCallbacks;
	const NUtilVector<NQueryCallback> queries = NLogicApplicator::QueryCallbacks;
	NLogicApplicator::ActionCallbacks.clear();
	NLogicApplicator::QueryCallbacks.clear();
	NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
	NLogicApplicator::AddQueryCallback(&NDefaultQueryCallbacks::DefaultQuery);
	for (uint32_t i = 0; i < actions.Count; ++i)
		NLogicApplicator::AddActionCallback(actions.Data[i]);
	for (uint32_t i = 0; i < queries.Count; ++i)
		NLogicApplicator::AddQueryCallback(queries.Data[i]);
}

void TavrinSceneRig::RenderFrame()
{
	NRenderer::GetInstance()->RenderAll();
}

// An empty result means there was nothing to read. For an unknown name, or a texture never made,
// width and height stay 0.
std::vector<NColor8> TavrinSceneRig::ReadTexture(const char* name, int& width, int& height)
{
	width = height = 0;
	NTexture* texture = NTexMgr::GetInstance()->get(NHashedString(name));
	if (texture == nullptr)
		return {};
	// While the final pass is folded into the window (NFinalPassFold) the final texture's picture is
	// drawn straight into the back buffer, which then has the texture's size; the texture itself is
	// not drawn (nor made, when nothing drew into it before).
	const NRenderPass_SetTarget* finalSetter =
	    NRenderer::GetInstance()->GetRenderPass<NRenderPass_SetTarget>(NHashedString("__Vorn_Final_RT_Setter"));
	// Folded means that the final texture is asked for, its setter pass exists but has no target,
	// and the texture still has a target to take the size from. Only then may the texture's own
	// surface be missing.
	const bool bFolded = NHashedString(name) == NHashedString("__Vorn_Final_Pass_Texture") && finalSetter != nullptr &&
	                     finalSetter->Target == nullptr && texture->Target != nullptr;
	if (!bFolded && texture->Texture == nullptr)
		return {};
	width = texture->Target != nullptr ? texture->Target->Width : texture->Width;
	height = texture->Target != nullptr ? texture->Target->Height : texture->Height;
	if (width <= 0 || height <= 0)
		return {};
	if (bFolded)
		return ReadBackBuffer(width, height);
	// The cast comes before the multiplication, so the count is worked out in size_t and not in
	// int.
	std::vector<NColor8> pixels(static_cast<size_t>(width) * height);
	NRenderer::GetInstance()->CopySurfaceToBuffer(texture->Texture, pixels.data(),
	                                              static_cast<unsigned>(pixels.size() * sizeof(NColor8)));
	return pixels;
}

std::vector<NColor8> TavrinSceneRig::ReadBackBuffer(int width, int height)
{
	std::vector<NColor8> pixels(static_cast<size_t>(width) * height);
	// Framebuffer 0 is the window. Read it before the buffers are swapped, as a swap leaves the
	// back buffer's content undefined.
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	// Rows must follow each other without padding to fit the vector. Under an alignment of 8, a
	// row 3 pixels wide would grow from 12 bytes to 16.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	// OpenGL returns the bottom row first, so the top left pixel is at index (height - 1) * width.
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

// The packs are taken out and added again behind the folder, because a source can only be added at
// the end. A file in the folder then stands in for the one of the same name in a pack.
void TavrinSceneRig::PutSourceFolderFirst(const std::string& folder)
{
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->RemoveSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	streams->RemoveSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	streams->AddSourceFolder(folder.c_str());
	streams->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	streams->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	// Definitions already read came from the packs; dropping the manager makes the next request
	// read through the new order.
	NDefMgr::DestroyInstance();
}

void TavrinSceneRig::RemoveSourceFolder(const std::string& folder)
{
	NStreamMgr::GetInstance()->RemoveSourceFolder(folder.c_str());
	// Drops the definitions read from the folder, which would otherwise outlast it. Tests should
	// fetch definitions again after this call.
	NDefMgr::DestroyInstance();
}

} // namespace scenetest
