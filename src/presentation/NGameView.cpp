#include "presentation/NGameView.h"

NGameView* NGameView::InstalledView = nullptr;

NGameView::~NGameView()
{
	if (InstalledView == this)
		InstalledView = nullptr;
}

NGameView& NGameView::Get()
{
	static NGameView defaults;
	return InstalledView != nullptr ? *InstalledView : defaults;
}

void NGameView::Install(NGameView* view)
{
	InstalledView = view;
}

NGameView* NGameView::Installed()
{
	return InstalledView;
}
