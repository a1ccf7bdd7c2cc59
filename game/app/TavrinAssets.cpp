// The game's assets and the switch between the CRT picture chain and the plain picture.
#include "app/TavrinAssets.h"

#include "app/TavrinGame.h"

#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NLog.h"
#include "core/NStringMgr.h"
#include "core/NWander.h"
#include "crt/TavrinCRTMaterials.h"
#include "crt/PostEffectMaterials.h"
#include "crt/ScreenLookup.h"
#include "crt/TavrinSpriteMaterials.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "frontend/TavrinBackdropMaterial.h"
#include "frontend/TunerMaterial.h"
#include "presentation/NPlainEntity.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NResSensCamera.h"
#include "render/NIndBuf.h"
#include "render/NM3D.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "render/NVertBuf.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NMenuMgr.h"
#include "world/DynWorldEntity.h"
#include "world/WorldEntity.h"

namespace
{
// The sounds the engine's components and the dialog box play by name (the pickup, the throw, the
// dialog's text, the walk's footsteps), each from its generated file in the sound-effects group.
struct NamedSound
{
	const char* File;
	const char* Name;
};
const NamedSound NamedSounds[] = {
    {"pickup.wav", "Pickup"},
    {"throw.wav", "Throw"},
    {"talky.wav", "Talky"},
    {"footstep_right_1.wav", "Footstep_Right_1"},
    {"footstep_right_2.wav", "Footstep_Right_2"},
    {"footstep_right_3.wav", "Footstep_Right_3"},
    {"footstep_right_4.wav", "Footstep_Right_4"},
    {"footstep_left_1.wav", "Footstep_Left_1"},
    {"footstep_left_2.wav", "Footstep_Left_2"},
    {"footstep_left_3.wav", "Footstep_Left_3"},
    {"footstep_left_4.wav", "Footstep_Left_4"},
};

bool ConfigBool(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Bool(section != nullptr ? NHashedString(section) : gNullStr,
	                                                         NHashedString(name));
}

// The tuner's unit quad: corners (0, 0) to (1, 1), v running down the picture.
void FillUnitQuad(NMesh& mesh)
{
	const float corners[4][3] = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
	NPrimGen::CreateTexturedQuad(mesh, corners);
}

// Mesh files store v growing up the picture; the screen and casing are drawn with v growing down.
void FlipTextureV(NMesh& mesh)
{
	NVertBuf* buffer = mesh.VertBuf;
	if (buffer == nullptr)
		return;
	const int stream = buffer->getStreamNumByUsage(SU_TEXCOORD0);
	if (stream < 0 || buffer->ElementSizes[stream] < 8)
		return;
	auto* bytes = static_cast<unsigned char*>(buffer->lockStream(stream, false, false));
	if (bytes == nullptr)
		return;
	for (int i = 0; i < buffer->VertexCount; ++i)
	{
		float* uv = reinterpret_cast<float*>(bytes + static_cast<size_t>(i) * buffer->ElementSizes[stream]);
		uv[1] = 1.0f - uv[1];
	}
	buffer->unlockStream(stream);
}

// A plain entity that shows the mesh with the material in the group.
// Clears both composite frames to black, so the first frames of persistence never read an undefined
// picture; the current render target is restored (the back buffer when there is none). Nothing for a
// frame that does not exist.
void ClearCompositeFrames()
{
	NRenderer* renderer = NRenderer::Instance;
	NTexMgr* textures = NTexMgr::Instance;
	if (renderer == nullptr || textures == nullptr)
		return;
	NRenderTarget* previous = renderer->CurrentTarget;
	for (const char* name : {"Composite Frame 1", "Composite Frame 2"})
	{
		NTexture* frame = textures->get(NHashedString(name));
		if (frame == nullptr || frame->Target == nullptr)
			continue;
		renderer->setRenderTarget(frame->Target);
		renderer->clearColor(NColor8(0, 0, 0, 255));
	}
	if (previous != nullptr)
		renderer->setRenderTarget(previous);
	else
		renderer->restoreBackBuffer();
}

NEntity* BuildPlainEntityFor(NMesh* mesh, NMaterialInterface* material, const char* group)
{
	NPlainEntity* entity =
	    NEntityFactory::BuildEntity<NPlainEntity>(NUtilVector<NHashedString>(), NHandle(), NGUIDComponent::NoGUID);
	if (entity != nullptr)
		entity->AddRenderable(mesh, material, NHashedString(group));
	else
		delete material;
	return entity;
}

// Takes the mesh out of every render group and out of the renderable component of the entity that
// shows it, so neither keeps a freed pointer; then its material, buffers and the mesh go.
void ReleaseMesh(NMesh*& mesh, NEntity* owner)
{
	if (mesh == nullptr)
		return;
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromAll(mesh);
	if (owner != nullptr)
	{
		if (NRenderableComponent* renderables = owner->GetComponent<NRenderableComponent>())
		{
			const NHashedString name = renderables->GetNameByRenderable(mesh);
			if (name != gNullStr)
				renderables->Renderables.remove(name);
		}
	}
	mesh->SetDeferredSPI(nullptr);
	NMesh::DeleteWithResources(mesh);
	mesh = nullptr;
}

template <class T> void DestroyMember(T*& entity)
{
	if (entity != nullptr)
		NEntityFactory::DestroyEntity(entity);
	entity = nullptr;
}

template <class T> T* BuildByClass(const char* className)
{
	NEntity* entity = NEntityFactory::BuildEntity(NUtilVector<NHashedString>(), NHashedString(className), NHandle(),
	                                              NGUIDComponent::NoGUID);
	if (entity == nullptr)
		return nullptr;
	if (!entity->IsA(NHashedString(className)))
	{
		NEntityFactory::DestroyEntity(entity);
		return nullptr;
	}
	return static_cast<T*>(entity);
}

} // namespace

