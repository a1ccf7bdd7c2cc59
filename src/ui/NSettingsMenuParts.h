#pragma once

#include "core/NString.h"

class NGameMenu;
class NMenuUnderlay;
class NMesh;

// Pieces the settings pages share.

// Adds the underlay around all of the menu's widgets with margins (80, 64), moves it to x = 512 and
// widens it to the larger of 960 and its width plus how far it moved, keeping its height; answers it.
NMenuUnderlay* AddCentredSettingsUnderlay(NGameMenu& menu);

// "< label: value >", the text of a spinner.
NString SpinnerText(const NString& label, const NString& value);

// The calibration picture the brightness and accessibility pages show behind their widgets: a quad
// with the calibration material in the title-screen render group, hidden until shown, and the panel
// that frames it. Built only while a renderer is initialised (the mesh is GL buffers); without one
// Mesh stays null and the picture's ratio reads 0.
class NCalibrationPreview
{
public:
	// Builds the hidden mesh.
	NCalibrationPreview();
	// Takes the mesh out of its group, deletes its material, buffers and the mesh.
	~NCalibrationPreview();
	NCalibrationPreview(const NCalibrationPreview&) = delete;
	NCalibrationPreview& operator=(const NCalibrationPreview&) = delete;

	// Adds to the menu the panel framing the picture: centred at (512, 384 - offset x 384), scale x
	// 768 x ratio + 160 wide and scale x 768 + 128 high, with the game's calibration scale and offset
	// and the picture's width over height.
	NMenuUnderlay* AddUnderlay(NGameMenu& menu) const;
	// Shows or hides the picture; nothing without a mesh.
	void SetVisible(bool visible);
	// Whether the picture is shown (false without a mesh).
	bool IsVisible() const;
	// The picture's width over its height; 0 without a mesh or picture.
	float GetImageRatio() const;

	// Owned; null without a renderer.
	NMesh* Mesh = nullptr;
};
