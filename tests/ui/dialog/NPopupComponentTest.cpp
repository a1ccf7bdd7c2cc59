// Popups: the queue's timing and fades, the 4:3 view, and the strip the component fits in the GL window.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "HUDTestSupport.h"
#include "render/NRenderable.h"
#include "ui/NDefaultFont.h"
#include "ui/NPopupBackdrop.h"
#include "ui/NPopupBackdropQuad.h"
#include "ui/NPopupComponent.h"

using dialogtest::Hooks;

TEST(PopupComponentTest, AMessageFadesInHoldsAndFadesOutThenOneLeavesPerTick)
{
	Hooks::Install();
	NEntity owner(EEnforcement_None);
	NPopupComponent* popup = owner.AddComponent<NPopupComponent>();
	EXPECT_FLOAT_EQ(popup->GetOpacity(), 0.0f) << "empty queue";
	popup->QueueMessage(NString("first"));
	popup->QueueMessage(NString("second"));
	popup->QueueMessage(NString("third"));
	struct Case
	{
		float dt;
		float opacity;
	};
	// A message has 5 seconds, and each fade lasts half a second. The time left after each tick is
	// 5, 4.75, 4.5, 2.5, 0.5 and 0.25, so opacity is halfway up at 4.75 and halfway down at 0.25.
	const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.25f, 1.0f}, {2.0f, 1.0f}, {2.0f, 1.0f}, {0.25f, 0.5f}};
	for (const Case& c : cases)
	{
		popup->Tick(c.dt);
		EXPECT_NEAR(popup->GetOpacity(), c.opacity, 1e-5f) << popup->Messages.Data[0].TimeLeft;
	}
	EXPECT_FLOAT_EQ(popup->Messages.Data[1].TimeLeft, 5.0f) << "only the head counts down";
	popup->Tick(0.25f);
	EXPECT_EQ(popup->Messages.Count, 3u) << "exactly 0 left is not below 0";
	// This takes the time left from 0 to below 0, which is the condition for removal.
	popup->Tick(0.01f);
	ASSERT_EQ(popup->Messages.Count, 2u);
	EXPECT_STREQ(popup->Messages.Data[0].MessageText.getString(), "second");
	EXPECT_FLOAT_EQ(popup->GetOpacity(), 0.0f) << "the next one starts its fade-in";
	// Ten seconds would outlast both remaining messages, but only the head is charged and removed.
	popup->Tick(10.0f);
	EXPECT_EQ(popup->Messages.Count, 1u) << "one removed per tick, whatever dt";
	EXPECT_EQ(popup->GetSerialDataTag(), NHashedString("Popup"));
	Hooks::Remove();
}

// The width is the height times 4/3: 720 gives 960. The other two sizes are already 4:3 and keep
// their full width.
TEST(PopupComponentTest, TheViewIsTheCentred4By3Part)
{
	EXPECT_FLOAT_EQ(NPopupComponent::ViewWidth(1280.0f, 720.0f), 960.0f);
	EXPECT_FLOAT_EQ(NPopupComponent::ViewWidth(800.0f, 600.0f), 800.0f);
	EXPECT_FLOAT_EQ(NPopupComponent::ViewWidth(1024.0f, 768.0f), 1024.0f);
}

TEST(PopupComponentTest, WithoutAStripTheMessageStillRenders)
{
	REQUIRE_HUD_GL();
	dialogtest::UseEnginePack();
	Hooks::Install();
	NDefaultFont font(EEnforcement_None);
	Hooks::Font = &font;
	{
		// The inner scope destroys the component while the font and the hooks it uses are still in
		// place.
		NEntity owner(EEnforcement_None);
		NPopupComponent* popup = owner.AddComponent<NPopupComponent>();
		popup->QueueMessage(NString("no strip"));
		popup->Tick(1.0f);
		// Emptied first so that the count below covers this one Render call.
		font.QueuedStrings.clear();
		popup->Render();
		EXPECT_EQ(font.QueuedStrings.Count, 2u) << "shadow and text";
	}
	Hooks::Remove();
}

