#include "sequences/TavrinIntroSequence.h"

#include "core/NHashedString.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "world/TavrinGameServices.h"

namespace
{
// Seconds of a page around its typing: fade-in, display, fade-out, darkness.
constexpr float PageFrameSeconds = 0.625f + 2.5f + 0.625f + 0.375f;
// Characters typed per second.
constexpr float TypingRate = 32.0f;
} // namespace

TavrinIntroSequence::TavrinIntroSequence(bool)
{
	ReadPages(NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Intro.ndd")), Pages);
	float limit = LeadInSeconds;
	for (uint32_t i = 0; i < Pages.Count; ++i)
		limit += Pages.Data[i].Duration;
	timeLimit = limit;
}

void TavrinIntroSequence::Init()
{
	NDefaultSplashCinematic::Init();
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->PostIntro();
}

void TavrinIntroSequence::ReadPages(const NDefFileNode& root, NUtilVector<IntroScene>& pages)
{
	static const NHashedString ImageKey("Image", false);
	static const NHashedString TextKey("Text", false);
	const NDefFileNode& intro = root.GetChildByName(NHashedString("Intro", false));
	for (NDefFileNodeIterator it = intro.IterBegin(NHashedString("Scene", false)); it; it.Advance())
	{
		const NDefFileNode& scene = it.Get();
		IntroScene page;
		page.Image = scene.GetKeyValue(ImageKey);
		page.Text = NString::ResolveEscapeChars(NLocMgr::GetString(scene.GetKeyValue(TextKey)));
		page.Duration = PageDuration(page.Text);
		pages.push(page);
	}
}

float TavrinIntroSequence::PageDuration(const NString& text)
{
	return static_cast<float>(text.GetPercLength()) / TypingRate + PageFrameSeconds;
}