void TavrinAssets::SetUpGameCamera(NCamera& camera)
{
	camera.toggleOrthographic(true, static_cast<float>(RoomHeight));
	camera.toggleOrthoQuantized(true);
	camera.bWorldUpLock = false;
	camera.bDirty = true;
	camera.setPos(TavrinGame::GetRoomCameraHome());
	camera.setUp(NVec3(0.0f, -1.0f, 0.0f));
	camera.setForward(NVec3(0.0f, 0.0f, 1.0f));
	camera.setNearClip(1.0f);
	camera.setFarClip(33.0f);
}

void TavrinAssets::SetPassEnabled(const char* name, bool enabled)
{
	NRenderPassInterface* pass = NRenderer::GetInstance()->GetRenderPass<NRenderPassInterface>(NHashedString(name));
	if (pass == nullptr)
	{
		NLogDevErrorf("the render path has no pass '%s' to switch", name);
		return;
	}
	pass->bVisible = enabled;
}

void TavrinAssets::SetGroupEnabled(const char* name, bool enabled)
{
	NRenderGroup* group = NRenderer::GetInstance()->GetRenderGroup(NHashedString(name));
	if (group == nullptr)
	{
		NLogDevErrorf("the render path has no group '%s' to switch", name);
		return;
	}
	group->bVisible = enabled;
}

void TavrinGame::ConstructDefaultCamera()
{
	const float fov =
	    NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString("CRT"), NHashedString("NormalFOV"));
	const float aspect = ModeHeight > 0 ? (float)ModeWidth / (float)ModeHeight : RenderAspect;
	delete Camera;
	NResSensCamera* camera = new NResSensCamera(fov, aspect, 0.01f, 1000.0f);
	camera->update();
	Camera = camera;
}

