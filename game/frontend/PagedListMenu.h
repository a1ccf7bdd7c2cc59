#pragma once

#include "core/NString.h"
#include "ui/NGameMenu.h"

class NFont;

// The page layout and handlers the campaign, map and character menus share: widget 0 the back button,
// 1 and 2 the page buttons (labels far below the screen when one page holds the whole list), 3 the
// page number, 4 the heading, 5 onwards the entries of the current page, each "<n>. <text>" counted
// through the whole list. Texts come from "TavrinMenus" with the menu's section; every widget uses the
// game's menu font. Opened with NMenuMgr::OpenMenu, which owns it. Main thread only.
class PagedListMenu : public NGameMenu
{
public:
	// The base's reaction, then: accept on back closes the menu, on a page button turns the page
	// (wrapping), on an entry chooses it; opening selects the first entry; shown again rebuilds the
	// page; the draw adds the info line of the menus that have one.
	void Handle(const EMenuMessage& message, void* data) override;
	bool CanFadeBackgroundOut() override { return true; }

	// Rebuilds every widget for the current page (the selection index is kept); a rebuild outside the
	// constructor shows the widgets' backgrounds.
	void SetUpButtons(bool fromConstructor);
	// Appends the entry widget of list element index and refreshes the page label.
	void AddEntry(int index);
	// Widget 3's text: "<page + 1> / <pages>".
	void UpdatePageNumberLabel();
	// ceil(count / page size); 0 for an empty list.
	int GetNumPages() const;

	// The widget index of the first entry.
	static constexpr int FirstEntry = 5;
	// The widest entry at scale 0.8, in menu units; a wider text is drawn smaller.
	static constexpr float MaxEntryWidth = 928.0f;
	static constexpr const char* MissingEntryMarker = " [MISSING MAP ENTRY DATA]";

	int32_t Page = 0;

protected:
	PagedListMenu(const char* section, int pageSize, float rowFactor);

	// The list's length, an element's text, whether it lacks entry data (marked after its text).
	virtual int Count() const = 0;
	virtual NString EntryText(int index) = 0;
	virtual bool MissingEntryData(int) const { return false; }
	// Accepting element index.
	virtual void Choose(int index) = 0;
	// Whether the selected element's name is drawn across the middle, and that name.
	virtual bool HasInfoLine() const { return false; }
	virtual NString InfoText(int index) { return EntryText(index); }

	NString MenuString(const char* key) const;

private:
	void DrawInfoLine();
	void PlaceWidget(class NMenuButton* widget, NFont* font, const NString& text, int pin, float x, float y,
	                 float scale);

	const char* Section;
	int PageSize;
	// The entries' row step as a share of the menu font's size.
	float RowFactor;
};
