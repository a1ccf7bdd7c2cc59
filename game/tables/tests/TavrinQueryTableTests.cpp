// The game's query table through the engine's logic: its keywords, its answers, and each question
// on built entities, with every area's rows and the game answered by the shared recording fake.
#include <gtest/gtest.h>

#include <string>

#include "VerbsTestSupport.h"
#include "combat/EquipmentComponent.h"
#include "components/NHealthComponent.h"
#include "objects/SecretComponent.h"
#include "render/NCamera.h"
#include "tables/TavrinTables.h"
#include "world/EventLockComponent.h"
#include "world/WorldComponent.h"

namespace
{
// The inventory questions have two spellings each, "hasinv" and "hasinventory", "hasnoinv" and
// "hasnoinventory", and each spelling counts as a row. The length is compared with the number of
// question rows joined, so a new keyword must be added here as well.
const char* const Keywords[] = {"whatever",     "secret",       "onscreen",     "offscreen", "isequippable",
                                "issalable",    "hasinv",       "hasinventory", "hasnoinv",  "hasnoinventory",
                                "haseventlock", "needshealing", "dead",         "stunned",   "hasprimaryweapon"};

// Changes ASCII small letters only and leaves the rest: "hasinv" becomes "HASINV".
std::string Upper(const char* text)
{
	std::string out(text);
	for (char& c : out)
		c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
	return out;
}

// Joins the complete lists of the game, so a question is answered by the same rows as in play.
class QueryTable : public AreaVerbsFixture
{
protected:
	QueryTable() : AreaVerbsFixture(TavrinTables::Lists()) {}
};
} // namespace

// Asks each keyword in capitals with nothing but the keyword itself and two empty handles, which
// takes every question down its path for missing input. Then it checks what happens to names the
// table does not have.
TEST_F(QueryTable, AnswersItsFifteenKeywordsInAnyCaseAndNeverFallsToTheComparison)
{
	TavrinTables::TryJoin();
	EXPECT_EQ(RowTables::Questions.Count, sizeof(Keywords) / sizeof(Keywords[0]));
	for (const char* keyword : Keywords)
	{
		NUtilVector<NString> tokens;
		tokens.push(NString(Upper(keyword).c_str()));
		// Starts as true so that a false answer proves the question wrote it.
		bool result = true;
		EXPECT_TRUE(TavrinQueryCallbacks::ExtendedQuery(result, NHashedString(Upper(keyword).c_str()), tokens,
		                                                NHandle(), NHandle()))
		    << Upper(keyword);
		EXPECT_EQ(result, std::string(keyword) == "offscreen")
		    << keyword << ": without anything to ask about, false (offscreen: true)";
	}
	bool untouched = true;
	// Starting from true again, a stray write of false by a refused name would be seen.
	EXPECT_FALSE(TavrinQueryCallbacks::ExtendedQuery(untouched, NHashedString("data"), NUtilVector<NString>(),
	                                                 NHandle(), NHandle()));
	EXPECT_TRUE(untouched) << "a name that is not the game's leaves the answer alone";
	EXPECT_TRUE(Ask("5 eq 5")) << "a line neither table knows is a comparison";
	// As a comparison this line would be true, both sides being equal; false shows that the table
	// took the first token as its keyword.
	EXPECT_FALSE(Ask("whatever eq whatever")) << "\"whatever\" is the table's";
	EXPECT_FALSE(Ask("Whatever"));
}