void TavrinAssets::CreateAssets()
{
	NRenderer* renderer = NRenderer::GetInstance();
	// 1. Placeholders until map loading and campaign selection put the real atlases there.
	renderer->loadTexture("blank.bmp", NHashedString("Texture_WorldTiles"), nullptr);
	renderer->loadTexture("blank.bmp", NHashedString("Texture_Subpalette_Atlas"), nullptr);

	// 2. The menu hooks, each the only one of its list.
	if (NMenuMgr* menus = NMenuMgr::GetInstance())
	{
		menus->dPostMessages.Functions.clear();
		menus->dPostMessages.Functions.push(&TavrinAssets::PostMenuMessages);
		menus->dPreOpenMenu.Functions.clear();
		menus->dPreOpenMenu.Functions.push(&TavrinAssets::PreOpenMenu);
	}

	// 3. The monitor camera looks at the CRT model along +x with z up.
	if (NCamera* camera = Game.GetCamera())
	{
		camera->setUp(NVec3(0.0f, 0.0f, 1.0f));
		camera->bWorldUpLock = false;
		camera->bDirty = true;
		camera->setNearClip(1.0f);
		camera->setFarClip(5000.0f);
		camera->setTargetAspectRatio(1.333333f);
	}

	// 4, 5.
	Game.compositeParity = false;
	TavrinGame::ConfigCallback_BloomBufferScale();
	SetPassEnabled("NTSC Pass", Game.UseCRTSim());
	SetPassEnabled("Composite Pass", Game.UseCRTSim());
	if (Game.UseCRTSim())
		ClearCompositeFrames();

	// 6.
	if (NCamera* camera = Game.GetCamera())
	{
		camera->setPos(NVec3(-2.35f, 0.0f, 0.0f));
		camera->setForward(NVec3(1.0f, 0.0f, 0.0f));
		Game.OnSetFOV();
	}

	// 7. The NTSC look-up texture, filled by its rebuild now when the NTSC pass draws, else when the
	// picture first turns to the CRT one (OnRenderPipelineChanged).
	Game.ntscLUTTexture = NTexMgr::GetInstance()->makeTexture(1024, 32, NTF_ARGB8, NHashedString("NTSC_LUT_Texture"),
	                                                          false, false, false);
	Game.ntscLUTPending = true;
	if (Game.UseCRTSim())
		TavrinGame::ConfigCallback_RebuildNTSCLUT();

	// 8. The quad that clears the HUD's strip: the top 32 rows of the 256 x 240 game screen.
	hudClearMesh = new HUDClearQuad(EEnforcement_None);
	NPrimGen::CreateFullscreenQuad(*hudClearMesh, 256, 32, false, 256, 240);
	hudClearMesh->Material = new HUDClearMaterial(EEnforcement_None);
	renderer->AddRenderableToRenderGroup(hudClearMesh, NHashedString("HUD Clear Group"));

	// 9, 10. The tuner's back plate and ball, hidden until the tuner menus show them.
	tunerBackMesh = new NMesh(EEnforcement_None);
	TunerBackMaterial* back = new TunerBackMaterial(EEnforcement_None);
	back->TextureName = NHashedString("Tuner Texture (Back)");
	back->Position = NVec3(160.0f, 64.0f, 0.0f);
	back->Size = NVec3(64.0f, 128.0f, 1.0f);
	tunerBackEntity = BuildPlainEntityFor(tunerBackMesh, back, "Tuner Back Group");
	FillUnitQuad(*tunerBackMesh);
	tunerBallMesh = new NMesh(EEnforcement_None);
	TunerBallMaterial* ball = new TunerBallMaterial(EEnforcement_None);
	ball->TextureName = NHashedString("Tuner Texture (Ball)");
	ball->Position = NVec3(0.0f, 0.0f, 0.0f);
	ball->Size = NVec3(16.0f, 16.0f, 1.0f);
	tunerBallEntity = BuildPlainEntityFor(tunerBallMesh, ball, "Tuner Ball Group");
	FillUnitQuad(*tunerBallMesh);
	tunerBackMesh->bVisible = false;
	tunerBallMesh->bVisible = false;

	// 11, 12. The CRT screen and the monitor casing around it.
	screenMesh = new NMesh(EEnforcement_None);
	screenEntity = BuildPlainEntityFor(screenMesh, new ScreenMaterial(EEnforcement_None), "Screen Group");
	LoadM3D("Screen.m3d", *screenMesh);
	FlipTextureV(*screenMesh);
	// The glass's look-up is drawn by the glass's own vertices and placement, so each of its pixels lies
	// where the glass reads it.
	screenLookupMesh = new ScreenLookupMesh(EEnforcement_None);
	if (NPlainEntity* plain = Cast<NPlainEntity>(screenEntity))
		plain->AddRenderable(screenLookupMesh, new ScreenLookupMaterial(EEnforcement_None),
		                     NHashedString("Screen Lookup Group"));
	LoadM3D("Screen.m3d", *screenLookupMesh);
	FlipTextureV(*screenLookupMesh);
	Game.monitorMesh = new NMesh(EEnforcement_None);
	Game.monitorEntity = BuildPlainEntityFor(Game.monitorMesh, new MonitorMaterial(EEnforcement_None), "Screen Group");
	Game.monitorMesh->bVisible = ConfigBool("Lighting", "ShowBorder");
	LoadM3D("Monitor4.m3d", *Game.monitorMesh);
	FlipTextureV(*Game.monitorMesh);

	// 13. The menu sound, and the sounds played by name.
	if (NAudioMgr* audio = NAudioMgr::GetInstance())
	{
		audio->LoadSound("menu.wav", NHashedString("Boop"), Game.GetAudioGroupSFX(), false);
		for (const NamedSound& sound : NamedSounds)
			audio->LoadSound(sound.File, NHashedString(sound.Name), Game.GetAudioGroupSFX(), false);
	}
	if (NMenuMgr* menus = NMenuMgr::GetInstance())
		menus->MenuSound = NHashedString("Boop");

	// 14, 15.
	Game.shakyCamWander1 = new NWander();
	Game.shakyCamWander2 = new NWander();
	Game.shakyCamWander3 = new NWander();
	delete spriteMaterials[NHashedString("SpriteMat")];
	spriteMaterials[NHashedString("SpriteMat")] = new SpriteMaterial(EEnforcement_None);
	delete spriteMaterials[NHashedString("SpriteMatNoDepthTest")];
	spriteMaterials[NHashedString("SpriteMatNoDepthTest")] = new SpriteMaterialNoDepthTest(EEnforcement_None);
	delete spriteTemplates[NHashedString("SpriteTemplate")];
	spriteTemplates[NHashedString("SpriteTemplate")] = new TavrinSprite(EEnforcement_None);

	// 16. The sprite and world cameras frame one room.
	Game.spriteCamera = new NCamera(90.0f, 16.0f / 13.0f, 0.1f, 100.0f);
	SetUpGameCamera(*Game.spriteCamera);
	Game.worldCamera = new NCamera(90.0f, 16.0f / 13.0f, 0.1f, 100.0f);
	SetUpGameCamera(*Game.worldCamera);

	// 17-19.
	Game.groupManager = BuildByClass<NEntity>("GroupManager");
	Game.worldEntity =
	    NEntityFactory::BuildEntity<WorldEntity>(NHashedString("World.ndd"), NHandle(), NGUIDComponent::NoGUID);
	Game.dynWorldEntity = BuildByClass<DynWorldEntity>("DynWorldEntity");

	// 20, 21. Named entities of the framework, released by its own shutdown.
	NEntity* reference = BuildByClass<NEntity>("CRTRef");
	if (reference != nullptr)
		if (NRenderableComponent* renderables = reference->GetComponent<NRenderableComponent>())
			if (NRenderableInterface* renderable = renderables->GetRenderableByName(gNullStr))
				renderable->bVisible = false;
	Game.PersistentEntities[NHashedString("Debug Background Entity")] = reference;
	NDialogBackdrop* backdrop = BuildByClass<NDialogBackdrop>("NDialogBackdrop");
	if (backdrop != nullptr)
		backdrop->InitializeForRenderGroup(NHashedString("HUD Backdrop Group"));
	Game.PersistentEntities[NHashedString("Dialog Backdrop")] = backdrop;

	// 22. The streaming multi-synth, started at once with the reverb settings.
	if (NAudioMgr* audio = NAudioMgr::GetInstance())
	{
		Game.multiSynth = audio->LoadSound(nullptr, NHashedString("MultiSynth"), gNullStr, true);
		if (Game.multiSynth != nullptr)
			Game.multiSynth->Play(true);
	}
	TavrinGame::ConfigCallback_Reverb();
}

