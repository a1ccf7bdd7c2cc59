/*
 * Lays out the provider's panels for one frame, draws their text and hands the backdrop its
 * placements. For each panel, Render runs DrawPanel, which measures the content, turns the size
 * into a placement, draws into it and stores it on the backdrop in panel pixels. While a
 * transition runs, AnimatePlacements then replaces those placements with interpolated ones, and
 * Render finally scales them to fractions of the panel space. Measuring also changes state: it
 * rewrites MainText with its line breaks and puts what did not fit into OverflowText, so it must
 * run before the drawing that reads them.
 */
#include "ui/NDialogConsumerComponent.h"

#include <algorithm>
#include <cmath>

#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"
#include "render/NFont.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NDialogHost.h"
#include "ui/NDialogProviderComponent.h"

namespace
{
const NHashedString DialogUsage("Dialog");
const NHashedString ItemDescUsage("ItemDesc");
const NHashedString DialogTimeDilation("DialogTimeDilation");
const NHashedString DialogBackdropName("Dialog Backdrop");
const NHashedString DialogPanelKey("DialogPanel");
const NHashedString InputPromptKey("InputPrompt");
const NHashedString OptDescPanelKey("OptDescPanel");
const NHashedString OptDescName("OptDesc");
const NHashedString IconKey("Icon");
const NColor8 TextColor(248, 248, 248, 255);
// Panel space, and the distance from panel y to the font's screen y.
constexpr float PanelWidth = 256.0f;
constexpr float PanelHeight = 208.0f;
constexpr float TextYOffset = 32.0f;
// The fastest an edge moves during a transition, in pixels a second, and the grid it snaps to.
constexpr float EdgeSpeed = 240.0f;
constexpr float SnapGrid = 8.0f;
// The option cursor: a right-pointing double angle quotation mark and a space.
const char* const Cursor = "\xC2\xBB ";

// Looks the entity up by name on every call and gives null when it does not resolve, so callers
// must test the result.
NDialogBackdrop* FindBackdrop()
{
	return Resolve<NDialogBackdrop>(NDialogHost::CallGetNamedEntity(DialogBackdropName));
}

// Gives 0 without a font; LineSpacingOf and OptionLines test for that before they divide or
// measure.
float LineHeightOf(const NFont* font)
{
	return font != nullptr ? static_cast<float>(font->HeaderWords[0]) : 0.0f;
}

// Lines of the box's texts and option rows stand at least one snap step apart (and so do the lines
// of a wrapped option): a font whose line is no taller than its glyphs still leaves a gap between rows.
float RowPitchOf(const NFont* font)
{
	return std::max(LineHeightOf(font), SnapGrid);
}

// The font's line spacing that advances its lines by the row pitch.
float LineSpacingOf(const NFont* font)
{
	// A 6-pixel line has a pitch of 8 and so a spacing of 8 / 6 = 1.33; a 12-pixel line keeps 1. A
	// zero line height also gives 1, which avoids the division by zero.
	const float lineH = LineHeightOf(font);
	return lineH > 0.0f ? RowPitchOf(font) / lineH : 1.0f;
}

// The widest an option's text may be: the panel less its margins and the cursor's width.
float OptionWrapWidth(NFont* font, float panelW)
{
	float cw = 0.0f;
	float ch = 0.0f;
	if (font != nullptr)
		font->MeasureText_Legacy(Cursor, 2, cw, ch, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	// The 32 pixels are the 16-pixel margins on both sides. Measuring and drawing both take their
	// width from here, so they break an option at the same places.
	return panelW - 32.0f - cw;
}

// The rows an option's text takes wrapped to the width: 1 to MaxOptionLines.
constexpr int MaxOptionLines = 3;
// Turns the measured height back into a line count. With a line of 6 and a pitch of 8, a height of
// 22 gives 1 + floor(16 / 8 + 0.5) = 3. The added half absorbs small rounding differences, and the
// clamp keeps the count within the rows that the layout allows.
int OptionLines(NFont* font, const NString& text, float wrapW)
{
	const float lineH = LineHeightOf(font);
	if (font == nullptr || lineH <= 0.0f || text.IsEmpty())
		return 1;
	const float pitch = RowPitchOf(font);
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(text.getString(), text.GetLength(), width, height, 1.0f, 1.0f, wrapW,
	                         lineH + pitch * (MaxOptionLines - 1), LineSpacingOf(font), false);
	const int lines = 1 + static_cast<int>(std::floor((height - lineH) / pitch + 0.5f));
	return std::clamp(lines, 1, MaxOptionLines);
}

// Rounds to the nearest multiple of 8, halves upwards: 11 becomes 8 and 12 becomes 16.
float Snap(float v)
{
	return std::floor(v / SnapGrid + 0.5f) * SnapGrid;
}

// Shrinks a placement by m in both directions about its centre: 200 by 40 with m = 40 becomes 160
// by 0, moved by 20 each way. A side shorter than m comes out negative; AnimatePlacements clamps
// that after interpolating.
DialogPlacement Collapsed(const DialogPlacement& base, float m)
{
	DialogPlacement c;
	c.w = base.w - m;
	c.h = base.h - m;
	c.x = base.x + m * 0.5f;
	c.y = base.y + m * 0.5f;
	return c;
}

void DrawPlain(NFont* font, const char* text, int len, float x, float y, float wrapW, float wrapH)
{
	font->DrawText_Legacy(text, len, x, y, 1.0f, 1.0f, TextColor, TextColor, false, wrapW, wrapH, LineSpacingOf(font),
	                      false);
}
} // namespace

void NDialogConsumerComponent::Render()
{
	const bool bShowing = !MainText.IsEmpty() || bClosing;
	// Set before the provider test, so that a box without text or provider still gives game time
	// back its normal speed.
	NDialogHost::CallSetTimeDilationFactor(DialogTimeDilation, bShowing ? 0.0f : 1.0f);
	NDialogProviderComponent* provider = GetProvider();
	if (provider == nullptr)
		return;
	// This pass must come first: it refreshes the pixel placements and records the current ones,
	// and AnimatePlacements reads both.
	for (NUtilMapIter<DialogPanelInfo, NHashedString> it(provider->panels); it.IsValid(); it.next())
		DrawPanel(it.GetValue());
	if (TransitionTimer > 0.0f)
		AnimatePlacements();
	if (NDialogBackdrop* backdrop = FindBackdrop())
	{
		for (NUtilMapIter<DialogPanelInfo, NHashedString> it(provider->panels); it.IsValid(); it.next())
		{
			if (DialogPlacement* p = backdrop->Placements(it.GetKey()))
			{
				// Scaled last and once per frame, for example a width of 128 to 0.5. DrawPanel
				// writes pixels again on the next frame, so the division does not build up.
				p->w /= PanelWidth;
				p->h /= PanelHeight;
				p->x /= PanelWidth;
				p->y /= PanelHeight;
			}
		}
	}
}

void NDialogConsumerComponent::DrawPanel(const DialogPanelInfo& panel)
{
	// MeasureContent leaves this untouched when it returns early, so it needs a value here.
	NVec2 textSize(0.0f, 0.0f);
	const NVec2 size = MeasureContent(panel, NVec2(panel.W, panel.H), textSize);
	const DialogPlacement placement = ArrangePanel(panel, size);
	DrawContent(panel, textSize, placement);
	// Only the first placement is kept while an entry exists, which holds a transition's target
	// still when later frames measure differently. While closing nothing is recorded, so the
	// closing layout cannot become a target.
	if (!bClosing && !CurrentPlacements.exists(panel.Name))
		CurrentPlacements[panel.Name] = placement;
	if (NDialogBackdrop* backdrop = FindBackdrop())
	{
		if (NRenderableComponent* renderables = backdrop->GetComponent<NRenderableComponent>())
		{
			if (NRenderableInterface* piece = renderables->GetRenderableByName(panel.Name))
				piece->bVisible = !MainText.IsEmpty() || bClosing;
		}
		backdrop->Placements[panel.Name] = placement;
	}
}

// Returns the room the content needs, without the margins, and gives the size of the main text
// alone in textSize. It runs each frame on the text that the previous frame already broke into
// lines.
NVec2 NDialogConsumerComponent::MeasureContent(const DialogPanelInfo& panel, const NVec2& maxSize, NVec2& textSize)
{
	if (panel.UsageHint != DialogUsage || (MainText.IsEmpty() && !bClosing))
		return maxSize;
	NFont* font = NDialogHost::CallGetDefaultInGameFont();
	const float lineH = LineHeightOf(font);
	// The default room is five and a half rows of text.
	float h = maxSize.y;
	// A panel without a height of its own gets a default: a pitch of 12 gives 98, of which the
	// text may use 98 - 32 = 66.
	if (h <= 0.0f)
		h = RowPitchOf(font) * 5.5f + 32.0f;
	textSize = NVec2(0.0f, 0.0f);
	if (font != nullptr && !MainText.IsEmpty())
	{
		// The measure writes the wrapped lines' breaks into the text; what did not fit waits for the next
		// page.
		NString measured(MainText);
		float width = 0.0f;
		float height = 0.0f;
		const char* rest = font->MeasureText_Legacy(measured.getString(), measured.GetLength(), width, height, 1.0f,
		                                            1.0f, maxSize.x - 32.0f, h - 32.0f, LineSpacingOf(font), true);
		// The returned pointer points into measured, so it is turned into an offset while that
		// string is unchanged. Null counts as everything having fitted and leaves OverflowText
		// empty.
		const int restAt = rest != nullptr ? static_cast<int>(rest - measured.getString()) : measured.GetLength();
		OverflowText =
		    measured.Mid(static_cast<unsigned>(restAt), static_cast<unsigned>(measured.GetLength() - restAt));
		MainText = measured;
		textSize = NVec2(width, height);
	}
	// A lone space stands for a node without visible text. If it measures one 12-pixel line, the
	// height becomes -12, which cancels the blank row added below, and the first option starts
	// where the text would have.
	if (MainText == " ")
		textSize = NVec2(textSize.x - 2.0f * lineH, textSize.y - 2.0f * lineH);
	// A blank row under the text, then the option rows shown (at most VisibleOptionRows), each as many
	// rows as its wrapped text takes; the rows are reserved on every page of the node.
	float content = textSize.y;
	const int n = GetNumOptions();
	if (n >= 1)
	{
		const float pitch = RowPitchOf(font);
		NUtilVector<DialogOption>& shown = GetOptions();
		const float wrapW = OptionWrapWidth(font, maxSize.x);
		int rows = 1;
		for (int r = 0; r < std::min(n, static_cast<int>(VisibleOptionRows)); ++r)
		{
			const int index = FirstVisibleOption + r;
			// Before the last page GetOptions is empty while GetNumOptions still counts the
			// options, so each one reserves a single row. Three options then take 4 rows with the
			// blank one.
			const bool known = index >= 0 && static_cast<uint32_t>(index) < shown.Count;
			rows += known ? OptionLines(font, shown.Data[index].text, wrapW) : 1;
		}
		content += static_cast<float>(rows) * pitch;
	}
	return NVec2(maxSize.x, std::min(content, h));
}

// Only the dialog panel's height follows its content, plus 16 pixels above and below: a content
// height of 72 makes a box of 104. Other panels keep their configured rectangle.
DialogPlacement NDialogConsumerComponent::ArrangePanel(const DialogPanelInfo& panel, const NVec2& contentSize)
{
	DialogPlacement placement;
	placement.w = panel.W;
	placement.h = panel.H;
	placement.x = panel.X;
	placement.y = panel.Y;
	if (panel.UsageHint == DialogUsage)
		placement.h = contentSize.y + 32.0f;
	return placement;
}

// Draws by usage hint: the dialog panel gets text, options and prompt, the item description panel
// gets a description with an optional icon, and other hints draw nothing.
void NDialogConsumerComponent::DrawContent(const DialogPanelInfo& panel, const NVec2& textSize,
                                           const DialogPlacement& placement)
{
	NFont* font = NDialogHost::CallGetDefaultInGameFont();
	NDialogProviderComponent* provider = GetProvider();
	const float w = placement.w;
	const float h = placement.h;
	const float x = placement.x;
	const float y = placement.y;
	const float lineH = LineHeightOf(font);
	if (panel.UsageHint == DialogUsage)
	{
		// IsAnimating stands first in the condition because it also records the content shown;
		// behind the font test it would be skipped without a font.
		if (!IsAnimating(true, DialogPanelKey, MainText, false) && font != nullptr)
		{
			// RevealedCount counts perceived characters, while the draw call takes a length in the
			// string, where one character can span several bytes.
			const int bytes = MainText.PercToRealLen(RevealedCount);
			DrawPlain(font, MainText.getString(), bytes, std::floor(x + 16.0f), std::floor(y + 16.0f) + TextYOffset,
			          w - 32.0f, h - 32.0f);
		}
		NUtilVector<DialogOption>& shown = GetOptions();
		if (TransitionTimer <= 0.0f && shown.Count != 0 && IsWhollyRevealed() && font != nullptr)
		{
			float cw = 0.0f;
			float ch = 0.0f;
			font->MeasureText_Legacy(Cursor, 2, cw, ch, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
			// Each option wraps inside the box's right margin and takes as many rows as its lines.
			const float pitch = RowPitchOf(font);
			const float wrapW = OptionWrapWidth(font, w);
			const int rows = std::min(GetNumOptions(), static_cast<int>(VisibleOptionRows));
			// The 48 is the 16-pixel top margin plus TextYOffset, and the extra pitch is the blank
			// row that MeasureContent reserved.
			float rowTop = y + 48.0f + textSize.y + pitch;
			for (int r = 0; r < rows; ++r)
			{
				const int index = FirstVisibleOption + r;
				if (index < 0 || static_cast<uint32_t>(index) >= shown.Count)
					break;
				const float rowY = std::floor(rowTop);
				if (index == SelectedOption)
					DrawPlain(font, Cursor, 3, std::floor(x + 16.0f), rowY, 0.0f, 0.0f);
				const NString& text = shown.Data[index].text;
				// Must give the same count as in MeasureContent, or the rows would outgrow the box
				// or overlap. It does because ArrangePanel leaves the width unchanged.
				const int lines = OptionLines(font, text, wrapW);
				font->DrawText_Legacy(text.getString(), text.GetLength(), std::floor(x + 16.0f + cw), rowY, 1.0f, 1.0f,
				                      TextColor, TextColor, false, wrapW, lineH + pitch * static_cast<float>(lines - 1),
				                      LineSpacingOf(font), false);
				rowTop += pitch * static_cast<float>(lines);
			}
		}
		const NString* prompt = PromptControl.GetString(nullptr);
		const NString promptText = prompt != nullptr ? *prompt : NString("");
		// The box height is part of the key, so a prompt with the same text counts as new content
		// once the box changes its height.
		const NString key = NString(Text("%d", static_cast<int>(std::floor(h)))) + promptText;
		if (!IsAnimating(true, InputPromptKey, key, false) && IsWhollyRevealed() && font != nullptr &&
		    !MainText.IsEmpty())
		{
			float pw = 0.0f;
			float ph = 0.0f;
			font->MeasureText_Legacy(promptText.getString(), promptText.GetLength(), pw, ph, 1.0f, 1.0f, 0.0f, 0.0f,
			                         1.0f, false);
			font->DrawShadowedText_Legacy(promptText.getString(), promptText.GetLength(), std::floor(x + w - pw - 4.0f),
			                              std::floor(y + h - ph - 4.0f) + TextYOffset, 1.0f, 1.0f, TextColor, TextColor,
			                              false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
		}
		return;
	}
	if (panel.UsageHint != ItemDescUsage)
		return;
	NEntity* icon = provider != nullptr ? provider->itemIconEntity : nullptr;
	NUtilVector<DialogOption>& shown = GetOptions();
	bool bOptionDescs = false;
	for (uint32_t i = 0; i < shown.Count && !bOptionDescs; ++i)
	{
		const BaseNode* node = shown.Data[i].node;
		// The type test must precede the cast, since only nodes of type 2 are treated as
		// OptionNode. One option with descriptions is enough to switch the whole panel to option
		// descriptions.
		bOptionDescs = node != nullptr && node->GetType() == 2 &&
		               static_cast<const OptionNode*>(node)->optDescs.Children.Count != 0;
	}
	if (!bOptionDescs)
	{
		ShowEntity(icon, false);
		if (!IsAnimating(true, OptDescPanelKey, DescriptionText, true) && font != nullptr)
			DrawPlain(font, DescriptionText.getString(), DescriptionText.GetLength(), std::floor(x + 16.0f),
			          std::floor(y + 16.0f) + TextYOffset, w - 32.0f, h - 32.0f);
		return;
	}
	// The options are not drawn until the text is wholly revealed, so their description and icon
	// wait as well.
	if (!IsWhollyRevealed())
	{
		ShowEntity(icon, false);
		return;
	}
	NString description;
	NString iconName;
	if (SelectedOption >= 0 && static_cast<uint32_t>(SelectedOption) < shown.Count)
	{
		const BaseNode* node = shown.Data[SelectedOption].node;
		if (node != nullptr && node->GetType() == 2)
		{
			const NDefFileNode& descs = static_cast<const OptionNode*>(node)->optDescs;
			// Later entries overwrite earlier ones, so the last description wins. The icon comes
			// from the last entry that names one, which may be an earlier entry.
			for (NDefFileNodeIterator it = descs.IterBegin(OptDescName); it; it.Advance())
			{
				description = NDialogHelper::GetAnyNodeText(it.Get());
				if (it.Get().KeyValues.exists(IconKey))
					iconName = it.Get().GetKeyValue(IconKey);
			}
		}
	}
	// Variables go first, so that escapes and markup they bring in are resolved by the two steps
	// below.
	if (provider != nullptr)
		provider->ParseVariables(description);
	if (description.Find(NString("\\n"), 0) >= 0)
		description = NString::ResolveEscapeChars(description);
	if (description.Find(NString("<img>"), 0) >= 0)
		description = NString::ResolveMarkup(description);
	const bool bIcon = !iconName.IsEmpty();
	const float iconW = bIcon ? 24.0f : 0.0f;
	ShowEntity(icon, bIcon);
	const NHashedString iconKey(iconName.getString());
	if (bIcon && icon != nullptr && provider != nullptr && provider->itemIcons.exists(iconKey))
	{
		const ItemIconInfo& info = provider->itemIcons[iconKey];
		NSpriteComponent* sprite = icon->GetComponent<NSpriteComponent>();
		if (sprite != nullptr)
		{
			sprite->MySubpaletteName = info.SubPal;
			sprite->TrySubpaletteLookup();
		}
		// The icon's cell of the atlas (24-pixel cells) shown by the first frame of its idle sequence.
		NAnimComponent* anim = icon->GetComponent<NAnimComponent>();
		NAnimSequence* idle = anim != nullptr ? anim->GetSeqByName(NHashedString("Idle", false)) : nullptr;
		if (sprite != nullptr && idle != nullptr && idle->Frames.Count > 0 && idle->Frames.Data[0] != nullptr)
		{
			const NVec2 size = sprite->GetTextureDimensions();
			NAnimFrame* first = idle->Frames.Data[0];
			// Turns a cell index into a texture fraction: column 2 of a 96-pixel-wide texture
			// gives 2 * 24 / 96 = 0.5. A texture without size gives 0 instead of a division by
			// zero.
			first->UVOffsetX = size.x > 0.0f ? info.X * 24.0f / size.x : 0.0f;
			first->UVOffsetY = size.y > 0.0f ? info.Y * 24.0f / size.y : 0.0f;
		}
	}
	if (IsAnimating(true, OptDescPanelKey, description, true) || font == nullptr)
		return;
	float dw = 0.0f;
	float dh = 0.0f;
	NString measured(description);
	// Finds how much text fits beside the icon, in a strip 24 pixels high and narrowed by 24.
	// Without an icon the result is not used.
	const char* rest = font->MeasureText_Legacy(measured.getString(), measured.GetLength(), dw, dh, 1.0f, 1.0f,
	                                            w - 32.0f - iconW, iconW, LineSpacingOf(font), false);
	const int restAt = rest != nullptr ? static_cast<int>(rest - measured.getString()) : measured.GetLength();
	if (bIcon && restAt < measured.GetLength())
	{
		DrawPlain(font, description.getString(), description.GetLength(), std::floor(x + 16.0f) + 24.0f,
		          std::floor(y + 16.0f) + TextYOffset, w - 56.0f, 24.0f);
		// The remainder continues under the icon at full width. restAt was found in the copy, so
		// the copy and description must stay identical for the offset to hold.
		DrawPlain(font, description.getString() + restAt, description.GetLength() - restAt, std::floor(x + 16.0f),
		          std::floor(y + 16.0f) + TextYOffset + 24.0f, w - 32.0f, h - 56.0f);
	}
	else
	{
		DrawPlain(font, description.getString(), description.GetLength(), std::floor(x + 16.0f) + iconW,
		          std::floor(y + 16.0f) + TextYOffset, w - 32.0f - iconW, h - 32.0f);
	}
}

void NDialogConsumerComponent::AnimatePlacements()
{
	NDialogProviderComponent* provider = GetProvider();
	NDialogBackdrop* backdrop = FindBackdrop();
	if (provider == nullptr || backdrop == nullptr)
		return;
	// All panels collapse by one shared amount, the largest of their shorter sides: panels of 200
	// by 40 and 120 by 24 give 40, enough to bring each one's shorter side to zero or below.
	float m = 0.0f;
	for (NUtilMapIter<DialogPanelInfo, NHashedString> it(provider->panels); it.IsValid(); it.next())
	{
		DialogPlacement p = backdrop->Placements[it.GetKey()];
		if (bClosing && PreviousPlacements.exists(it.GetKey()))
			p = PreviousPlacements[it.GetKey()];
		m = std::max(m, std::min(p.w, p.h));
	}
	NUtilMap<DialogPlacement, NHashedString> starts;
	NUtilMap<DialogPlacement, NHashedString> targets;
	float distance = 0.0f;
	for (NUtilMapIter<DialogPanelInfo, NHashedString> it(provider->panels); it.IsValid(); it.next())
	{
		const NHashedString name = it.GetKey();
		const DialogPlacement base =
		    CurrentPlacements.exists(name) ? CurrentPlacements[name] : PreviousPlacements[name];
		DialogPlacement start = bClosing ? base : Collapsed(base, m);
		const DialogPlacement target = bClosing ? Collapsed(base, m) : base;
		// A known previous placement overrides the collapsed start, so a change moves from the old
		// layout to the new one instead of growing from the centre.
		if (PreviousPlacements.exists(name))
			start = PreviousPlacements[name];
		starts[name] = start;
		targets[name] = target;
		// The farthest-moving edge of all panels sets the duration, so no edge exceeds EdgeSpeed
		// and all panels finish together.
		distance = std::max({distance, std::fabs(start.x - target.x), std::fabs(start.y - target.y),
		                     std::fabs((start.x + start.w) - (target.x + target.w)),
		                     std::fabs((start.y + start.h) - (target.y + target.h))});
	}
	if (TransitionDuration < 0.0f)
	{
		// A travel of 48 pixels takes 48 / 240 = 0.2 seconds. The timer has been counting down
		// from the placeholder, so the time already spent is taken off: at 59.98 it becomes 0.18.
		TransitionDuration = distance / EdgeSpeed;
		TransitionTimer = TransitionDuration - (TransitionPlaceholder - TransitionTimer);
	}
	const float t =
	    TransitionDuration <= 0.0f ? 1.0f : std::clamp(1.0f - TransitionTimer / TransitionDuration, 0.0f, 1.0f);
	for (NUtilMapIter<DialogPanelInfo, NHashedString> it(provider->panels); it.IsValid(); it.next())
	{
		const NHashedString name = it.GetKey();
		const DialogPlacement& s = starts[name];
		const DialogPlacement& g = targets[name];
		DialogPlacement out;
		out.x = Snap(s.x + (g.x - s.x) * t);
		out.y = Snap(s.y + (g.y - s.y) * t);
		// The edges are snapped and the size derived from them, so that both sides stay on the
		// grid. Crossed edges of a collapsed panel give a size of 0.
		const float right = Snap((s.x + s.w) + ((g.x + g.w) - (s.x + s.w)) * t);
		const float bottom = Snap((s.y + s.h) + ((g.y + g.h) - (s.y + s.h)) * t);
		out.w = std::max(right - out.x, 0.0f);
		out.h = std::max(bottom - out.y, 0.0f);
		backdrop->Placements[name] = out;
	}
}
