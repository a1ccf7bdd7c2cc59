#include "sequences/IntroScene.h"

#include <vector>

#include "app/NBaseGame.h"
#include "core/NHashedString.h"
#include "data/NDefFileNode.h"
#include "data/NLocMgr.h"
#include "render/NFont.h"

namespace
{
// Seconds of a page around its typing: fade-in, display, fade-out, darkness.
constexpr float PageFrameSeconds = 0.625f + 2.5f + 0.625f + 0.375f;
} // namespace

void IntroScene::ReadPages(const NDefFileNode& root, NUtilVector<IntroScene>& pages)
{
	static const NHashedString ImageKey("Image", false);
	static const NHashedString TextKey("Text", false);
	const NDefFileNode& intro = root.GetChildByName(NHashedString("Intro", false));
	for (NDefFileNodeIterator it = intro.IterBegin(NHashedString("Scene", false)); it; it.Advance())
	{
		const NDefFileNode& scene = it.Get();
		IntroScene page;
		const NString& image = scene.GetKeyValue(ImageKey);
		// A picture that cannot be read leaves the page without one; the page stays.
		if (image.IsEmpty() || !page.Picture.loadBMP(image.getString()))
			page.Picture.free();
		page.Text = WrapText(NString::ResolveEscapeChars(NLocMgr::GetString(scene.GetKeyValue(TextKey))));
		page.Duration = PageDuration(page.Text);
		pages.push(page);
	}
}

float IntroScene::PageDuration(const NString& text)
{
	return static_cast<float>(text.GetPercLength()) / TypingRate + PageFrameSeconds;
}

NString IntroScene::WrapText(const NString& text)
{
	NBaseGame* game = NBaseGame::GetInstance();
	NFont* font = game != nullptr ? game->GetDefaultInGameFont() : nullptr;
	const char* chars = text.getString();
	if (font == nullptr || chars == nullptr || text.GetLength() <= 0)
		return text;
	// The measure writes the breaks into the text it measures: a copy of our own.
	std::vector<char> buffer(chars, chars + text.GetLength());
	buffer.push_back('\0');
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(buffer.data(), text.GetLength(), width, height, 1.0f, 1.0f, TextBoxWidth, TextBoxHeight,
	                         TextLineSpacing, true);
	return NString(buffer.data(), text.GetLength());
}