void TavrinAssets::DeleteAssets()
{
	// 1. Each mesh first leaves the groups and the entity that show it, then the entity goes.
	ReleaseMesh(tunerBackMesh, tunerBackEntity);
	DestroyMember(tunerBackEntity);
	ReleaseMesh(tunerBallMesh, tunerBallEntity);
	DestroyMember(tunerBallEntity);
	ReleaseMesh(hudClearMesh, nullptr);
	ReleaseMesh(screenMesh, screenEntity);
	NMesh* lookup = screenLookupMesh;
	ReleaseMesh(lookup, screenEntity);
	screenLookupMesh = nullptr;
	DestroyMember(screenEntity);
	ReleaseMesh(Game.monitorMesh, Game.monitorEntity);
	DestroyMember(Game.monitorEntity);

	// 2. The glyph sets and fonts, each out of its groups and registry before it goes.
	Game.DeleteGameFonts();

	// 3, 4.
	DestroyMember(Game.playerEntity);
	Game.ClearDynamicEntities(false);

	// 5.
	for (NUtilMapIter<NRenderable*, NHashedString> it(spriteTemplates); it.IsValid(); it.next())
		delete it.GetValue();
	spriteTemplates.clear();
	for (NUtilMapIter<NMaterialInterface*, NHashedString> it(spriteMaterials); it.IsValid(); it.next())
		delete it.GetValue();
	spriteMaterials.clear();

	// 6.
	delete Game.shakyCamWander1;
	Game.shakyCamWander1 = nullptr;
	delete Game.shakyCamWander2;
	Game.shakyCamWander2 = nullptr;
	delete Game.shakyCamWander3;
	Game.shakyCamWander3 = nullptr;
	delete Game.spriteCamera;
	Game.spriteCamera = nullptr;
	delete Game.worldCamera;
	Game.worldCamera = nullptr;

	// 7.
	DestroyMember(Game.worldEntity);
	DestroyMember(Game.dynWorldEntity);

	// 8.
	if (NAudioMgr* audio = NAudioMgr::Instance)
	{
		audio->UnloadSound(NHashedString("Boop"));
		for (const NamedSound& sound : NamedSounds)
			audio->UnloadSound(NHashedString(sound.Name));
		audio->UnloadSound(NHashedString("MultiSynth"));
	}
	Game.multiSynth = nullptr;

	// 9.
	if (NRenderer* renderer = NRenderer::Instance)
	{
		renderer->unloadTexture(NHashedString("Texture_WorldTiles"));
		renderer->unloadTexture(NHashedString("NTSC_LUT_Texture"));
		renderer->unloadTexture(NHashedString("Texture_Subpalette_Atlas"));
	}
	Game.ntscLUTTexture = nullptr;

	// 10.
	DestroyMember(Game.groupManager);
}

