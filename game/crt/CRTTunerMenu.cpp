/*
 * Builds the CRT tuner's pages from constant row tables and handles their input. A page's
 * SetUpButtons hands its table to BuildPage, which adds Back, the hint label and the slider rows,
 * then runs AddExtraRules for notches and disabled rows, and last frames Back and the hint.
 * RowSlider finds a slider by its position alone, so both the order in which BuildPage adds
 * widgets and the order of rows in a table matter. The widest localised caption decides how far
 * right the rows start.
 */
#include "crt/CRTTunerMenu.h"

#include "app/NBaseGame.h"
#include "core/NLog.h"
#include "crt/CRTPictureHost.h"
#include "crt/MenuTrace.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "render/NFont.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuUnderlay.h"

namespace
{

// Serves both captions and hints; Back's label is looked up under another group and is not found
// through here.
NString TunerString(const NString& key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinMenus"), NHashedString("CRTTunerMenu"),
	                                         NHashedString(key.getString()));
}

// The rows' captions end 16 units left of the sliders' x and are scaled to 0.375 of a 56-unit line.
constexpr float RowX = 160.0f;
constexpr float CaptionGap = 16.0f;
constexpr float CaptionScale = 0.375f;
constexpr float LineUnits = 56.0f;
// The least room kept between a caption and the left edge of the screen.
constexpr float EdgeMargin = 16.0f;

// The left edge of the visible menu canvas: the canvas is 1024 x 768 units shown whole at the window's
// height and centred, so a screen wider than 4:3 shows units left of 0 and a 4:3 or narrower one does not.
float VisibleLeft()
{
	// Half the visible width is 384 x aspect units around the centre at 512. At 16:9 that is
	// 682.67, so the left edge lies at about -170.67; without a game the aspect counts as 4:3,
	// which gives 0.
	const NBaseGame* game = NBaseGame::GetInstance();
	const float aspect = game != nullptr ? game->GetRenderAspect() : 4.0f / 3.0f;
	return aspect > 4.0f / 3.0f ? 512.0f - 384.0f * aspect : 0.0f;
}

// How far right the rows move so that the widest caption, drawn with the font, keeps the margin from
// the screen's left edge; 0 where it fits at its place (on wide screens every caption does).
float RowShift(NFont* font, const CRTTunerMenu::Row* rows, int count)
{
	// The first header word is the divisor of the scale below, so a font without a positive one
	// gets no shift.
	if (font == nullptr || font->HeaderWords[0] <= 0)
		return 0.0f;
	// 0.375 x 56 is a caption 21 units high, so a header word of 42 gives a scale of 0.5.
	const float scale = CaptionScale * LineUnits / static_cast<float>(font->HeaderWords[0]);
	float widest = 0.0f;
	for (int n = 0; n < count; ++n)
	{
		const NString caption = TunerString(NString(rows[n].Caption));
		float width = 0.0f, height = 0.0f;
		font->MeasureText_Legacy(caption.getString(), caption.GetLength(), width, height, scale, scale, 0.0f, 0.0f,
		                         1.0f, false);
		widest = width > widest ? width : widest;
	}
	// Captions end at x 144. At 4:3 the wanted edge is 16, so a widest caption of 200 units would
	// start at -56 and the rows move 72 right; at 16:9 the wanted edge is about -154.67 and the
	// same caption needs no shift.
	const float left = RowX - CaptionGap - widest;
	const float wanted = VisibleLeft() + EdgeMargin;
	return left < wanted ? wanted - left : 0.0f;
}