// Sets the health fields directly and asks after each change, so the answers are seen to come from
// the current values and not from a state remembered earlier.
TEST_F(QueryTable, HealthQuestionsReadHealthShieldAndStun)
{
	Defs.Add("Fighter.ndd", "<Health/>");
	NEntity* fighter = Build("Fighter.ndd");
	ASSERT_NE(fighter, nullptr);
	NHealthComponent* health = fighter->GetComponent<NHealthComponent>();
	ASSERT_NE(health, nullptr);
	// Health and shield are added before the test against 0: -1 + 1 gives 0 and is dead, while -3
	// + 5 gives 2 and is alive although the health alone is below 0.
	const struct
	{
		float Health;
		float Shield;
		bool Dead;
	} cases[] = {{0, 2, false}, {-1, 1, true}, {0, 0, true}, {1, 0, false}, {-3, 5, false}};
	for (const auto& c : cases)
	{
		health->Health = c.Health;
		health->Shield = c.Shield;
		EXPECT_EQ(Ask("dead Self", fighter->GetHandle()), c.Dead) << c.Health << " + " << c.Shield;
		// Here only the other handle is set, so "Other" has to select it; the keyword is in
		// capitals to try its case too.
		EXPECT_EQ(Ask("DEAD Other", NHandle(), fighter->GetHandle()), c.Dead) << c.Health << " + " << c.Shield;
	}
	// The self handle is valid, yet it is not used in place of the missing argument.
	EXPECT_FALSE(Ask("dead", fighter->GetHandle())) << "no entity token";
	health->RemStunTime = 0.25f;
	EXPECT_TRUE(Ask("stunned Self", fighter->GetHandle()));
	health->RemStunTime = 0.0f;
	EXPECT_FALSE(Ask("stunned Self", fighter->GetHandle()));

	// "needshealing" always asks about the player, whatever its arguments.
	health->Health = 5.0f;
	health->MaxHealth = 10.0f;
	EXPECT_FALSE(Ask("needshealing Self", fighter->GetHandle())) << "no player";
	// From here on the fake host names the fighter as the player, which is what "needshealing"
	// reads instead of its tokens.
	Host.Player = fighter;
	EXPECT_TRUE(Ask("needshealing"));
	EXPECT_TRUE(Ask("needshealing Nobody at all"));
	health->Health = 10.0f;
	EXPECT_FALSE(Ask("needshealing"));
	NEntityFactory::DestroyEntity(fighter);
}

