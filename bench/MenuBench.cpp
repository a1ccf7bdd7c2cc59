// One frame of a menu page against the text it draws: the menu manager's Update (its fade check, the
// colour, the draw that queues every widget's shadowed text) and DoInput (the "Menus" controls and the
// mouse) for a page of seven buttons on an underlay, against queueing the same seven strings with
// DrawShadowedText_Legacy directly. The aim is at most 1.5x the bare queueing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "GLTestWindow.h"
#include "ThreadClock.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlayMaterial.h"
#include "support/TestSupport.h"

namespace
{

NDefaultFont* gFont = nullptr;

// The menu host the bench installs: the engine font; every other answer is the one the framework
// gives without a host.
class BenchMenuHost final : public NMenuHost
{
public:
	float GetEngineTime() override { return 0.0f; }
	void PauseGame(bool) override {}
	bool GamePaused() override { return NMenuMgr::Instance != nullptr && !NMenuMgr::Instance->Empty(); }
	bool IsConsoleOpen() override { return false; }
	NVec2 GetGameMousePos() override { return NVec2(0.0f, 0.0f); }
	void GetMenuTransform(NVec2& offset, NVec2& scale) override
	{
		offset = NVec2(0.0f, 0.0f);
		scale = NVec2(1.0f, 1.0f);
	}
	NFont* GetDefaultMenuFont() override { return gFont; }
	bool GameWantsMenuUnderlays() override { return true; }
	NMaterialInterface* GetMeshUnderlayMaterial() override
	{
		return NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
	}
	NHashedString GetMenuBackdropGroupName() override { return NHashedString("__Vorn_Menu_Backdrop_Group"); }
	NHashedString GetMenuUnderlayGroupName() override { return NHashedString("__Vorn_Menu_Underlay_Group"); }
	void AddTextInput(NTextEntryBackend*) override {}
	void RemoveTextInput(NTextEntryBackend*) override {}
};
BenchMenuHost gHost;

struct Page
{
	Page()
	{
		const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("menu bench", 1024, 768);
		if (window.Renderer == nullptr)
		{
			std::fprintf(stderr, "no GL renderer: %s\n", window.Failure.c_str());
			std::abort();
		}
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		gFont = new NDefaultFont(EEnforcement_None);
		gFont->Material = NHUDMaterialFactory::BuildHUDMaterial<NDefaultMenuFontMaterial>();
		NMenuHost::Install(&gHost);
		NInputHandler::GetInstance();
		NEngineControls::CreateControls();
		NControlConfig::GetInstance()->ResetToDefaults();
		NControlConfig::GetInstance()->primaryDevice = EHLD_KeyboardMouse;

		Menu = new NGameMenu();
		for (int i = 0; i < 7; ++i)
		{
			char text[32];
			std::snprintf(text, sizeof(text), "Menu Button %d", i + 1);
			NMenuButton* button = new NMenuButton();
			button->SetFont(gFont);
			button->SetScale(0.75f);
			button->SetText(NString(text));
			button->SetLocation(Pin_Center, 512.0f, 180.0f + 60.0f * (float)i);
			Menu->AddButton(button);
		}
		Menu->AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
		NMenuMgr* mgr = NMenuMgr::GetInstance();
		mgr->OpenMenu(Menu, MenuNav_Forward);
		for (int i = 0; i < 3; ++i, Now += 1.0f)
			mgr->Update(Now);
		Clear();
	}
	static void Clear()
	{
		gFont->QueuedStrings.clear();
		gFont->FrameTextUsed = 0;
	}
	void MenuFrame()
	{
		NMenuMgr* mgr = NMenuMgr::GetInstance();
		Now += 1.0f / 60.0f;
		mgr->Update(Now);
		mgr->DoInput();
		Clear();
	}
	void BareFrame()
	{
		const NColor8 white(255, 255, 255, 255);
		for (uint32_t i = 0; i < Menu->Buttons.Count; ++i)
		{
			const NMenuButton* b = Menu->Buttons.Data[i];
			gFont->DrawShadowedText_Legacy(b->Text.getString(), b->Text.GetLength(), b->Left, b->Top, b->Scale,
			                               b->Scale, white, white, false, 0.0f, 0.0f, 1.0f, 2.0f, 2.0f);
		}
		Clear();
	}
	NGameMenu* Menu = nullptr;
	float Now = 1.0f;
};

Page& Shared()
{
	static Page page;
	return page;
}

void BM_MenuFrame(benchmark::State& state)
{
	Page& page = Shared();
	for (auto _ : state)
		page.MenuFrame();
}
BENCHMARK(BM_MenuFrame);

void BM_QueueStrings(benchmark::State& state)
{
	Page& page = Shared();
	for (auto _ : state)
		page.BareFrame();
}
BENCHMARK(BM_QueueStrings);

// Both in turn, batches of 100 frames each, timed by the thread's processor clock so that both see
// the same load and time taken by other work on a shared machine is left out; reports their ratio.
void BM_MenuFrameOverQueueingInTurn(benchmark::State& state)
{
	Page& page = Shared();
	double menuSeconds = 0.0;
	double bareSeconds = 0.0;
	for (auto _ : state)
	{
		const double a = ThreadSeconds();
		for (int i = 0; i < 100; ++i)
			page.MenuFrame();
		const double b = ThreadSeconds();
		for (int i = 0; i < 100; ++i)
			page.BareFrame();
		const double c = ThreadSeconds();
		menuSeconds += b - a;
		bareSeconds += c - b;
	}
	state.counters["ratio"] = bareSeconds > 0.0 ? menuSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_MenuFrameOverQueueingInTurn);

} // namespace

BENCHMARK_MAIN();
