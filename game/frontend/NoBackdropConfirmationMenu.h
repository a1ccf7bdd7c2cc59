#pragma once

#include "ui/NDefaultConfirmationMenu.h"

// The engine's question box without a backdrop: the picture behind it stays fully visible, its fades
// included. Used exactly as NDefaultConfirmationMenu.
class NoBackdropConfirmationMenu : public NDefaultConfirmationMenu
{
public:
	// withCancel adds Cancel to Yes and No.
	explicit NoBackdropConfirmationMenu(bool withCancel) : NDefaultConfirmationMenu(withCancel) {}
	~NoBackdropConfirmationMenu() override = default;

	// Always 0.
	void OverrideBackdropOpacity(float& opacity, bool) override { opacity = 0.0f; }
};
