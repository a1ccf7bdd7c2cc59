// "Format" blocks: panels, the speaking character with its portrait, the item icon entity and atlas, and
// the speaker's name before the opening text.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "DialogTestSupport.h"
#include "FactoryTestSupport.h"
#include "components/NEntityFactory.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialResource.h"
#include "presentation/NRenderableComponent.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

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
	// The callback lists and the serial resource are shared by the whole process, so whatever an
	// earlier test left is dropped before this fixture registers its own. The rig already exists
	// here, since members are built before SetUp, but the definitions are needed only once a test
	// calls Load.
	void SetUp() override
	{
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		Defs.Add("Face.ndd", "<Renderable/>");
		Defs.Add("ItemIcon.ndd", "<Renderable/>");
		// "Bare" has a name and nothing else, so the count of two icons below also shows that an
		// entry without a cell or palette is kept.
		Defs.Add("ItemIcon_Atlas.ndd", "<Icon Name=\"Coin\" X=\"1\" Y=\"2\" SubPal=\"Gold\"/><Icon Name=\"Bare\"/>");
	}
	void TearDown() override
	{
		// The rig goes first, while the callbacks and the serial resource its entities were built
		// with are still in place.
		delete Rig;
		Rig = nullptr;
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
	}

	entitytest::CookedDefs Defs;
	// Held by pointer so that TearDown can choose the moment it dies; a plain member would be
	// destroyed only after TearDown had finished.
	DialogRig* Rig = new DialogRig();
};
} // namespace

TEST_F(DialogFormatTest, PanelsCharacterPortraitAndIconsAreReadOnce)
{
	// "Dialog" changes one key of a panel that exists before the load, "Desc" makes a new entry,
	// and the third panel has a usage hint but no name to be stored under. The last character
	// block has a text but no section, and would replace "People.Mira" if it were taken.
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

	// The address is kept across a second Load of the same portrait, so a rebuild would show as a
	// different pointer. It also means that the face pointer taken above can still be used below.
	NEntity* portrait = provider->portraitEntity;
	Rig->Load({Block("Format", {}, {Block("Character", {{"Portrait", "Face"}})})});
	EXPECT_EQ(provider->portraitEntity, portrait) << "built once";

	// The second Load brought neither a speaker's name nor a tree, so both parts of this text come
	// from the first: the name, a colon and a line break, then the line itself.
	ASSERT_TRUE(Rig->Open());
	EXPECT_STREQ(Rig->Box->MainText.getString(), "People.Mira:\nWelcome");
	// Ending the transition by hand lets a single Tick reach the opened state, in which the
	// portrait is shown.
	Rig->Box->TransitionTimer = 0.0f;
	dialogtest::Hooks::FrameTime = 0.01f;
	Rig->Box->Tick();
	EXPECT_TRUE(face->bPreservedVis) << "the portrait shows once the box has opened";
	// Hiding does not wait for a Tick: the flag is already false when this call returns.
	Rig->Box->BeginCloseDialog();
	EXPECT_FALSE(face->bPreservedVis);
}

TEST_F(DialogFormatTest, WithoutPortraitOrIconEntitiesTheBoxSkipsThem)
{
	// The definitions added in SetUp are still there, but with no callback the factory has nothing
	// to build an entity with. The box must then pass through opening, ticking and both steps of
	// closing with null entities.
	NEntityFactory::EntityCreationCallbacks.clear();
	Rig->Load({Block("Format", {}, {Block("Character", {{"Portrait", "Face"}})}), Block("Tree", {}, {Say("Hi")})});
	EXPECT_EQ(Rig->Provider->portraitEntity, nullptr);
	EXPECT_EQ(Rig->Provider->itemIconEntity, nullptr);
	ASSERT_TRUE(Rig->Open());
	Rig->Box->TransitionTimer = 0.0f;
	Rig->Box->Tick();
	Rig->Box->BeginCloseDialog();
	Rig->Box->EndCloseDialog();
	// The provider is let go by the time the second closing step is done.
	EXPECT_EQ(Rig->Box->GetProvider(), nullptr);
}

// Damaged copies of a cooked item-icon atlas, read by name through the definition manager as a format
// block reads it: each is read or refused without a read past its bytes, and every icon read is named
// by text the damaged file holds (none carried over from an earlier file's read).
TEST(DialogItemIconAtlas, DamagedAtlasFilesFromTheSources)
{
	testsupport::TempDir dir;
	// Both managers are restarted so that the atlas name can be answered only from the temporary
	// folder, not from definitions or folders an earlier test left behind.
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	// Three entries but two names: the second "Coin" must win over the first, and "Bomb" lacks
	// both Y and SubPal.
	const std::string xml = "<Icon Name=\"Coin\" X=\"1\" Y=\"2\" SubPal=\"Gold\"/><Icon Name=\"Bomb\" X=\"2.5\"/>"
	                        "<Icon Name=\"Coin\" X=\"3\" Y=\"3\" SubPal=\"Silver\"/>";
	NDefFile atlas;
	NDefFile::BuildFromXMLText(atlas, xml.data(), static_cast<int>(xml.size()));
	ASSERT_TRUE(atlas.SaveCooked(dir.File("ItemIcon_Atlas.ndd").c_str()));
	const std::string original = testsupport::ReadFile(dir.File("ItemIcon_Atlas.ndd"));
	NUtilMap<ItemIconInfo, NHashedString> icons;
	// Each call writes the bytes under the same file name, so the manager is restarted to make it
	// load them afresh. The map is emptied too, or icons of the previous file would be counted as
	// read from this one.
	const auto read = [&](const std::string& bytes)
	{
		dir.Write("ItemIcon_Atlas.ndd", bytes);
		NDefMgr::DestroyInstance();
		icons.clear();
		NDialogProviderComponent::ReadItemIconAtlas(
		    NDefMgr::GetInstance()->GetDefMapRef(NHashedString("ItemIcon_Atlas.ndd")), icons);
	};
	read(original);
	ASSERT_EQ(icons.Count, 2u) << "the undamaged atlas";
	const ItemIconInfo coin = icons[NHashedString("Coin")];
	EXPECT_FLOAT_EQ(coin.X, 3.0f) << "a later icon of a name replaces the earlier";
	EXPECT_EQ(coin.SubPal, NHashedString("Silver"));
	EXPECT_FLOAT_EQ(icons[NHashedString("Bomb")].Y, 0.0f) << "a missing key reads as 0";

	// Names are hashed without case, so a name keeps the letter case it was first seen with.
	const auto lower = [](std::string text)
	{
		// The cast to unsigned char matters: damaged bytes may be above 127, and tolower is
		// undefined for negative values other than EOF.
		for (char& c : text)
			c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
		return text;
	};
	// Nothing here requires a damaged file to yield icons, so a refused file passes with an empty
	// map. What is tested is that the read returns and invents no names.
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 41))
	{
		read(m.Bytes);
		const std::string bytes = lower(m.Bytes);
		for (NUtilMapIter<ItemIconInfo, NHashedString> it(icons); it.IsValid(); it.next())
		{
			const char* name = it.GetKey().getString();
			// A null name cannot be searched for, and an empty one would be found in any bytes, so
			// neither would test anything.
			if (name != nullptr && name[0] != 0)
			{
				EXPECT_NE(bytes.find(lower(name)), std::string::npos) << m.What << ": icon " << name;
			}
		}
	}
	// The temporary folder goes away with this test, so the managers that know it are dropped as
	// well.
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}
