/*
 * Stages a boss's entrance as a timeline over elapsedTime. Init builds a hidden banner and
 * prepares the two caption lines; each Update then sets the time dilation and acts for the current
 * phase: camera turn, captions, return to normal. The dilation factor and the camera target live
 * outside this object, so Deinit puts both back, and the destructor resets the dilation once more.
 */
#include "sequences/BossIntro.h"

#include <algorithm>

#include "combat/TitleComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "presentation/NRenderableComponent.h"
#include "render/NFont.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"

namespace
{
void SetDilation(float factor)
{
	if (StagingHost* game = StagingHost::Installed())
		game->SetTimeDilationFactor(NHashedString(BossIntro::DilationName, false), factor);
}
} // namespace

BossIntro::BossIntro(NHandle boss, float captionOffset) : Boss(boss), CaptionOffset(captionOffset)
{
	defaultName = NHashedString(Name, false);
	defaultPriority = 0;
	timeLimit = Duration;
	updateMask = 1;
	blocksInput = false;
	skipDelay = -1.0f;
	skipConfirmTime = -1.0f;
}

BossIntro::~BossIntro()
{
	// Covers an intro destroyed without Deinit having run, which would otherwise leave the game
	// slowed.
	SetDilation(1.0f);
}

float BossIntro::DilationAt(float t)
{
	if (t < WaitEnd)
		return 1.0f;
	// Halfway down the ramp, at t = 0.975, the factor is 1 - 0.9 * 0.5 = 0.55; the ramp up passes
	// the same value at t = 8.225.
	if (t < SlowEnd)
		return 1.0f - 0.9f * std::clamp((t - WaitEnd) / RampTime, 0.0f, 1.0f);
	if (t < SpeedUpStart)
		return 0.1f;
	return 0.1f + 0.9f * std::clamp((t - SpeedUpStart) / RampTime, 0.0f, 1.0f);
}

void BossIntro::Init()
{
	NTimedSubroutine::Init();
	NEntity* intro =
	    NEntityFactory::BuildEntity<NEntity>(NHashedString("BossIntro.ndd", false), NHandle(), NGUIDComponent::NoGUID);
	if (intro != nullptr)
	{
		IntroEntity = intro->GetHandle();
		if (NSpatialComponent* spatial = intro->GetComponent<NSpatialComponent>())
		{
			spatial->Game_Curr.Position.x = IntroX;
			spatial->Game_Curr.Position.y = IntroY + CaptionOffset;
			spatial->Init();
		}
		ShowBanner(false);
	}
	// The lines are built once here, so drawing them later does not need the boss to exist any
	// more.
	if (const TitleComponent* title = Resolve<TitleComponent>(Boss))
	{
		NameLine = NString("\"") + title->GetTitle() + "\"";
		ArchetypeLine = NString("- ") + title->GetArchetype() + " -";
	}
}

bool BossIntro::Update(float time, float dt)
{
	const bool running = NTimedSubroutine::Update(time, dt);
	const float t = elapsedTime;
	SetDilation(DilationAt(t));
	// Nothing but the dilation is touched before WaitEnd. The camera target set in this phase is
	// left in place through the caption phase, until the last phase clears it.
	if (t >= WaitEnd && t < SlowEnd)
		TurnCamera(Boss);
	else if (t >= SlowEnd && t < SpeedUpStart)
	{
		ShowBanner(true);
		DrawLines();
	}
	else if (t >= SpeedUpStart)
	{
		TurnCamera(NHandle());
		ShowBanner(false);
	}
	return running;
}

void BossIntro::Deinit(bool endedFromOutside)
{
	// Repeats the last phase's restoring steps because the intro can be ended in any phase, for
	// example while the captions are up and the factor is 0.1.
	TurnCamera(NHandle());
	SetDilation(1.0f);
	NTimedSubroutine::Deinit(endedFromOutside);
	if (NEntity* intro = Cast<NEntity>(IntroEntity.Get()))
		NEntityFactory::DestroyEntity(intro);
	IntroEntity = NHandle();
}

void BossIntro::ShowBanner(bool bShow)
{
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(IntroEntity))
		renderable->SetVisibility(bShow);
}

void BossIntro::TurnCamera(NHandle target)
{
	GameHost* game = GameHost::Installed();
	NEntity* player = game != nullptr ? game->GetPlayer() : nullptr;
	if (Cam2DComponent* camera = player != nullptr ? player->GetComponent<Cam2DComponent>() : nullptr)
		camera->SetIdentifiedEntity(target);
}

void BossIntro::DrawLines()
{
	NFont* font = NComponentGameHost::CallGetDefaultInGameFont();
	if (font == nullptr)
		return;
	// The two arrays are paired by index: the archetype goes at 184 and the name at 200, both
	// shifted by CaptionOffset.
	const NString* lines[] = {&ArchetypeLine, &NameLine};
	const float heights[] = {ArchetypeY, NameY};
	for (int i = 0; i < 2; ++i)
	{
		NFontParams params;
		params.Text = *lines[i];
		params.TopColor = NColor8(248, 248, 248, 255);
		params.BottomColor = params.TopColor;
		float width = 0.0f;
		float height = 0.0f;
		font->MeasureText(params, width, height);
		// Centres each line by its own width: one 100 units wide starts at X = 78.
		params.X = (ScreenWidth - width) / 2.0f;
		params.Y = heights[i] + CaptionOffset;
		font->DrawText(params);
	}
}
