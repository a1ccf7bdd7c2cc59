// Doors built from cooked definitions with the objects' rows, the game answered by the shared recording
// fake: the door in reach found by a user's probe in a real collision space and used, its prompt over
// it, and the door proxy's build of its door from the world's door links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HUDTestSupport.h"
#include "ObjectsRowsSupport.h"
#include "RowsTestSupport.h"
#include "base/tests/FakeGameHost.h"
#include "entity/NLogicCore.h"
#include "components/NCameraComponent.h"
#include "components/FakeComponentGameHost.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "render/NCamera.h"
#include "render/NFont.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "components/NDeleteComponent.h"
#include "components/NFacingComponent.h"
#include "components/NNameComponent.h"
#include "objects/DoorComponent.h"
#include "objects/DoorProxyComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace
{
// The teleports the doors' "OnFrobbed" ran: the teleport verb belongs to the sequences, above the
// objects, so a recording callback of the action list answers it.
int Teleports = 0;
// Returns true for "teleport" alone, which claims the verb; other verbs get false and are not
// counted.
bool CountTeleport(const NHashedString& verb, const NUtilVector<NString>&, NHandle, NHandle)
{
	if (verb != NHashedString("teleport", false))
		return false;
	++Teleports;
	return true;
}

// The filter is written as hexadecimal digits without a prefix: "80000" is the bit 0x80000 that
// the probe's mask asks for, and "1" is bit 0x1, which that mask lacks.
std::string Box(int x, int y, const char* filter)
{
	return "<Spatial><Position><Vector X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
	       "\" Z=\"0\"/></Position></Spatial><Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" "
	       "Filter=\"" +
	       filter + "\"><Extents><Vector X=\"8\" Y=\"16\"/></Extents></Primitive></Collision>";
}

// A user with the player's probe (a point "FrobSweep" at its position) and doors around it; a used door
// teleports to "Vault" (2, 3), so its use shows as a teleport run.
class Doors : public RowsFixture
{
protected:
	Doors() : RowsFixture(ObjectsTierRows()) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		NLogicApplicator::AddActionCallback(&CountTeleport);
		// The count is shared by the whole file, so each test has to start it again from zero.
		Teleports = 0;
		// The user carries a Door component too: the same class serves as the side that searches
		// and as the side that is used.
		Defs.Add("User.ndd", "<Spatial><Position><Vector X=\"100\" Y=\"50\" Z=\"0\"/></Position></Spatial>"
		                     "<Facing/><Collision><Primitive Name=\"FrobSweep\" Type=\"Point\"/></Collision><Door/>");
		const std::string used = "<Door><Event Name=\"OnFrobbed\"><Action Text=\"teleport\"/></Event></Door>"
		                         "<Teleport Map=\"Vault\" MapX=\"2\" MapY=\"3\"/>";
		// Around the user at (100, 50), Door.ndd is offset by (4, 6) and Quiet.ndd by (-4, -6), so
		// both boxes cover the probe. Far.ndd is 100 units away, and Crate.ndd lies right on the
		// probe but has no Door component.
		Defs.Add("Door.ndd", Box(104, 56, "80000") + used);
		Defs.Add("DoorOne.ndd", Box(100, 50, "1") + used);
		Defs.Add("Quiet.ndd", Box(96, 44, "80000") + "<Door/>");
		Defs.Add("Far.ndd", Box(200, 50, "80000") + used);
		Defs.Add("Crate.ndd", Box(100, 50, "80000"));
		User = Build("User.ndd");
		ASSERT_NE(User, nullptr);
		Probe = User->GetComponent<DoorComponent>();
		// Has to match the name of the Point primitive in User.ndd, or the search has no probe to
		// test with.
		Probe->FrobPrimitiveName = NHashedString("FrobSweep", false);
		Probe->FrobFilterMask = 0x80000;
	}
	void TearDown() override
	{
		// Destroys the doors a test left standing, then the user, before the base fixture is taken
		// down.
		for (NEntity* e : Built)
			NEntityFactory::DestroyEntity(e);
		NEntityFactory::DestroyEntity(User);
		NSubPalMgr::DestroyInstance();
		RowsFixture::TearDown();
	}
	NEntity* Place(const char* definition)
	{
		NEntity* e = Build(definition);
		EXPECT_NE(e, nullptr) << definition;
		Built.push_back(e);
		return e;
	}
	void Remove(NEntity* e)
	{
		// Taking the entity out of the list keeps TearDown from destroying it a second time. It
		// must have come from Place, since erasing the end iterator is undefined.
		Built.erase(std::find(Built.begin(), Built.end(), e));
		NEntityFactory::DestroyEntity(e);
	}
	static bool Used() { return Teleports > 0; }

	NEntity* User = nullptr;
	DoorComponent* Probe = nullptr;
	std::vector<NEntity*> Built;
};

