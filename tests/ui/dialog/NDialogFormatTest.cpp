// "Format" blocks: panels, the speaking character with its portrait, the item icon entity and atlas, and
// the speaker's name before the opening text.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "FactoryTestSupport.h"
#include "components/NEntityFactory.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialResource.h"
#include "presentation/NRenderableComponent.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

using dialogtest::Block;
using dialogtest::DialogRig;
using dialogtest::Say;

namespace
{
// Entities are built through the factory from cooked definitions: a portrait "Face.ndd", the item icon
// "ItemIcon.ndd" (without a sprite: no window here) and the atlas "ItemIcon_Atlas.ndd".
class DialogFormatTest : public testing::Test
{
protected:
	void SetUp() override
	{
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		Defs.Add("Face.ndd", "<Renderable/>");
		Defs.Add("ItemIcon.ndd", "<Renderable/>");
		Defs.Add("ItemIcon_Atlas.ndd", "<Icon Name=\"Coin\" X=\"1\" Y=\"2\" SubPal=\"Gold\"/><Icon Name=\"Bare\"/>");
	}
	void TearDown() override
	{
		delete Rig;
		Rig = nullptr;
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
	}

	entitytest::CookedDefs Defs;
	DialogRig* Rig = new DialogRig();
};
} // namespace

TEST_F(DialogFormatTest, PanelsCharacterPortraitAndIconsAreReadOnce)
{
	Rig->Load({Block("Format", {},
	                 {Block("Panel", {{"Name", "Dialog"}, {"H", "64"}}),
	                  Block("Panel", {{"Name", "Desc"}, {"UsageHint", "ItemDesc"}, {"X", "8"}, {"W", "120"}}),
	                  Block("Panel", {{"UsageHint", "Portrait"}, {"W", "1"}}),
	                  Block("Character", {{"Section", "People"}, {"Text", "Mira"}, {"Portrait", "Face"}}),
	                  Block("Character", {{"Text", "Ignored"}})}),
	           Block("Tree", {}, {Say("Welcome")})});
	NDialogProviderComponent* provider = Rig->Provider;
	ASSERT_EQ(provider->panels.Count, 2u) << "a panel without a name is skipped";
	const DialogPanelInfo dialog = provider->panels[NHashedString("Dialog")];
	EXPECT_FLOAT_EQ(dialog.W, 240.0f) << "absent keys keep the standard panel's values";
	EXPECT_FLOAT_EQ(dialog.H, 64.0f);
	EXPECT_EQ(dialog.UsageHint, NHashedString("Dialog"));
	const DialogPanelInfo desc = provider->panels[NHashedString("Desc")];
	EXPECT_EQ(desc.UsageHint, NHashedString("ItemDesc"));
	EXPECT_FLOAT_EQ(desc.W, 120.0f);
	EXPECT_FLOAT_EQ(desc.Y, 0.0f) << "a new entry starts at zero";
	EXPECT_STREQ(provider->characterName.getString(), "People.Mira") << "only a block with both keys names";
	ASSERT_NE(provider->portraitEntity, nullptr);
	ASSERT_NE(provider->itemIconEntity, nullptr);
	NRenderableComponent* face = provider->portraitEntity->GetComponent<NRenderableComponent>();
	ASSERT_NE(face, nullptr);
	EXPECT_FALSE(face->bPreservedVis) << "built hidden";
	ASSERT_EQ(provider->itemIcons.Count, 2u);
	const ItemIconInfo coin = provider->itemIcons[NHashedString("Coin")];
	EXPECT_FLOAT_EQ(coin.X, 1.0f);
	EXPECT_FLOAT_EQ(coin.Y, 2.0f);
	EXPECT_EQ(coin.SubPal, NHashedString("Gold"));

	NEntity* portrait = provider->portraitEntity;
	Rig->Load({Block("Format", {}, {Block("Character", {{"Portrait", "Face"}})})});
	EXPECT_EQ(provider->portraitEntity, portrait) << "built once";

	ASSERT_TRUE(Rig->Open());
	EXPECT_STREQ(Rig->Box->MainText.getString(), "People.Mira:\nWelcome");
	Rig->Box->TransitionTimer = 0.0f;
	dialogtest::Hooks::FrameTime = 0.01f;
	Rig->Box->Tick();
	EXPECT_TRUE(face->bPreservedVis) << "the portrait shows once the box has opened";
	Rig->Box->BeginCloseDialog();
	EXPECT_FALSE(face->bPreservedVis);
}

TEST_F(DialogFormatTest, WithoutPortraitOrIconEntitiesTheBoxSkipsThem)
{
	NEntityFactory::EntityCreationCallbacks.clear();
	Rig->Load({Block("Format", {}, {Block("Character", {{"Portrait", "Face"}})}), Block("Tree", {}, {Say("Hi")})});
	EXPECT_EQ(Rig->Provider->portraitEntity, nullptr);
	EXPECT_EQ(Rig->Provider->itemIconEntity, nullptr);
	ASSERT_TRUE(Rig->Open());
	Rig->Box->TransitionTimer = 0.0f;
	Rig->Box->Tick();
	Rig->Box->BeginCloseDialog();
	Rig->Box->EndCloseDialog();
	EXPECT_EQ(Rig->Box->GetProvider(), nullptr);
}