// Asks first about item definitions alone, then about an entity with equipment and one without,
// and last about the same hero after putting the sword on.
TEST_F(QueryTable, ItemQuestionsReadTheFactsAndTheEquipment)
{
	Defs.Add("Gem", "<Salable Salable=\"true\"/>");
	// Two blocks in one item: the second repeats only the Salable key, so it turns that fact to
	// false while Equippable keeps the "yes" of the first.
	Defs.Add("Relic", "<Salable Salable=\"true\" Equippable=\"yes\"/><Salable Salable=\"false\"/>");
	Defs.Add("Sword", "<Salable Equippable=\"true\" Location=\"Primary\"/>");
	Defs.Add("Hero.ndd", "<Equipment><Location Name=\"Primary\" Capacity=\"1\"/>"
	                     "<Unequipped><Equipment Definition=\"Gem\"/></Unequipped></Equipment>");
	// Has no Equipment block, so both "hasinv" and "hasnoinv" must answer false for it.
	Defs.Add("Ghost.ndd", "<Data/>");
	NEntity* hero = Build("Hero.ndd");
	NEntity* ghost = Build("Ghost.ndd");
	ASSERT_TRUE(hero != nullptr && ghost != nullptr);
	const NHandle h = hero->GetHandle();
	const NHandle g = ghost->GetHandle();
	const struct
	{
		const char* Line;
		NHandle Self;
		bool Answer;
	} cases[] = {
	    {"issalable Gem", NHandle(), true},
	    {"issalable Relic", NHandle(), false}, // the last block with the key decides
	    {"issalable Sword", NHandle(), false},
	    {"issalable Nothing", NHandle(), false},
	    {"issalable", NHandle(), false},
	    {"isequippable Relic", NHandle(), true},
	    {"isequippable Sword", NHandle(), true},
	    {"isequippable Gem", NHandle(), false},
	    {"hasinv Self Gem", h, true},
	    {"hasinventory Self gem", h, false}, // names compare exactly
	    {"hasnoinv Self Sword", h, true},
	    {"hasnoinventory Self Gem", h, false},
	    {"hasinv Self", h, false},
	    {"hasnoinv Self", h, false},
	    {"hasinv Self Gem", g, false},
	    {"hasnoinv Self Gem", g, false}, // no equipment: false, as "hasinv"
	    {"hasprimaryweapon Self", h, false},
	    {"hasprimaryweapon", h, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Ask(c.Line, c.Self), c.Answer) << c.Line;
	// Fills the "Primary" location, which existed but was empty until now; that is why
	// "hasprimaryweapon" was false for the hero above.
	hero->GetComponent<EquipmentComponent>()->Equip(NString("Sword"));
	EXPECT_TRUE(Ask("hasprimaryweapon Self", h));
	EXPECT_TRUE(Ask("hasinv Self Sword", h)) << "worn items count";
	EXPECT_FALSE(Ask("hasprimaryweapon Self", g));
	NEntityFactory::DestroyEntity(hero);
	NEntityFactory::DestroyEntity(ghost);
}

// Changes one field at a time on live components and asks again, including the cases with no self
// and no world.
TEST_F(QueryTable, SecretAndEventLockReadTheirOneField)
{
	Defs.Add("Cave.ndd", "<Secret/>");
	NEntity* cave = Build("Cave.ndd");
	ASSERT_NE(cave, nullptr);
	SecretComponent* secret = cave->GetComponent<SecretComponent>();
	EXPECT_TRUE(Ask("secret", cave->GetHandle())) << "still hidden";
	EXPECT_TRUE(Ask("secret", secret->GetHandle())) << "from the component's handle";
	secret->bVisible = true;
	EXPECT_FALSE(Ask("secret", cave->GetHandle()));
	EXPECT_FALSE(Ask("secret")) << "no self";

	NEntity world(EEnforcement_None);
	world.AddComponent<WorldComponent>();
	EventLockComponent* lock = world.AddComponent<EventLockComponent>();
	EXPECT_FALSE(Ask("haseventlock")) << "no world";
	// The lock is found through the world component the host returns, on the same entity; with the
	// counter at its start value the answer is still false.
	Host.Component = world.GetComponent<WorldComponent>();
	EXPECT_FALSE(Ask("haseventlock"));
	lock->LockCounter = 1;
	EXPECT_TRUE(Ask("haseventlock whatever follows"));
	// Only a counter above 0 is a lock, so a negative one must not count as a non-zero value
	// would.
	lock->LockCounter = -1;
	EXPECT_FALSE(Ask("haseventlock"));
	NEntityFactory::DestroyEntity(cave);
}

// Places entities with a sprite, a box, both or neither around a fixed view and asks both
// questions for each placement. The answers must be opposites in every case, also where the
// argument is missing.
TEST_F(QueryTable, OnscreenCountsAnEntityOffOnlyWhenItsSpriteAndBoxAreBothOutside)
{
	const std::string anim = "<Anim><Sequence Name=\"Idle\" StartPlaying=\"TRUE\">"
	                         "<Frame X=\"0\" Y=\"0\" W=\"16\" H=\"16\" SpSclX=\"16\" SpSclY=\"16\"/></Sequence></Anim>";
	// The offset of 600 carries the sprite out of the 256-unit-wide view while the box stays at
	// the entity's position.
	const std::string offsetAnim = "<Anim><Sequence Name=\"Idle\" StartPlaying=\"TRUE\">"
	                               "<Frame X=\"0\" Y=\"0\" W=\"16\" H=\"16\" SpSclX=\"16\" SpSclY=\"16\" "
	                               "SpOffX=\"600\"/></Sequence></Anim>";
	// The extents are half sizes: the box reaches 8 units to each side, the same as the 16-unit
	// sprite.
	const std::string box = "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\">"
	                        "<Extents><Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>";
	Defs.Add("Sprite.ndd", "<Spatial/>" + anim);
	Defs.Add("Both.ndd", "<Spatial/>" + anim + box);
	Defs.Add("Drifter.ndd", "<Spatial/>" + offsetAnim + box);
	Defs.Add("Boxed.ndd", "<Spatial/>" + box);
	Defs.Add("Bodiless.ndd", "<Data/>");
	NEntity* sprite = Build("Sprite.ndd");
	NEntity* both = Build("Both.ndd");
	NEntity* drifter = Build("Drifter.ndd");
	NEntity* boxed = Build("Boxed.ndd");
	NEntity* bodiless = Build("Bodiless.ndd");
	ASSERT_TRUE(sprite && both && drifter && boxed && bodiless);

	// The view: x from 0 to 256, y from 0 to 208.
	NCamera camera;
	camera.Pos = NVec3(128, 104, -17);
	EXPECT_FALSE(Ask("onscreen Self", both->GetHandle())) << "no camera";
	EXPECT_TRUE(Ask("offscreen Self", both->GetHandle()));
	Host.SpriteCamera = &camera;

	// With a half size of 8, x = -18 puts the right edge at -10: a margin of 5 moves the view's
	// edge to -5 and misses it, 16 moves it to -16 and reaches it. At x = -8 the right edge is
	// exactly 0. At x = 274 the left edge is 266, which a margin of 10 just touches.
	const struct
	{
		NEntity* Entity;
		NVec3 At;
		const char* Line;
		bool On;
	} cases[] = {
	    {sprite, NVec3(1000, 1000, 0), "onscreen Self", true}, // a sprite without a box is never off
	    {both, NVec3(128, 104, 0), "onscreen Self", true},
	    {both, NVec3(1000, 104, 0), "onscreen Self", false},
	    {both, NVec3(128, -500, 0), "onscreen Self", false},
	    {drifter, NVec3(128, 104, 0), "onscreen Self", true}, // its sprite is off, its box on
	    {boxed, NVec3(1000, 1000, 0), "onscreen Self", true}, // no sprite: on
	    // Box and sprite end 10 units left of the view.
	    {both, NVec3(-18, 104, 0), "onscreen Self", false},
	    {both, NVec3(-18, 104, 0), "onscreen Self 16", true},
	    {both, NVec3(-18, 104, 0), "onscreen Self 5", false},
	    {both, NVec3(-8, 104, 0), "onscreen Self", true}, // touching the edge is inside
	    {both, NVec3(274, 216, 0), "onscreen Self 10", true},
	    {bodiless, NVec3(), "onscreen Self", false},
	    {both, NVec3(128, 104, 0), "onscreen", false},
	};
	for (const auto& c : cases)
	{
		// The bodiless entity has no position to set, so it is asked about as it was built.
		if (c.Entity->GetComponent<NSpatialComponent>() != nullptr)
			SetMotion(c.Entity, c.At, NVec3(), NVec3());
		const std::string what = std::string(c.Line) + " at " + std::to_string(c.At.x) + "," + std::to_string(c.At.y);
		EXPECT_EQ(Ask(c.Line, c.Entity->GetHandle()), c.On) << what;
		// Skips the 8 letters of "onscreen" and keeps the rest: "onscreen Self 16" becomes
		// "offscreen Self 16".
		std::string opposite = std::string("offscreen") + (c.Line + 8);
		EXPECT_EQ(Ask(opposite.c_str(), c.Entity->GetHandle()), !c.On) << opposite << " at " << c.At.x;
	}
	// The camera is a local of this test, so the host must let go of it before it ends.
	Host.SpriteCamera = nullptr;
	for (NEntity* entity : {sprite, both, drifter, boxed, bodiless})
		NEntityFactory::DestroyEntity(entity);
}