void TavrinGame::AddLocStringFiles()
{
	NBaseGame::AddLocStringFiles();
	NLocMgr* loc = NLocMgr::GetInstance();
	for (const char* file : {"Controls.txt", "TavrinMenus.txt", "TavrinGame.txt", "Vendors.txt", "SessionEvents.txt"})
		loc->AddStringFile(file);

	static const NHashedString Campaign("Campaign"), Kernel("Kernel"), ID("ID");
	NUtilVector<NString> names;
	NStreamMgr::GetInstance()->ListFiles(names, "*.xdd", false);
	for (uint32_t i = 0; i < names.Count; ++i)
	{
		NDefFile file;
		file.LoadCooked(names.Data[i].getString());
		NString prefix;
		const NDefFileNode& campaign = file.GetChildByName(Campaign);
		const NDefFileNode& kernel = file.GetChildByName(Kernel);
		if (campaign.KeyValues(ID) != nullptr)
			prefix = campaign.GetKeyValue(ID);
		else if (kernel.KeyValues(ID) != nullptr)
			prefix = kernel.GetKeyValue(ID);
		else
			continue;
		loc->AddStringFile(Text("%s_Strings.txt", prefix.getString()));
	}
}

void TavrinGame::OnRenderPipelineChanged()
{
	NBaseGame::OnRenderPipelineChanged();
	NRenderer* renderer = NRenderer::GetInstance();
	if (NRenderableInterface* plain = renderer->ExpectSingleItemInGroup(NHashedString("No CRT Group")))
	{
		const bool crt = UseCRTSim();
		TavrinAssets::SetPassEnabled("NTSC Pass", crt);
		TavrinAssets::SetPassEnabled("Composite Pass", crt);
		if (crt && ntscLUTPending)
			ConfigCallback_RebuildNTSCLUT();
		if (crt)
			ClearCompositeFrames();
		TavrinAssets::SetGroupEnabled("Screen Group", introFinished && crt);
		TavrinAssets::SetGroupEnabled("Screen Lookup Group", introFinished && crt);
		TavrinAssets::SetGroupEnabled("No CRT Group", introFinished && !crt);
		ConfigCallback_CameraEffects();
		NMaterialInterface* material = plain->GetMaterial();
		if (material != nullptr && material->IsA(NoCRTMaterial::StaticGetClassName()))
			static_cast<NoCRTMaterial*>(material)->UpdateTechnique();
	}
	// The pre-HUD pass lays the bloom's small picture back to full size itself: the upsample's full-size
	// pass would draw a picture nothing reads.
	if (NRenderPassInterface* optOut = renderer->GetRenderPass<NRenderPassInterface>(NHashedString("HighPerfOptOut")))
		optOut->bVisible = !ConfigBool(nullptr, "HighPerfMode");
	if (NRenderPassInterface* upsample = renderer->GetRenderPass<NRenderPassInterface>(NHashedString("Upsample Pass")))
		upsample->bVisible = false;
}