TEST_F(Doors, TheFirstListedPrimitiveUnderTheProbeDecides)
{
	EXPECT_EQ(DoorComponent(EEnforcement_None).FrobFilterMask, 0xFFFFF7EDu) << "every bit but 0x2, 0x10 and 0x800";

	const struct
	{
		std::vector<const char*> Placed; // in the collision space's order
		uint32_t Mask;
		int Found; // index into Placed, -1 for none
		const char* Name;
	} cases[] = {
	    {{"Door.ndd"}, 0x80000, 0, "a door under the probe"},
	    {{"Far.ndd"}, 0x80000, -1, "a door out of reach"},
	    {{"Quiet.ndd", "Door.ndd"}, 0x80000, 0, "two doors: the earlier listed, whatever the distance"},
	    {{"Door.ndd", "Quiet.ndd"}, 0x80000, 0, "two doors the other way round"},
	    {{"Crate.ndd", "Door.ndd"}, 0x80000, -1, "a non-door listed first hides the door"},
	    {{"DoorOne.ndd"}, 0x80000, -1, "a door outside the player's mask"},
	    {{"DoorOne.ndd"}, 0xFFFFF7EDu, 0, "the same door under the default mask"},
	};
	// Each case places its own doors and removes them again, so the collision space lists only
	// that case's primitives, in the order they were placed.
	for (const auto& c : cases)
	{
		std::vector<NEntity*> placed;
		for (const char* d : c.Placed)
			placed.push_back(Place(d));
		// The mask is compared with the primitive's filter bits: for DoorOne.ndd 0x1 and 0x80000
		// share no bit, while 0x1 and 0xFFFFF7ED do.
		Probe->FrobFilterMask = c.Mask;
		Probe->Update();
		// The result is kept as a handle, so it is resolved before comparing; no door found
		// resolves to null, which is what a Found of -1 expects.
		NEntity* found = Resolve<NEntity>(Probe->BestFrobbable.Get());
		EXPECT_EQ(found, c.Found < 0 ? nullptr : placed[static_cast<size_t>(c.Found)]) << c.Name;
		for (NEntity* e : placed)
			Remove(e);
	}
}

namespace
{
// Pushed onto either side's test functions, one false is enough to rule the door out.
bool Refuse(NEntity*, NHandle)
{
	return false;
}
int Notices = 0;
void Notice(NEntity*, NHandle)
{
	++Notices;
}
} // namespace

// Update searches and stores the door, Frob later acts on what was stored. The steps below
// therefore call Update after each change that should alter the choice.
TEST_F(Doors, FrobUsesTheDoorTheLastUpdateFound)
{
	NEntity* door = Place("Door.ndd");
	DoorComponent* doorSide = door->GetComponent<DoorComponent>();
	Probe->Update();
	ASSERT_EQ(Resolve<NEntity>(Probe->BestFrobbable.Get()), door);
	Notices = 0;
	// Added on the door's side, although Frob is called on the user's component.
	doorSide->dOnFrobbed.Functions.push(&Notice);
	EXPECT_TRUE(Probe->Frob());
	EXPECT_EQ(Notices, 1) << "the door's functions";
	EXPECT_TRUE(Used()) << "then its \"OnFrobbed\": teleport";
	Teleports = 0;

	// Either side's test refuses: no door.
	Probe->dCanFrob.Functions.push(&Refuse);
	// The tests are asked during the search, so a refusal already shows as an empty BestFrobbable
	// after Update, without a call of Frob.
	Probe->Update();
	EXPECT_FALSE(Probe->BestFrobbable.Get() != nullptr) << "the user may not use it";
	// Cleared so that the next refusal can come from the door alone.
	Probe->dCanFrob.Functions.clear();
	doorSide->dCanBeFrobbedBy.Functions.push(&Refuse);
	Probe->Update();
	EXPECT_FALSE(Probe->BestFrobbable.Get() != nullptr) << "the door refuses the user";
	doorSide->dCanBeFrobbedBy.Functions.clear();

	// Destroyed between Update and Frob: false, nothing runs.
	Probe->Update();
	// The user's component still holds the handle of the destroyed door. Frob has to notice that
	// it no longer resolves; the counters were set back to zero, so a function or action run by
	// mistake would show.
	Remove(door);
	Notices = 0;
	EXPECT_FALSE(Probe->Frob());
	EXPECT_FALSE(Used());

	// A door without "OnFrobbed": used, nothing happens.
	Place("Quiet.ndd");
	Probe->FrobFilterMask = 0x80000;
	// Moves the probe onto Quiet.ndd, as the point primitive follows the user's position.
	User->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(96, 44, 0);
	Probe->Update();
	ASSERT_TRUE(Probe->BestFrobbable.Get() != nullptr);
	// The return value says that a door was used, not that an action ran, so it is true here as
	// well.
	EXPECT_TRUE(Probe->Frob());
	EXPECT_FALSE(Used());
}