TEST(PopupComponentTest, TheStripFitsTheMessageAndHidesWithAnEmptyQueue)
{
	REQUIRE_HUD_GL();
	dialogtest::UseEnginePack();
	Hooks::Install();
	NDefaultFont font(EEnforcement_None);
	Hooks::Font = &font;
	Hooks::ScreenWidth = 1280;
	Hooks::ScreenHeight = 720;
	// Registered before the component is made, because the component shows the strip and links
	// itself to its material on creation.
	NPopupBackdrop* backdrop = new NPopupBackdrop(EEnforcement_None);
	Hooks::Named["Popup Backdrop"] = backdrop;
	NRenderableInterface* strip = backdrop->GetQuad();
	ASSERT_NE(strip, nullptr);
	EXPECT_FALSE(strip->bVisible);
	PopupBackdropMaterial* material = static_cast<PopupBackdropMaterial*>(strip->Material);
	{
		NEntity owner(EEnforcement_None);
		NPopupComponent* popup = owner.AddComponent<NPopupComponent>();
		EXPECT_TRUE(strip->bVisible) << "shown when a component is made";
		EXPECT_EQ(material->GetDeferredSPI(), static_cast<NShaderParamInformant*>(popup));
		// The line height worked out below uses this value of 8, so a different font has to stop
		// the test here.
		ASSERT_EQ(font.HeaderWords[0], 8);
		popup->Render();
		EXPECT_FALSE(strip->bVisible) << "empty queue";
		// This comes to 3.75 pixels. With no message the strip is two such lines high, 7.5 of 720
		// pixels.
		const float lineH = 720.0f / 768.0f * 0.5f * 8.0f;
		EXPECT_NEAR(material->HeightScale, 2.0f * lineH / 720.0f, 1e-6f);
		EXPECT_NEAR(material->WidthScale, 960.0f / 1280.0f, 1e-6f);

		popup->QueueMessage(NString("A message"));
		popup->Tick(1.0f);
		popup->Render();
		EXPECT_TRUE(strip->bVisible);
		EXPECT_GT(material->HeightScale, 2.0f * lineH / 720.0f) << "the text's height is added";
		// The material passes the request on to the component. One second after queueing, the
		// half-second fade-in is over, so the answer is 1.
		hudtest::RecordingMapping opacity("BackdropOpacity");
		ASSERT_TRUE(material->SetParam(&opacity, gNullStr, nullptr));
		EXPECT_FLOAT_EQ(opacity.FloatValue, 1.0f) << "answered by the component through the material";
		hudtest::RecordingMapping wvp("wvpMat");
		ASSERT_TRUE(material->SetParam(&wvp, gNullStr, nullptr));
		// Sends two opposite corners of the quad through the matrix. Screen space runs from -1 to
		// 1, so a strip covering the fraction HeightScale ends at 2 * HeightScale - 1.
		const NVec4 bottom = dialogtest::ShaderApply(wvp.MatrixValue, NVec4(-1.0f, -1.0f, 1.0f, 1.0f));
		const NVec4 top = dialogtest::ShaderApply(wvp.MatrixValue, NVec4(1.0f, 1.0f, 1.0f, 1.0f));
		EXPECT_NEAR(bottom.y, -1.0f, 1e-5f) << "the strip stands on the screen's foot";
		EXPECT_NEAR(top.y, 2.0f * material->HeightScale - 1.0f, 1e-5f);
		EXPECT_NEAR(top.x, material->WidthScale, 1e-5f);
	}
	EXPECT_FALSE(strip->bVisible) << "hidden when the component goes";
	// The link must be cleared too, or the material would keep a pointer to a destroyed component.
	EXPECT_EQ(material->GetDeferredSPI(), nullptr);
	// The table entry goes before the backdrop it points to.
	Hooks::Named.clear();
	delete backdrop;
	Hooks::Remove();
}
