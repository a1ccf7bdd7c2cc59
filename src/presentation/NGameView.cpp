/*
 * Hands out the installed game view, or a shared default one built on the first Get. Installed
 * views are not owned.
 */
#include "presentation/NGameView.h"

#include "presentation/NFinalPassMaterial.h"

NGameView* NGameView::InstalledView = nullptr;

NGameView::~NGameView()
{
	// A view that has already been replaced leaves its successor installed.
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

NMaterialInterface* NGameView::GetNewFinalPassMaterial()
{
	return new NFinalPassMaterial(EEnforcement_None);
}