NMaterialInterface* TavrinGame::GetNewPreHUDPassMaterial()
{
	const int level = NConfigFile::GetInstance()->GetVariableValue_Int(NHashedString("Video"), NHashedString("FXAA"));
	return new TavrinPreHUDPassMaterial(EEnforcement_None, level);
}

NMaterialInterface* TavrinGame::GetNewDepthBackdropMaterial()
{
	return new TavrinBackdropMaterial(EEnforcement_None);
}

NRenderable* TavrinGame::GetSpriteRenderableTemplate(NHashedString name)
{
	return assets.spriteTemplates[name];
}

NMaterialInterface* TavrinGame::GetSpriteRenderableMaterial(NHashedString name)
{
	return assets.spriteMaterials[name];
}

void TavrinAssets::PreOpenMenu()
{
	TavrinGame::ConfigCallback_CameraEffects();
	if (TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance))
		game->UpdateWandering(true);
}

void TavrinAssets::PostMenuMessages()
{
	PreOpenMenu();
}

void TavrinAssets::ToggleGameAssetVisibility(bool visible)
{
	if (WorldEntity* world = Cast<WorldEntity>(Game.worldEntity))
		world->ToggleVisFromGame(visible);
	if (Game.dynWorldEntity != nullptr)
		Game.dynWorldEntity->ToggleVisFromGame(visible);
	if (Game.playerEntity != nullptr)
		if (NRenderableComponent* renderables = Game.playerEntity->GetComponent<NRenderableComponent>())
			if (NRenderableInterface* renderable = renderables->GetRenderableByName(gNullStr))
				renderable->bVisible = visible;
	Game.ToggleDynamicEntityVisibility(visible);
}

void TavrinAssets::ResetGameCameras()
{
	if (Game.spriteCamera != nullptr)
		Game.spriteCamera->setPos(TavrinGame::GetRoomCameraHome());
	if (Game.worldCamera != nullptr)
		Game.worldCamera->setPos(TavrinGame::GetRoomCameraHome());
}
