/*
 * Lays out one page of a numbered list and turns menu messages into page turns and choices.
 * Derived menus supply the length and the texts, and SetUpButtons asks them again at each rebuild,
 * so no copy of the list is kept here. A rebuild adds the five fixed widgets first and the entries
 * after them through AddEntry. Handle and DrawInfoLine rely on that order when they turn
 * SelectedIndex back into a list index with Page and PageSize.
 */
#include "frontend/PagedListMenu.h"

#include "core/NStringMgr.h"
#include "data/NLocMgr.h"
#include "render/NFont.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{
// The page row's height on a list of several pages, and far below the screen on a single page.
constexpr float PageRowY = 640.0f;
constexpr float HiddenPageRowY = 10640.0f;
constexpr float EntryScale = 0.8f;

// A missing font counts as size 0, which puts a page's entries on one row at 128 instead of
// failing.
float FontSize(const NFont* font)
{
	return font != nullptr ? static_cast<float>(font->HeaderWords[0]) : 0.0f;
}
} // namespace

PagedListMenu::PagedListMenu(const char* section, int pageSize, float rowFactor)
    : Section(section), PageSize(pageSize), RowFactor(rowFactor)
{
}

NString PagedListMenu::MenuString(const char* key) const
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinMenus"), NHashedString(Section), NHashedString(key));
}

int PagedListMenu::GetNumPages() const
{
	const int count = Count();
	// A remainder adds a page: 20 entries at 8 a page give 2 + 1 = 3, while 16 give exactly 2.
	return count / PageSize + (count % PageSize != 0 ? 1 : 0);
}

void PagedListMenu::UpdatePageNumberLabel()
{
	if (NMenuButton* label = GetButton(3))
		label->SetText(NString(Text("%d / %d", Page + 1, GetNumPages())));
}

void PagedListMenu::PlaceWidget(NMenuButton* widget, NFont* font, const NString& text, int pin, float x, float y,
                                float scale)
{
	widget->SetFont(font);
	widget->SetScale(scale);
	widget->SetText(text);
	widget->SetLocation(static_cast<EPinLocation>(pin), x, y);
	AddButton(widget);
}

void PagedListMenu::SetUpButtons(bool fromConstructor)
{
	// The old widgets must go first because AddEntry takes an entry's row from Buttons.Count.
	ClearButtons();
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	const bool single = Count() <= PageSize;
	const float row = single ? HiddenPageRowY : PageRowY;
	PlaceWidget(new NMenuButton(), font, MenuString("Back"), Pin_BottomLeft, 48.0f, 720.0f, 0.6f);
	// A single page still gets both widgets, as labels, so that the entries keep starting at
	// widget 5.
	PlaceWidget(single ? new NMenuLabel() : new NMenuButton(), font, MenuString("PrevPage"), Pin_Left, 48.0f, row,
	            0.6f);
	PlaceWidget(single ? new NMenuLabel() : new NMenuButton(), font, MenuString("NextPage"), Pin_Right, 976.0f, row,
	            0.6f);
	// This text stands until the first AddEntry refreshes it, so an empty list keeps showing it.
	PlaceWidget(new NMenuLabel(), font, NString("1 / 1"), Pin_Center, 512.0f, row, 0.6f);
	PlaceWidget(new NMenuLabel(), font, MenuString("Select"), Pin_Top, 512.0f, 32.0f, 1.2f);
	// With 20 entries at 8 a page, Page 2 runs from 16 up to but not including 20.
	const int end = Count() < Page * PageSize + PageSize ? Count() : Page * PageSize + PageSize;
	for (int i = Page * PageSize; i < end; ++i)
		AddEntry(i);
	if (!fromConstructor)
		SetButtonBackgroundVisibility(true);
}

void PagedListMenu::AddEntry(int index)
{
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	NString text(Text("%d. %s", index + 1, EntryText(index).getString()));
	float width = 0.0f;
	float height = 0.0f;
	if (font != nullptr)
		font->MeasureText_Legacy(text.getString(), text.GetLength(), width, height, EntryScale, EntryScale, 0.0f, 0.0f,
		                         1.0f, false);
	// A text 1160 units wide gets 928 / 1160 * 0.8 = 0.64.
	const float scale = width <= MaxEntryWidth ? EntryScale : MaxEntryWidth / width * EntryScale;
	// The marker is added after measuring: it does not count towards the width limit.
	if (MissingEntryData(index))
		text = text + MissingEntryMarker;
	// The new widget is not in the list yet, so the count gives its row: 5 widgets mean row 0, 6
	// mean row 1.
	const int k = static_cast<int>(Buttons.Count) - FirstEntry;
	PlaceWidget(new NMenuButton(), font, text, Pin_Left, 48.0f, 128.0f + k * FontSize(font) * RowFactor, scale);
	UpdatePageNumberLabel();
}

void PagedListMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Accept:
	{
		const int pages = GetNumPages();
		if (SelectedIndex == 0)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		else if (SelectedIndex == 1 || SelectedIndex == 2)
		{
			// Of 3 pages, back from 0 gives -1 and lands on 2; forward from 2 gives 3 and lands on
			// 0.
			Page += SelectedIndex == 1 ? -1 : 1;
			if (Page < 0)
				Page = pages - 1;
			if (Page >= pages)
				Page = 0;
			SetUpButtons(false);
		}
		else if (SelectedIndex >= FirstEntry)
		{
			// An empty list still selects the first entry's place: there is nothing behind it.
			const int index = Page * PageSize + (SelectedIndex - FirstEntry);
			if (index >= 0 && index < Count())
				Choose(index);
		}
		break;
	}
	case MenuMsg_Opened:
		Select(FirstEntry);
		break;
	case MenuMsg_Revealed:
		SetUpButtons(false);
		break;
	case MenuMsg_Draw:
		if (HasInfoLine())
			DrawInfoLine();
		break;
	default:
		break;
	}
}

void PagedListMenu::DrawInfoLine()
{
	if (SelectedIndex < FirstEntry)
		return;
	// With 8 entries a page, widget 7 on Page 1 is element 8 + 2 = 10.
	const int index = Page * PageSize + (SelectedIndex - FirstEntry);
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	if (font == nullptr || index < 0 || index >= Count())
		return;
	const NString name = InfoText(index);
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(name.getString(), name.GetLength(), width, height, 0.5f, 0.5f, 768.0f, 768.0f, 1.0f,
	                         false);
	NMenuMgr* menus = NMenuMgr::GetInstance();
	const NColor8 colour = menus->GetColor();
	// Half the measured width comes off the centre at 512, so a name 300 wide starts at 362, plus
	// the menu's slide offset.
	font->DrawShadowedText_Legacy(name.getString(), name.GetLength(), 512.0f - 0.5f * width + menus->GetSlideOffset(),
	                              368.0f, 0.5f, 0.5f, colour, colour, false, 768.0f, 768.0f, 1.0f, 1.0f, 1.0f);
}