// The prompt over the door in reach: the text of the input bound to "Enter" of "Gameplay" on the game's
// in-game font, its black copy queued first one unit right and down.
TEST_F(Doors, ThePromptShowsTheBoundInputCentredOverTheDoor)
{
	REQUIRE_HUD_GL();
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NLocMgr::GetInstance()->AddStringFile("Input.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	NControlConfig* config = NControlConfig::GetInstance();
	const NHashedString gameplay("Gameplay", false), enter("Enter", false);
	// The group comes first, then the control in it, then the input, as each call names what the
	// one before registered.
	config->RegisterGroup(gameplay, true, true, false, false);
	config->RegisterControl(gameplay, enter, false);
	config->AddInputForControl(gameplay, enter, NDefinedInput::Button(EBD_Keyboard, 8));
	NFont font(EEnforcement_None);
	font.LoadMapping("Font_Tahoma_8_256.uv");
	componenttest::FakeComponentGameHost host;
	// The prompt takes its font from the game host, so the strings it queues can be read back from
	// this local font.
	host.Font = &font;

	NEntity* door = Place("Door.ndd");
	const NVec3 at = door->GetComponent<NSpatialComponent>()->Render_Curr.Position;
	NCamera camera;
	// With the camera at the door's own position the expected screen place is fixed and does not
	// depend on where Door.ndd stands.
	camera.Pos = at;
	Probe->Render();
	EXPECT_EQ(font.QueuedStrings.Count, 0u) << "no door found yet: nothing";
	User->AddComponent<NCameraComponent>()->SetCamera(&camera);
	Probe->Update();
	ASSERT_EQ(Resolve<NEntity>(Probe->BestFrobbable.Get()), door);

	std::string first;
	// The first pass shows the text of the first key, then binds another; the second pass must
	// show a different text at a place computed from its own width.
	for (int rebind = 0; rebind < 2; ++rebind)
	{
		// Empties the queue of the pass before; otherwise the second pass would count four strings
		// instead of two.
		font.Tick_CommitUpdate(0.0f, 1);
		Probe->Render();
		ASSERT_EQ(font.QueuedStrings.Count, 2u) << "the shadow, then the text";
		const NFont::QueuedString& shadow = font.QueuedStrings.Data[0];
		const NFont::QueuedString& text = font.QueuedStrings.Data[1];
		const std::string shown(text.Text, static_cast<size_t>(text.Length));
		float w = 0.0f;
		float h = 0.0f;
		// Measuring the shown text with the same font lets the expected place follow its real
		// size. For a width of 21 and a height of 10, X is floor(128 - 10.5) = 117 and Y is
		// floor(80 - 5) + 32 = 107.
		font.MeasureText_Legacy(text.Text, text.Length, w, h, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
		EXPECT_GT(w, 0.0f) << shown;
		EXPECT_EQ(text.X, std::floor(128.0f - w * 0.5f)) << "centred at x 128 for a door at the camera's place";
		EXPECT_EQ(text.Y, std::floor(80.0f - h * 0.5f) + 32.0f) << "its top at floor(80 - h / 2) + 32";
		EXPECT_EQ(text.TopColor.r, 248);
		EXPECT_EQ(shadow.X, text.X + 1.0f);
		EXPECT_EQ(shadow.Y, text.Y + 1.0f);
		EXPECT_EQ(shadow.TopColor.r, 0);
		if (rebind == 0)
		{
			first = shown;
			// The old input is removed first, so the new key is the only one left that the prompt
			// can name.
			config->RemoveAllInputsFromControlInGroup(gameplay, enter);
			config->AddInputForControl(gameplay, enter, NDefinedInput::Button(EBD_Keyboard, 22));
		}
		else
			EXPECT_NE(shown, first) << "rebinding \"Enter\" changes the text";
	}
	// The camera is a local of this test while the user lives on until TearDown, so the pointer
	// must be taken back before the camera goes.
	User->GetComponent<NCameraComponent>()->SetCamera(nullptr);
	NControlConfig::DestroyInstance();
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

// The world of the proxy tests: the current room (2, 5) of map "Town" and the door links of each case.
class Proxies : public RowsFixture
{
protected:
	Proxies() : RowsFixture(ObjectsTierRows()) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		// The room that proxy positions are counted from: x from 0 up to 256 and y from 0 up to
		// 208 lie in (2, 5) itself.
		World.AddComponent<WorldComponent>()->CurLoc.Room = NPoint(2, 5);
		World.GetComponent<WorldComponent>()->CurLoc.Map = NHashedString("Town", false);
		Host.Component = World.GetComponent<WorldComponent>();
		Host.World = Tiles.get();
		// All three doors share the position (7, 9, 4). The tests expect x and y to be replaced by
		// the proxy's, and z 4 to remain as the sign of the door's own definition.
		for (const char* door : {"XK_Oak.ndd", "XK_OakBack.ndd", "XK_Elm.ndd"})
			Defs.Add(door, "<Spatial><Position><Vector X=\"7\" Y=\"9\" Z=\"4\"/></Position></Spatial>"
			               "<TeleportHelper/><Door/>");
		Defs.Add("XK_Assigned GUID.ndd", "<GUID GUID=\"assign\"/>");
	}
	void TearDown() override
	{
		// The doors built by the proxies are gathered in Host.Added and stay there across the
		// cases of a test, so they are destroyed here together.
		for (NEntity* entity : Host.Added)
			NEntityFactory::DestroyEntity(entity);
		Host.Added.clear();
		Host.Component = nullptr;
		Host.World = nullptr;
		RowsFixture::TearDown();
	}
	// Side A names the door for the "from" cell a, side B the one for the "to" cell b.
	static DoorLink Link(NPoint a, NPoint b, const char* sideA, const char* sideB)
	{
		DoorLink link;
		link.fromX = a.x;
		link.fromY = a.y;
		link.toX = b.x;
		link.toY = b.y;
		link.sideA = NHashedString(sideA, false);
		link.sideB = NHashedString(sideB, false);
		return link;
	}
	FakeGameHost Host;
	NEntity World{EEnforcement_None};
	// The game's tile world, which holds the door links.
	std::unique_ptr<TavrinWorld> Tiles = std::make_unique<TavrinWorld>();
};

// The cell is the current room plus the position divided by the room size, rounded down. So x 300
// gives 2 + 1 = 3 and y 220 gives 5 + 1 = 6. x -1 gives 2 - 1 = 1; rounding toward zero would stay
// in room 2 and pick "Oak" instead of "Elm".
TEST_F(Proxies, AProxyGoesForGoodAndItsLinkedDoorStandsInItsPlace)
{
	const struct
	{
		int X, Y;
		std::vector<DoorLink> Links;
		const char* Door; // the built door's definition, null for none
		const char* Name;
	} cases[] = {
	    {300, 10, {Link({3, 5}, {9, 9}, "Oak", "OakBack")}, "XK_Oak.ndd", "x 300 in room (2, 5) looks in (3, 5)"},
	    {40, 10, {Link({9, 9}, {2, 5}, "Oak", "OakBack")}, "XK_OakBack.ndd", "side B"},
	    {-1, 10, {Link({1, 5}, {2, 5}, "Elm", "Oak")}, "XK_Elm.ndd", "x -1 looks one room to the left"},
	    {40, 10, {Link({2, 5}, {2, 5}, "Oak", "Elm")}, "XK_Oak.ndd", "both sides on the cell: side A"},
	    {40,
	     220,
	     {Link({2, 6}, {0, 0}, "Oak", "x"), Link({0, 0}, {2, 6}, "x", "Elm")},
	     "XK_Elm.ndd",
	     "y 220 looks one room down; of two links the later wins"},
	    {40, 10, {Link({3, 5}, {9, 9}, "Oak", "OakBack")}, nullptr, "no link: no door"},
	    {40, 10, {Link({2, 5}, {9, 9}, "Nowhere", "Oak")}, nullptr, "a door file that does not exist: no door"},
	};
	int n = 0;
	for (const auto& c : cases)
	{
		// The tile world is shared by the cases, so the links of the case before must go first.
		Tiles->DoorLinks.clear();
		for (const DoorLink& link : c.Links)
			Tiles->DoorLinks.push(link);
		// A new file name for each case, so Build cannot read the position of an earlier proxy.
		const std::string proxyFile = "Proxy" + std::to_string(n++) + ".ndd";
		Defs.Add(proxyFile, "<Spatial><Position><Vector X=\"" + std::to_string(c.X) + "\" Y=\"" + std::to_string(c.Y) +
		                        "\" Z=\"0\"/></Position></Spatial><Delete/><DoorProxy/>");
		// Doors of earlier cases are still in the list, so the new one is found at the old size.
		const size_t before = Host.Added.size();
		NEntity* proxy = Build(proxyFile);
		ASSERT_NE(proxy, nullptr) << c.Name;
		// The marks are already set when Build returns. The entity itself still exists, which is
		// why the test reads it and then destroys it.
		NDeleteComponent* deletion = proxy->GetComponent<NDeleteComponent>();
		EXPECT_TRUE(deletion->Deleted && deletion->Permanent) << c.Name << ": the proxy deleted for good";
		if (c.Door == nullptr)
		{
			EXPECT_EQ(Host.Added.size(), before) << c.Name;
			NEntityFactory::DestroyEntity(proxy);
			continue;
		}
		ASSERT_EQ(Host.Added.size(), before + 1) << c.Name << ": the door is a dynamic entity";
		NEntity* door = Host.Added[before];
		// Two definitions are merged into the door, its own first and the one that assigns a GUID
		// second; the count is checked before either is read.
		ASSERT_GE(door->DefFiles.Count, 2u);
		EXPECT_STREQ(door->DefFiles.Data[0].getString(), c.Door) << c.Name;
		EXPECT_STREQ(door->DefFiles.Data[1].getString(), "XK_Assigned GUID.ndd") << c.Name;
		const NVec3 at = door->GetComponent<NSpatialComponent>()->Game_Curr.Position;
		EXPECT_EQ(at.x, static_cast<float>(c.X)) << c.Name;
		EXPECT_EQ(at.y, static_cast<float>(c.Y)) << c.Name;
		EXPECT_EQ(at.z, 4.0f) << c.Name << ": z as built";
		NNameComponent* name = door->GetComponent<NNameComponent>();
		ASSERT_NE(name, nullptr) << c.Name;
		// Searching backwards from position 0 can match only at the start, so this tests the
		// prefix. The definitions here list no name component; the name comes from the build.
		EXPECT_EQ(std::string(name->MyName.getString()).rfind("_AUTO_DOOR_", 0), 0u)
		    << c.Name << ": its helper saw the proxy as its builder";
		NEntityFactory::DestroyEntity(proxy);
	}
}

// A proxy's position as an edited instance definition may give it. A room cell lies 2^31 rooms away at
// most: x -2^39 is still one (the link's side A, 2^31 rooms left of (2, 5)), and so is y -2^31 * 208
// (side B). A position that is no room cell (not a number, infinite, past the cells' range) is damaged
// content: a Dev Error names the file and the value, no door is built, the proxy goes all the same.
TEST_F(Proxies, APositionInNoRoomBuildsNoDoorAndSaysSo)
{
	// Positions are held as floats. -549755879424 is the next float below -2^39 and already falls
	// outside the range, while +2^39 would need cell offset 2^31, one more than a signed 32-bit
	// number holds. 1e308 is too large for a float and becomes infinite. The message prints nine
	// digits of the stored value, so -1e12 appears as -9.99999996e+11.
	const struct
	{
		const char* X;
		const char* Y;
		const char* Door;    // the built door's definition, null for none
		const char* Damaged; // what the Dev Error names, null for a sound position
	} cases[] = {
	    {"-549755813888", "10", "XK_Oak.ndd", nullptr},
	    {"40", "-446676598784", "XK_Elm.ndd", nullptr},
	    {"549755813888", "10", nullptr, "X \"5.49755814e+11\""},
	    {"-549755879424", "10", nullptr, "X \"-5.49755879e+11\""},
	    {"nan", "10", nullptr, "X \"nan\""},
	    {"inf", "10", nullptr, "X \"inf\""},
	    {"-inf", "10", nullptr, "X \"-inf\""},
	    {"1e308", "10", nullptr, "X \"inf\""},
	    {"40", "nan", nullptr, "Y \"nan\""},
	    {"40", "1e308", nullptr, "Y \"inf\""},
	    {"40", "-1e12", nullptr, "Y \"-9.99999996e+11\""},
	    {"40", "446676598784", nullptr, "Y \"4.46676599e+11\""},
	};
	Tiles->DoorLinks.clear();
	// The cells are 2 - 2^31 and 5 - 2^31. Taking 2147483647 and then 1 keeps each step within
	// int, which 2^31 itself would not fit. They match x -2^39 / 256 and y -446676598784 / 208,
	// both -2^31 rooms away.
	Tiles->DoorLinks.push(Link({2 - 2147483647 - 1, 5}, {2, 5 - 2147483647 - 1}, "Oak", "Elm"));
	int n = 0;
	for (const auto& c : cases)
	{
		const std::string name = std::string("position ") + c.X + ", " + c.Y;
		const std::string proxyFile = "XP_EntInst_" + std::to_string(n++) + ".ndd";
		Defs.Add(proxyFile, std::string("<Spatial><Position><Vector X=\"") + c.X + "\" Y=\"" + c.Y +
		                        "\" Z=\"0\"/></Position></Spatial><Delete/><DoorProxy/>");
		const size_t before = Host.Added.size();
		NEntity* proxy = nullptr;
		std::string said;
		{
			// The capture covers this one Build, and its text is copied out before the scope ends,
			// so messages of other cases cannot mix in.
			testsupport::NLogCapture log;
			proxy = Build(proxyFile);
			said = log.Text();
		}
		ASSERT_NE(proxy, nullptr) << name;
		NDeleteComponent* deletion = proxy->GetComponent<NDeleteComponent>();
		EXPECT_TRUE(deletion->Deleted && deletion->Permanent) << name << ": the proxy deleted for good";
		// Must hold before Added[before] is read below, since without a new door that index lies
		// past the end.
		ASSERT_EQ(Host.Added.size(), before + (c.Door != nullptr ? 1 : 0)) << name << ": a door or none";
		if (c.Door != nullptr)
		{
			EXPECT_STREQ(Host.Added[before]->DefFiles.Data[0].getString(), c.Door) << name;
		}
		// A far but sound position has to stay silent, so a door that is built along with a
		// complaint fails too.
		if (c.Damaged == nullptr)
		{
			EXPECT_EQ(said.find("Dev Error"), std::string::npos) << name << ": " << said;
		}
		else
		{
			// The whole sentence is compared, so the file, the axis and the printed value all have
			// to be right.
			EXPECT_NE(said.find("Dev Error: \"" + proxyFile + "\": the door's position " + c.Damaged +
			                    " lies in no room; the door is left unbuilt."),
			          std::string::npos)
			    << name << ": " << said;
		}
		NEntityFactory::DestroyEntity(proxy);
	}
}

// Calls the lookup directly with a list of links and a room, without a proxy, an entity or a host.
TEST(DoorProxyLinks, TheLastLinkTouchingTheRoomNamesTheDoor)
{
	const auto link = [](NPoint a, NPoint b, const char* sideA, const char* sideB)
	{
		DoorLink l;
		l.fromX = a.x;
		l.fromY = a.y;
		l.toX = b.x;
		l.toY = b.y;
		l.sideA = NHashedString(sideA, false);
		l.sideB = NHashedString(sideB, false);
		return l;
	};
	NUtilVector<DoorLink> links;
	EXPECT_EQ(DoorProxyComponent::DoorDefinitionFor(links, NPoint(0, 0)), gNullStr) << "no links";
	// Room (0, 0) is on side A of the first link and side B of the third, and the later one gives
	// "B2". Room (1, 0) is side B of the first and both sides of the second, where side A goes
	// first and gives "A1".
	links.push(link({0, 0}, {1, 0}, "A0", "B0"));
	links.push(link({1, 0}, {1, 0}, "A1", "B1"));
	links.push(link({4, 4}, {0, 0}, "A2", "B2"));
	const struct
	{
		NPoint Room;
		const char* Door;
	} cases[] = {{{0, 0}, "XK_B2.ndd"}, {{1, 0}, "XK_A1.ndd"}, {{4, 4}, "XK_A2.ndd"}, {{7, 7}, nullptr}};
	for (const auto& c : cases)
	{
		// The result is the full file name, the side's name between "XK_" and ".ndd", and gNullStr
		// when no link touches the room.
		const NHashedString found = DoorProxyComponent::DoorDefinitionFor(links, c.Room);
		if (c.Door == nullptr)
			EXPECT_EQ(found, gNullStr) << c.Room.x;
		else
			EXPECT_STREQ(found.getString(), c.Door) << c.Room.x << "," << c.Room.y;
	}
}

} // namespace