// Row order is fixed by its users: SetUpButtons rebinds index 3, and AddExtraRules addresses the
// rows by number from 1. The aspect row has a finer commit format than presentation format:
// 1.6666667 prints as 1.67 in one and 1.666667 in the other.
constexpr CRTTunerMenu::Row ShapeRows[] = {
    {"CRT", "NormalFOV", "FOV", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Overscan", "Overscan", 1.0f, "%.3f", "%.3f"},
    {"CRT", "Barrel", "Barrel", 1.0f, "%.2f", "%.2f"},
    {"CRT", "PixelAspectRatioCRT", "PixelAspectRatio", 1.0f, "%.2f", "%.6f"},
    {"CRT", "PixelSharpness", "PixelSharpness", 1.0f, "%.2f", "%.2f"},
};

// Sat has to stay the twelfth row, because AddExtraRules puts its notch there by number.
constexpr CRTTunerMenu::Row ColorRows[] = {
    {"CRT", "ScanOpacity", "ScanOpacity", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ScanBright", "ScanBright", 1.0f, "%.2f", "%.2f"},
    {"CRT", "NTSC", "NTSC", 1.0f, "%.2f", "%.2f"},
    {"CRT", "NTSCBlend", "NTSCBlend", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Sharp", "Sharp", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Pers", "Pers", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Bleed", "Bleed", 1.0f, "%.2f", "%.2f"},
    {"CRT", "NTSCLUTBlend", "NTSCLUTBlend", 1.0f, "%.2f", "%.2f"},
    {"NTSC", "Tint", "Tint", 1.0f, "%.2f", "%.2f"},
    {"NTSC", "IScalar", "IScalar", 1.0f, "%.2f", "%.2f"},
    {"NTSC", "QScalar", "QScalar", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Sat", "Sat", 1.0f, "%.2f", "%.2f"},
};

constexpr CRTTunerMenu::Row LightingRows[] = {
    {"Lighting", "LightPosX", "LightPosX", 1.0f, "%.2f", "%.2f"},
    {"Lighting", "LightPosY", "LightPosY", 1.0f, "%.2f", "%.2f"},
    {"Lighting", "DiffuseLight", "DiffuseLight", 1.0f, "%.2f", "%.2f"},
    {"Lighting", "SpecularLight", "SpecularLight", 1.0f, "%.2f", "%.2f"},
    {"Lighting", "SpecularPower", "SpecularPower", 1.0f, "%.2f", "%.2f"},
    {"Lighting", "FresnelLight", "FresnelLight", 1.0f, "%.2f", "%.2f"},
    {"Lighting", "BorderBrightness", "BorderBrightness", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Dim", "Dim", 1.0f, "%.2f", "%.2f"},
    {"CRT", "Refl", "Refl", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ReflBlur", "ReflBlur", 1.0f, "%.3f", "%.4f"},
    {"CRT", "ReflBlurInnerAmt", "ReflBlurInnerAmt", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ReflBlurInnerDir", "ReflBlurInnerDir", 1.0f, "%.2f", "%.2f"},
};

// The caption is a localisation key apart from the configuration key: the BloomBufferScale row is
// labelled by "BloomMip" and hinted by "BloomMipDesc".
constexpr CRTTunerMenu::Row PostRows[] = {
    {"CRT", "Bloom", "Bloom", 1.0f, "%.2f", "%.2f"},
    {"CRT", "BloomPower", "BloomPower", 1.0f, "%.2f", "%.2f"},
    {"CRT", "BloomBufferScale", "BloomMip", 2.0f, "%.3f", "%.6f"},
    {"CRT", "BloomDown", "BloomDown", 2.0f, "%.3f", "%.3f"},
    {"CRT", "BloomUp", "BloomUp", 2.0f, "%.3f", "%.3f"},
};

constexpr CRTTunerMenu::Row CameraRows[] = {
    {"CRT", "FilmicFOV", "FilmicFOV", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ChrAbbSpread", "ChrAbbSpread", 1.0f, "%.3f", "%.3f"},
    {"CRT", "ChrAbbColor", "ChrAbbColor", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ShakyCam", "ShakyCam", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ShakyCamRoll", "ShakyCamRoll", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ShakyCamFOV", "ShakyCamFOV", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ShakyCamPower", "ShakyCamPower", 1.0f, "%.2f", "%.2f"},
    {"CRT", "ShakyCamSpeed", "ShakyCamSpeed", 1.0f, "%.2f", "%.2f"},
    {"CRT", "GrainIntensity", "GrainIntensity", 1.0f, "%.2f", "%.2f"},
    {"CRT", "CameraEffects", "CameraEffects", 1.0f, "%.2f", "%.2f"},
};

// Takes the array by reference so that its length is deduced; a plain pointer does not compile.
// Being constexpr, the result can also size the local copy in the shape page.
template <size_t N> constexpr int Count(const CRTTunerMenu::Row (&)[N])
{
	return static_cast<int>(N);
}

} // namespace

void CRTTunerMenu::Handle(const EMenuMessage& message, void* data)
{
	// The base runs first so that the log below reports the slider's value after the move, not
	// before it.
	NGameMenu::Handle(message, data);
	TraceMenuMessage(*this, "CRT tuner page", message);
	// The cast gives null when the selection is not a slider, such as Back, and then nothing is
	// logged. A slider without a value label logs an empty value.
	if (message.Code == MenuMsg_NavLeft || message.Code == MenuMsg_NavRight)
		if (const NConfigSlider* slider = dynamic_cast<const NConfigSlider*>(GetButton(SelectedIndex)))
			NLogf("CRT tuner: %s set to %s", slider->Key.getString(),
			      slider->ValueLabel != nullptr ? slider->ValueLabel->Text.getString() : "");
	// Index 0 is Back because BuildPage adds it before anything else.
	if (message.Code == MenuMsg_Accept && SelectedIndex == 0)
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

// Adds Back as button 0 and the hint label as button 1, then the rows in table order. RowSlider's
// arithmetic depends on this, so a widget inserted before the rows means changing its offset too.
void CRTTunerMenu::BuildPage(const Row* rows, int count)
{
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	NMenuButton* back = new NMenuButton();
	back->SetText(
	    NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("AudioMenu"), NHashedString("Back")));
	back->SetLocation(Pin_TopLeft, 64.0f, 656.0f);
	back->SetFont(font);
	back->SetScale(1.0f);
	AddButton(back);

	// Three blank lines: the label and the underlay are sized for a hint of up to three lines.
	HintLabel = new NMenuLabel();
	HintLabel->SetText(NString::ResolveEscapeChars(NString(" \\n \\n ")));
	HintLabel->SetLocation(Pin_TopRight, 960.0f, 656.0f);
	HintLabel->SetFont(font);
	HintLabel->SetScale(0.375f);
	AddButton(HintLabel);

	// One shift is worked out for the whole page, so its sliders stay in one column.
	const float x = RowX + RowShift(font, rows, count);
	for (int n = 0; n < count; ++n)
	{
		const Row& row = rows[n];
		const NString caption(row.Caption);
		// The hint's key is the caption's key with "Desc" added: "Barrel" is explained by
		// "BarrelDesc".
		NString hintKey(row.Caption);
		hintKey += "Desc";
		// Rows are 28 units apart from y 64, so the twelfth, the last on the longest pages, sits
		// at 372, well above Back at 656.
		AddSlider(x, 64.0f + 28.0f * (float)n, CaptionScale, 0.5f, row.Exponent, NHashedString(row.Section),
		          NHashedString(row.Key), TunerString(caption), TunerString(hintKey), HintLabel,
		          NString(row.PresentationFormat), NString(row.CommitFormat));
	}
	// Has to follow the loop, since the overrides reach their sliders through RowSlider, which
	// needs the rows in place.
	AddExtraRules();

	NUtilVector<NMenuButton*> framed;
	framed.push(back);
	framed.push(HintLabel);
	NMenuUnderlay* underlay = AddEncompassingUnderlay(framed, NVec2(60.0f, 48.0f));
	// Only the width has a minimum; the height stays as computed from the two framed widgets.
	underlay->SetDimensions(underlay->Width > 960.0f ? underlay->Width : 960.0f, underlay->Height);
}

NConfigSlider* CRTTunerMenu::RowSlider(int row) const
{
	// Each row takes three buttons with the slider last, after the two of Back and the hint: row 1
	// is button 4, row 2 button 7, row 5 button 16. The result is null if the button there is not
	// a slider.
	return dynamic_cast<NConfigSlider*>(GetButton(3 * (row - 1) + 4));
}

void CRTTunerMenu_Shape::SetUpButtons()
{
	// The aspect row binds the key of the picture in use; the rest of the table is fixed.
	Row rows[Count(ShapeRows)];
	// The shared table is constant, so the page edits a local copy. It need not outlive BuildPage,
	// because the strings its rows point to are literals.
	for (int i = 0; i < Count(ShapeRows); ++i)
		rows[i] = ShapeRows[i];
	if (!CRTPictureHost::UseCRTSim())
		rows[3].Key = "PixelAspectRatioNoCRT";
	BuildPage(rows, Count(ShapeRows));
}

void CRTTunerMenu_Shape::AddExtraRules()
{
	// Rows 1 to 3 are field of view, overscan and barrel. They are disabled rather than left out,
	// which keeps the numbers of the later rows unchanged.
	if (!CRTPictureHost::UseCRTSim())
		for (int row = 1; row <= 3; ++row)
			RowSlider(row)->bEnabled = false;
	if (NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode")))
		RowSlider(5)->bEnabled = false;
	RowSlider(2)->AddNotchValue(1.0f);
	RowSlider(4)->AddNotchValue(1.0f);
	// The square-pixel notch of the window: the game's width over height against the 16:15 picture.
	const NBaseGame* game = NBaseGame::GetInstance();
	// The casts keep the division from truncating: 1920 x 1080 gives 1.7778 / 1.0666667, a notch
	// at about 1.667. The height test avoids a division by zero.
	if (game != nullptr && game->GetRenderHeight() > 0)
		RowSlider(4)->AddNotchValue((float)game->GetRenderWidth() / (float)game->GetRenderHeight() / 1.0666667f);
	RowSlider(3)->AddNotchValue(0.0f);
}

void CRTTunerMenu_Color::SetUpButtons()
{
	BuildPage(ColorRows, Count(ColorRows));
}

void CRTTunerMenu_Color::AddExtraRules()
{
	// Row 12 is Sat, which gets a notch at 1.
	RowSlider(12)->AddNotchValue(1.0f);
}

void CRTTunerMenu_Lighting::SetUpButtons()
{
	BuildPage(LightingRows, Count(LightingRows));
}

void CRTTunerMenu_Post::SetUpButtons()
{
	BuildPage(PostRows, Count(PostRows));
}

void CRTTunerMenu_Camera::SetUpButtons()
{
	BuildPage(CameraRows, Count(CameraRows));
}
