#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NVector.h"
#include "render/NShaderParamInformant.h"
#include "ui/NMenu.h"

class NFont;
class NMenuQuad;
class NRenderableInst;

// A selectable text button, and the base of every menu widget: placed by an anchor and a pin in
// menu space, measured and drawn (with a drop shadow) by its font at its scale, with one instance of
// the shared background quad that its menu shows or hides. Every setter that changes text, font,
// scale, location or editing lays the widget out again, so its rectangle is always current.
// Created by a menu and owned by it once added with NGameMenu::AddButton.
class NMenuButton : public NMenuInputHandler, public NShaderParamInformant
{
public:
	// The first live widget builds the shared background quad (when a renderer is initialised);
	// this widget's instance of it is hidden, in the title screen group.
	NMenuButton();
	// Releases the instance; the last live widget releases the quad with its material and buffers.
	~NMenuButton() override;

	// Codes above 11 go on to the owner menu; the others are ignored.
	void Handle(const EMenuMessage& message, void* data) override;
	// Copies the text, then lays out.
	virtual void SetText(const NString& text);
	// Widens min and max to include this widget's rectangle.
	virtual void AdjustBounds(NVec2& min, NVec2& max);
	virtual bool Disabled() { return !bEnabled; }
	virtual bool Selectable() { return bEnabled; }
	virtual bool Editable() { return false; }
	virtual bool DraggableX() { return false; }
	virtual bool DraggableY() { return false; }
	virtual void StepDragPos(int) {}
	virtual void AdjustDragPos(float) {}
	virtual void SetDragPos(float) {}
	virtual void CommitDragPos() {}
	// Queues the text with a black shadow 2 units right and down; nothing without a font. colour2
	// and flag are the font's bottom colour and gradient switch, passed through.
	virtual void Draw(NColor8 colour, NColor8 colour2, bool flag);
	// Stores the flag, then lays out.
	virtual void SetEditing(bool editing);
	virtual void OnSelected() {}
	virtual bool WantsBackground() { return true; }
	// Measures, then places left and top by the pin (rounded down).
	virtual void UpdateInternal();
	virtual void UpdateMeasure();
	// The text's size at scale s; leaves width and height without a font.
	virtual void MeasureAtScale(float& width, float& height, float s);
	// "wvpMat" (the unit quad over the widget, reaching a quarter of its size beyond each edge, at most
	// MaxBackgroundOverhang units to the sides),
	// "elemTex" ("MENU_QUAD_TEXTURE") and "SelectionColor" (the owner menu's colour for this
	// widget); others to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// Sets the width in menu units past which SetText breaks a text's lines at blanks, so a long text
	// grows downwards instead of sideways; 0 (the default) keeps texts as given. Takes effect from the
	// next SetText, at the font and scale set then.
	void SetWrapWidth(float width) { WrapWidth = width; }
	void SetLocation(EPinLocation pin, float x, float y);
	void SetFont(NFont* font);
	// scale = s x 56 / the font's line height, so that s = 1 gives 56-unit text. Without a font, or
	// with a font of line height 0, the scale is kept.
	void SetScale(float s);
	bool MouseOver(NVec2 point) const { return IsInRegion(point); }
	bool IsInRegion(NVec2 point) const;
	// Shows or hides the background instance (nothing without one).
	void SetBackgroundVisible(bool visible);

	int32_t ClickKind = Click_Accept;
	// Neighbour links into the owner's widget list: up, down, left, right, next; -1 = search.
	int32_t Links[5] = {-1, -1, -1, -1, -1};
	bool bEnabled = true;
	NString Text;
	float AnchorX = 0.0f;
	float AnchorY = 0.0f;
	float Left = 0.0f;
	float Top = 0.0f;
	float Width = 0.0f;
	float Height = 0.0f;
	EPinLocation Pin = Pin_Center;
	// Not owned.
	NFont* Font = nullptr;
	float Scale = 1.0f;
	float WrapWidth = 0.0f;
	NHashedString Name;
	bool bEditing = false;
	// Owned; null without a renderer.
	NRenderableInst* Background = nullptr;

	// The shared background quad and the count of live widgets.
	// The most a background band reaches beyond a widget's left and right edges, in menu units.
	static constexpr float MaxBackgroundOverhang = 48.0f;
	static NMenuQuad* BackgroundMeshTemplate;
	static int32_t BackgroundMeshRefCt;
};

// Static text: never selectable, drawn in COLOR_Static.
class NMenuLabel : public NMenuButton
{
public:
	NMenuLabel() = default;
	~NMenuLabel() override = default;
	bool Disabled() override { return false; }
	bool Selectable() override { return false; }
};

// An invisible button over the whole screen: a hover anywhere selects it, a click accepts it.
class NOmniButton : public NMenuButton
{
public:
	// Anchor (512, 384), 10000 x 10000, Pin_Center.
	NOmniButton();
	~NOmniButton() override = default;
	void SetText(const NString&) override {}
	void Draw(NColor8, NColor8, bool) override {}
	void MeasureAtScale(float& width, float& height, float) override
	{
		width = 10000.0f;
		height = 10000.0f;
	}
	bool WantsBackground() override { return false; }
};
