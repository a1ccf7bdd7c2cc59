#pragma once

#include "ui/NGameMenu.h"

// The engine's About page: a line of text, a button showing the maker's web address that opens it,
// and Back.
class NDefaultAboutMenu : public NGameMenu
{
public:
	// The maker's web address, the site button's caption and what it opens.
	static constexpr const char* SiteAddress = "https://drellwick.example/";

	// Back, the text label, the site button ("SiteButton") and their underlay.
	NDefaultAboutMenu();
	~NDefaultAboutMenu() override = default;

	// The base's handling first; Accept on the site button opens the address and stays, Accept on
	// Back closes the menu.
	void Handle(const EMenuMessage& message, void* data) override;
};
