// The throw informant with the animation's attachment spawner, the bullet emitter's streams and the
// boomerang's acceleration, on entities built from cooked definitions with combat's rows and those below
// it. (The shipped bullet, of the player tier's entity class, is with the game's tests.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatTestRows.h"
#include "RowsTestSupport.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/BoomerangComponent.h"
#include "combat/BulletComponent.h"
#include "components/NAnimComponent.h"
#include "components/FakeComponentGameHost.h"
#include "components/NFacingComponent.h"
#include "components/NTagComponent.h"
#include "data/NDefMgr.h"
#include "entity/NDataComponent.h"
#include "physics/NSpatialComponent.h"
#include "support/LogCapture.h"

namespace
{

// The bomb: thrown along "Normal" at (100, -50), up at (0, -200), dropped still; inherits half the
// thrower's velocity; aimed at 30 degrees.
const char* BombText = "<Spatial/><Tag><Tag Name=\"Bomb\"/></Tag>"
                       "<Throw><InitialVelocity Inherit=\"0.5\">"
                       "<Normal><Vector X=\"100\" Y=\"-50\"/></Normal>"
                       "<Upwards><Vector Y=\"-200\"/></Upwards>"
                       "</InitialVelocity><Angle Angle=\"30\"/></Throw>";

// The entities handed to the game's dynamic list, owned by the test.
std::vector<NEntity*> gDynamic;
// The host's hook is a plain function pointer, so the entity goes into a global list instead of
// the fixture. It stores the pointer alone, and TearDown destroys the entity later; a test that
// destroyed a recorded entity itself would have it destroyed twice.
void RecordDynamic(NEntity* entity)
{
	gDynamic.push_back(entity);
}

// Each test adds its definitions to Defs, builds entities from them and reads what was thrown or
// fired out of gDynamic. Entities a test builds are its own to destroy, while recorded ones are
// left to TearDown.
class ProjectileTest : public RowsFixture
{
protected:
	ProjectileTest() : RowsFixture(CombatTestRows()) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		Defs.Add("Bomb.ndd", BombText);
		// Maps the bare name to the file, so NextEnt="Bomb" finds the definition. Definitions
		// without such a mapping are named by their full file name, as with "Rock0.ndd" below.
		NDefMgr::GetInstance()->MapNameToFilename(NHashedString("Bomb"), NHashedString("Bomb.ndd"));
		// From here on, entities handed to the host's dynamic list reach gDynamic, which is how
		// the tests count shots and throws.
		Host.Added = &RecordDynamic;
	}
	void TearDown() override
	{
		// Recorded entities are destroyed before the base fixture is torn down, while what it set
		// up for them still stands.
		for (NEntity* entity : gDynamic)
			NEntityFactory::DestroyEntity(entity);
		// The list is global and outlives the fixture. Without the clear, the next test would
		// start with dangling pointers, and checks on an absolute count, such as the 0 and 1 of
		// the stream test, would fail.
		gDynamic.clear();
		RowsFixture::TearDown();
	}
	static AttachmentInformantComponent* InformantOf(NEntity* entity)
	{
		// Passes null through, so a thrower that failed to build shows up as a failed assertion on
		// the informant instead of a crash.
		return entity != nullptr ? entity->GetComponent<AttachmentInformantComponent>() : nullptr;
	}

	componenttest::FakeComponentGameHost Host;
};

// Follows the next throw from loading, through later calls of SetNextEntity with each throw type,
// to a save and a load into a fresh component.
TEST_F(ProjectileTest, TheNextThrowTakesItsVelocityFromTheThrownDefinition)
{
	// Two different tags feed the same component. Of the three costs, Bombs is replaced by Arrows
	// because one name and amount are held, and Keys gives no amount and so does not replace
	// Arrows.
	Defs.Add("Thrower.ndd", "<AttachmentInformant NextEnt=\"Bomb\"/>"
	                        "<Throw><Cost Name=\"Bombs\" Cost=\"2\"/><Cost Name=\"Arrows\" Cost=\"1\"/>"
	                        "<Cost Name=\"Keys\"/></Throw>");
	NEntity* thrower = Build("Thrower.ndd");
	AttachmentInformantComponent* informant = InformantOf(thrower);
	ASSERT_NE(informant, nullptr);
	NUtilVector<NComponent*> components;
	thrower->FillOutComponentList(components);
	EXPECT_EQ(components.Count, 1u) << "both tags make one component";
	EXPECT_STREQ(informant->NextEntity.getString(), "Bomb");
	// No SetNextEntity call has been made yet: naming the entity in NextEnt is enough to fetch its
	// Normal velocity while the thrower loads.
	EXPECT_EQ(informant->NextVelocity, NVec3(100, -50, 0));
	EXPECT_FLOAT_EQ(informant->Inherit, 0.5f);
	EXPECT_EQ(informant->CostResource, NHashedString("Arrows")) << "the last complete Cost block";
	EXPECT_EQ(informant->Cost, 1);

	struct Case
	{
		const char* Name;
		// A plain integer, cast at the call, so that the table can hold 3 beside the named throw
		// types.
		int32_t Type;
		NVec3 Velocity;
	};
	// The order matters: Drop comes straight after Upwards, so its expected zero shows that the
	// old (0, -200, 0) is cleared when the definition has no block for the type.
	const Case cases[] = {{"Upwards", Upwards, NVec3(0, -200, 0)},
	                      {"Drop: no block", Drop, NVec3()},
	                      {"type 3", 3, NVec3()},
	                      {"Normal", Normal, NVec3(100, -50, 0)}};
	for (const Case& c : cases)
	{
		// Zeroed before each call, so the 0.5 found afterwards must have been read from the bomb
		// by that call.
		informant->Inherit = 0.0f;
		informant->SetNextEntity(NString("Bomb"), thrower->GetHandle(), static_cast<ThrowType>(c.Type));
		EXPECT_EQ(informant->NextVelocity, c.Velocity) << c.Name;
		EXPECT_FLOAT_EQ(informant->Inherit, 0.5f) << c.Name << ": Inherit is read whatever the type";
	}
	// An unknown name treats the two values differently: the velocity falls to zero, while Inherit
	// keeps the 0.5 left by the last case.
	informant->SetNextEntity(NString("Nothing"), thrower->GetHandle(), Normal);
	EXPECT_EQ(informant->NextVelocity, NVec3()) << "a name without a definition";
	EXPECT_FLOAT_EQ(informant->Inherit, 0.5f) << "kept without an InitialVelocity block";

	// The save keeps the next throw only.
	informant->SetNextEntity(NString("Bomb"), thrower->GetHandle(), Upwards);
	// Loads into a new component that belongs to no entity, so the values checked below can come
	// from nothing but the saved node and its strings. Upwards was chosen before saving because a
	// load that fell back to Normal would show (100, -50, 0).
	AttachmentInformantComponent loaded(EEnforcement_None);
	NDefFileNode saved;
	NUtilVector<NString> strings;
	informant->CollateSerialData(saved, strings);
	loaded.ApplyDefinitionData(saved, strings, true);
	EXPECT_STREQ(loaded.NextEntity.getString(), "Bomb");
	EXPECT_EQ(loaded.NextVelocity, NVec3(0, -200, 0));
	EXPECT_EQ(loaded.CostResource, gNullStr) << "the cost is not saved";
	EXPECT_EQ(loaded.Cost, 0);
	// The count pins the size of the save: a further value written there makes this fail, even if
	// the load ignores it.
	EXPECT_EQ(saved.GetChildByName(NHashedString("EZNode")).KeyValues.Count, 2u);
	NEntityFactory::DestroyEntity(thrower);
}

// Sets the informant's fields by hand, then changes one facing at a time to show which one decides
// the sign of x. The second half does the same for angle and leading, with and without a target.
TEST_F(ProjectileTest, TheLaunchFollowsTheFacingAndInheritsTheThrowersMotion)
{
	Defs.Add("Thrower.ndd", "<Spatial/><Facing Facing=\"left\"/><Throw Angle=\"45\" Leading=\"2\"/>");
	NEntity* thrower = Build("Thrower.ndd");
	AttachmentInformantComponent* informant = InformantOf(thrower);
	ASSERT_NE(informant, nullptr);
	informant->NextEntity = NString("Rock");
	// Facing left gives x = -120 + 0.5 * 10 = -115 and y = -40 + 0.5 * 20 = -30. The mirroring
	// applies before the inherited part is added; mirroring the sum would give -125.
	informant->NextVelocity = NVec3(120, -40, 0);
	informant->Inherit = 0.5f;
	thrower->GetComponent<NSpatialComponent>()->Game_Curr.Velocity = NVec3(10, 20, 0);
	NEntity rock(EEnforcement_None);
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentVelocity(thrower, gNullStr, &rock), NVec3(-115, -30, 0))
	    << "mirrored to the left, plus half the thrower's velocity";
	NFacingComponent* facing = thrower->GetComponent<NFacingComponent>();
	facing->Facing = NFacingComponent::Facing_Right;
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentVelocity(thrower, gNullStr, &rock), NVec3(125, -30, 0));
	facing->Facing = NFacingComponent::Facing_Up;
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentVelocity(thrower, gNullStr, &rock), NVec3(5, -30, 0))
	    << "a vertical facing zeroes x";
	// The thrower still faces up, which alone would give x = 5, so the -115 can come only from the
	// rock's own facing.
	NFacingComponent* own = rock.AddComponent<NFacingComponent>();
	own->Facing = NFacingComponent::Facing_Left;
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentVelocity(thrower, gNullStr, &rock), NVec3(-115, -30, 0))
	    << "the thrown entity's own facing first";
	// A facing component holding 0 does not fall back to the thrower: that would give 5, not 120 +
	// 5 = 125.
	own->Facing = 0;
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentVelocity(thrower, gNullStr, &rock), NVec3(125, -30, 0))
	    << "a facing of 0 leaves x";

	// Without a target, no angle and no leading; with one, a throwable's own angle wins.
	NEntity* bomb = Build("Bomb.ndd");
	ASSERT_NE(bomb, nullptr);
	EXPECT_FLOAT_EQ(AttachmentInformantComponent::GetAttachmentAngle(thrower, NHandle(), bomb), 0.0f);
	EXPECT_FLOAT_EQ(AttachmentInformantComponent::GetAttachmentLeading(thrower, NHandle(), bomb), 0.0f);
	// The handle passed below is still the empty one. It is the name in the informant's Target
	// that switches angle and leading on.
	informant->Target = NHashedString("Player");
	EXPECT_FLOAT_EQ(AttachmentInformantComponent::GetAttachmentAngle(thrower, NHandle(), bomb), 30.0f);
	// The rock has no informant, so the angle falls back to the 45 of the thrower's own
	// definition, where the bomb gave its own 30.
	EXPECT_FLOAT_EQ(AttachmentInformantComponent::GetAttachmentAngle(thrower, NHandle(), &rock), 45.0f);
	EXPECT_FLOAT_EQ(AttachmentInformantComponent::GetAttachmentLeading(thrower, NHandle(), bomb), 2.0f)
	    << "the bomb has no leading of its own";

	// Every callback tolerates a thrower without informant.
	NEntity bare(EEnforcement_None);
	// The outputs are filled with recognizable values first, because this callback returns its
	// results through references, and leaving them alone has to be told apart from writing an
	// empty name and 0.
	NHashedString resource("Untouched");
	int amount = 7;
	AttachmentInformantComponent::GetAttachmentResource(&bare, gNullStr, resource, amount);
	EXPECT_EQ(resource, NHashedString("Untouched"));
	EXPECT_EQ(amount, 7);
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentEntity(nullptr, gNullStr).GetLength(), 0);
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentVelocity(nullptr, gNullStr, nullptr), NVec3());
	EXPECT_EQ(AttachmentInformantComponent::GetAttachmentTarget(&bare), gNullStr);
	EXPECT_FLOAT_EQ(AttachmentInformantComponent::GetAttachmentAngle(nullptr, NHandle(), nullptr), 0.0f);
	NEntityFactory::DestroyEntity(bomb);
	NEntityFactory::DestroyEntity(thrower);
}

// Runs the whole path: the animation reaches the frame with the attachment, asks the registered
// callbacks what to throw and at what cost, and the spawned entity arrives in gDynamic.
TEST_F(ProjectileTest, TheSpawnerThrowsTheBombOnlyWhenTheCostIsPaid)
{
	// The attachment sits in the middle one of three frames lasting 3 seconds together.
	// QueryCallback on the "Hand" template leaves the choice of entity to the informant, whose
	// cost is paid from the "Bombs" datum.
	Defs.Add("Bomber.ndd",
	         "<Spatial/><Facing Facing=\"right\"/>"
	         "<Data><Datum Name=\"Bombs\" Type=\"Int\" Value=\"0\"/></Data>"
	         "<Sprite Name=\"BomberSheet\" Sheet=\"bomber.dds\" NoPalette=\"true\"/>"
	         "<Anim><AttachTemp Name=\"Hand\" QueryCallback=\"true\"/>"
	         "<Sequence Name=\"Idle\" StartPlaying=\"true\" Loop=\"true\" Duration=\"1\"/>"
	         "<Sequence Name=\"Throw\" Duration=\"3\" Priority=\"3\"><Frame/>"
	         "<Frame><AttachInst Template=\"Hand\"><Location><Vector X=\"10\"/></Location></AttachInst></Frame>"
	         "<Frame/></Sequence></Anim>"
	         "<Throw NextEnt=\"Bomb\"><Cost Name=\"Bombs\" Cost=\"1\"/></Throw>");
	NEntity* bomber = Build("Bomber.ndd");
	ASSERT_NE(bomber, nullptr);
	NAnimComponent* anim = bomber->GetComponent<NAnimComponent>();
	ASSERT_NE(anim, nullptr);
	EXPECT_EQ(anim->AttachmentEntityQuery.Functions.Count, 1u) << "registered once";
	EXPECT_EQ(anim->AttachmentVelocityQuery.Functions.Count, 1u);
	EXPECT_EQ(anim->AttachmentResourceQuery.Functions.Count, 1u);
	EXPECT_EQ(anim->AttachmentTargetQuery.Functions.Count, 1u);
	EXPECT_EQ(anim->AttachmentLeadingQuery.Functions.Count, 1u);
	// Asserted where the others are merely expected, because the next line reads the first element
	// of the list.
	ASSERT_EQ(anim->AttachmentAngleQuery.Functions.Count, 1u);
	EXPECT_TRUE(anim->AttachmentAngleQuery.Functions.Data[0] == &AttachmentInformantComponent::GetAttachmentAngle);

	NDataComponent* data = bomber->GetComponent<NDataComponent>();
	const NHashedString bombs("Bombs");
	// The refused throw runs first, on the same bomber, so the second round also shows that a
	// failed payment does not block a later throw.
	for (int stock : {0, 3})
	{
		GenericData value;
		value.Type = GenDataType_Int;
		value.Data.Int = stock;
		ASSERT_TRUE(data->SetValue(bombs, value));
		const size_t before = gDynamic.size();
		anim->Play(NHashedString("Throw"), true);
		// The three updates bring the sequence to 0.5, 1.5 and 2.5 seconds, one stop within each
		// frame, so the attachment's frame is passed once and left again.
		anim->DoAnimUpdate(0.5f);
		anim->DoAnimUpdate(1.0f);
		anim->DoAnimUpdate(1.0f);
		ASSERT_TRUE(data->GetValue(bombs, value));
		if (stock == 0)
		{
			EXPECT_EQ(gDynamic.size(), before) << "no bomb to pay with: nothing thrown";
			EXPECT_EQ(value.GetInt(), 0) << "and nothing charged";
			continue;
		}
		ASSERT_EQ(gDynamic.size(), before + 1) << "one bomb thrown";
		EXPECT_EQ(value.GetInt(), 2) << "3 less the cost of 1";
		NEntity* thrown = gDynamic.back();
		EXPECT_TRUE(thrown->GetComponent<NTagComponent>()->HasTag(NHashedString("Bomb")));
		// The bomber faces right, so x keeps its sign, and it stands still, so the bomb's Inherit
		// of 0.5 adds nothing to (100, -50).
		EXPECT_EQ(thrown->GetComponent<NSpatialComponent>()->Game_Curr.Velocity, NVec3(100, -50, 0));
	}
	NEntityFactory::DestroyEntity(bomber);
}

// The texts a loose or damaged definition may give a throw's number: those that read as no finite float
// (an infinity, not a number, a number beyond the float range), finite ones beyond what a step may take
// (a speed of 3e38 leaves the float range within a second and a half of flight), and a large one within
// the bound, which is taken.
struct NumberText
{
	const char* Text;
	// Tells whether the number is to be taken, not whether a float can hold it: 1e30 and -3e38
	// both fit a float but are marked false because they lie beyond the bound.
	bool Finite;
};
const NumberText NumberTexts[] = {{"inf", false},   {"-inf", false}, {"nan", false},   {"1e65", false},
                                  {"-1e65", false}, {"1e30", false}, {"-3e38", false}, {"5e11", true}};

// The "Dev Error: " lines of a log.
int DevErrorLines(const std::string& log)
{
	int lines = 0;
	// Counts occurrences of the prefix, resuming one character past each match. The result equals
	// the number of lines as long as a line carries the prefix once.
	for (size_t at = log.find("Dev Error: "); at != std::string::npos; at = log.find("Dev Error: ", at + 1))
		++lines;
	return lines;
}

// Each key of a throw's "InitialVelocity" given a number that is not finite or beyond the bound: the throw
// reads as the same definition without that key, and one Dev Error line says so; a large number within
// the bound is taken.
TEST_F(ProjectileTest, AThrowsNumberThatIsNotFiniteReadsAsTheKeyLeftOut)
{
	struct Key
	{
		const char* Name;
		ThrowType Type;
		// The definition with the key's text (for the '%'), and without the key.
		const char* With;
		// Must match the text above except for the one key, since its reading is measured at run
		// time and serves as the expected result for the refused numbers.
		const char* Without;
		// Where the key's number goes: Inherit (0) or the velocity's x, y or z (1 to 3).
		int Part;
	};
	const Key keys[] = {
	    {"Inherit", Normal, "<Throw><InitialVelocity Inherit=\"%\"><Normal><Vector X=\"100\" Y=\"-50\"/></Normal>",
	     "<Throw><InitialVelocity><Normal><Vector X=\"100\" Y=\"-50\"/></Normal>", 0},
	    {"Normal X", Normal, "<Throw><InitialVelocity Inherit=\"0.5\"><Normal><Vector X=\"%\" Y=\"-50\"/></Normal>",
	     "<Throw><InitialVelocity Inherit=\"0.5\"><Normal><Vector Y=\"-50\"/></Normal>", 1},
	    {"Upwards Y", Upwards, "<Throw><InitialVelocity Inherit=\"0.5\"><Upwards><Vector X=\"20\" Y=\"%\"/></Upwards>",
	     "<Throw><InitialVelocity Inherit=\"0.5\"><Upwards><Vector X=\"20\"/></Upwards>", 2},
	    {"Drop Z", Drop, "<Throw><InitialVelocity Inherit=\"0.5\"><Drop><Vector X=\"7\" Z=\"%\"/></Drop>",
	     "<Throw><InitialVelocity Inherit=\"0.5\"><Drop><Vector X=\"7\"/></Drop>", 3},
	};
	Defs.Add("Thrower.ndd", "<Throw/>");
	NEntity* thrower = Build("Thrower.ndd");
	AttachmentInformantComponent* informant = InformantOf(thrower);
	ASSERT_NE(informant, nullptr);
	// Numbers the file names across all keys: the first key uses Without0 and With0 to With7, the
	// second Without8 and With8 to With15. Distinct names keep a case from meeting an earlier
	// case's definition.
	int n = 0;
	for (const Key& k : keys)
	{
		// The texts in the table stop before the closing tags, which are added here to both
		// variants.
		const std::string ending = "</InitialVelocity></Throw>";
		const std::string without = "Without" + std::to_string(n);
		Defs.Add(without + ".ndd", std::string(k.Without) + ending);
		// An absent Inherit may leave the old value standing, so this reading and each one below
		// must start from the same number. 3 differs from the 0.5 in the texts, which makes a kept
		// value visible.
		informant->Inherit = 3.0f;
		informant->SetNextEntity(NString((without + ".ndd").c_str()), thrower->GetHandle(), k.Type);
		const NVec3 leftOut = informant->NextVelocity;
		const float leftOutInherit = informant->Inherit;
		for (const NumberText& t : NumberTexts)
		{
			const std::string what = std::string(k.Name) + " \"" + t.Text + "\"";
			std::string text = k.With;
			text.replace(text.find('%'), 1, t.Text);
			const std::string file = "With" + std::to_string(n++) + ".ndd";
			Defs.Add(file, text + ending);
			informant->Inherit = 3.0f;
			std::string said;
			{
				// The capture lives for this one call, and its text is copied out before the block
				// ends, so the count covers the messages of a single reading.
				testsupport::NLogCapture log;
				informant->SetNextEntity(NString(file.c_str()), thrower->GetHandle(), k.Type);
				said = log.Text();
			}
			const NVec3& v = informant->NextVelocity;
			EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << what;
			EXPECT_TRUE(std::isfinite(informant->Inherit)) << what;
			if (t.Finite)
			{
				EXPECT_EQ(DevErrorLines(said), 0) << what << ": " << said;
				// Laid out to match Part: index 0 is Inherit, 1 to 3 are x, y and z.
				const float parts[] = {informant->Inherit, v.x, v.y, v.z};
				EXPECT_EQ(parts[k.Part], 5e11f) << what << ": taken";
				continue;
			}
			EXPECT_EQ(v, leftOut) << what << ": the velocity as without the key";
			EXPECT_EQ(informant->Inherit, leftOutInherit) << what << ": Inherit as without the key";
			EXPECT_EQ(DevErrorLines(said), 1) << what << ": " << said;
			EXPECT_NE(said.find(file), std::string::npos) << what << ": the line names the file: " << said;
		}
	}
	NEntityFactory::DestroyEntity(thrower);
}

// The hand of a throw, or the thrown definition's speed, given a number that is not finite or beyond the
// bound: the spawner throws from the hand and at the speed of the definitions without that key, each read
// with one Dev Error line; a large number within the bound is taken.
TEST_F(ProjectileTest, AHandOrASpeedThatIsNotFiniteThrowsAsWithoutTheKey)
{
	int n = 0;
	for (const NumberText& t : NumberTexts)
	{
		// Each number is tried in two places: as the hand's X with a sound speed of 100, then as
		// the speed's X with a sound hand at 10.
		for (const bool hand : {true, false})
		{
			const std::string what = std::string(hand ? "hand X \"" : "speed X \"") + t.Text + "\"";
			const std::string id = std::to_string(n++);
			Defs.Add("Rock" + id + ".ndd", std::string("<Spatial/><Throw><InitialVelocity><Normal><Vector X=\"") +
			                                   (hand ? "100" : t.Text) +
			                                   "\" Y=\"-50\"/></Normal></InitialVelocity></Throw>");
			// The thrower faces right and has no velocity of its own, so the thrown velocity is
			// the rock's, unchanged. The rock is named by file because no name is mapped to it.
			Defs.Add("Thrower" + id + ".ndd",
			         std::string("<Spatial><Position><Vector X=\"40\" Y=\"60\"/></Position></Spatial>"
			                     "<Facing Facing=\"right\"/>"
			                     "<Sprite Name=\"BomberSheet\" Sheet=\"bomber.dds\" NoPalette=\"true\"/>"
			                     "<Anim><AttachTemp Name=\"Hand\" QueryCallback=\"true\"/>"
			                     "<Sequence Name=\"Throw\" Duration=\"3\"><Frame/><Frame><AttachInst Template=\"Hand\">"
			                     "<Location><Vector X=\"") +
			             (hand ? t.Text : "10") +
			             "\" Y=\"-4\"/></Location></AttachInst></Frame><Frame/></Sequence></Anim>"
			             "<Throw NextEnt=\"Rock" +
			             id + ".ndd\"/>");
			std::string said;
			NEntity* thrower = nullptr;
			{
				testsupport::NLogCapture log;
				thrower = Build("Thrower" + id + ".ndd");
				said = log.Text();
			}
			ASSERT_NE(thrower, nullptr) << what;
			// One capture around the build serves both places, since loading the thrower also
			// fetches the speed of the rock named in NextEnt.
			EXPECT_EQ(DevErrorLines(said), t.Finite ? 0 : 1) << what << ": " << said;
			NAnimComponent* anim = thrower->GetComponent<NAnimComponent>();
			ASSERT_NE(anim, nullptr) << what;
			const size_t before = gDynamic.size();
			anim->Play(NHashedString("Throw"), true);
			anim->DoAnimUpdate(0.5f);
			// 1.5 seconds in all, which is inside the second of the three frames, where the hand
			// throws.
			anim->DoAnimUpdate(1.0f);
			ASSERT_EQ(gDynamic.size(), before + 1) << what << ": thrown";
			const NSpatialState& thrown = gDynamic.back()->GetComponent<NSpatialComponent>()->Game_Curr;
			if (t.Finite)
			{
				// Exact comparison works here: neighbouring floats near 5e11 lie 32768 apart, so
				// adding the thrower's 40 rounds back to 5e11.
				EXPECT_EQ(hand ? thrown.Position.x : thrown.Velocity.x, hand ? 40.0f + 5e11f : 5e11f)
				    << what << ": taken";
			}
			else
			{
				// A refused X counts as 0. With a bad hand the rock starts at 40 + 0, with a bad
				// speed at 40 + 10 = 50, and in both at y = 60 - 4 = 56.
				EXPECT_EQ(thrown.Position, NVec3(hand ? 40.0f : 50.0f, 56.0f, 0.0f))
				    << what << ": from the hand, its X left out";
				EXPECT_EQ(thrown.Velocity, NVec3(hand ? 100.0f : 0.0f, -50.0f, 0.0f))
				    << what << ": at the speed, its X left out";
			}
			NEntityFactory::DestroyEntity(thrower);
		}
	}
}

TEST_F(ProjectileTest, StreamsCountDownFireAndCarryOverTheOvershoot)
{
	Defs.Add("Bullet.ndd",
	         "<Spatial><Velocity><Vector Z=\"0.5\"/></Velocity></Spatial><Tag><Tag Name=\"Bullet\"/></Tag>");
	// The second stream's phase of 5 keeps it silent for the three steps of 0.1, so the one bullet
	// recorded must come from the first.
	Defs.Add("Turret.ndd",
	         "<GUID GUID=\"00005152\"/><Spatial><Position><Vector X=\"40\" Y=\"60\" Z=\"3\"/></Position></Spatial>"
	         "<Bullet><Stream Phase=\"0.25\" Rate=\"1\" Speed=\"100\" Angle=\"0\" Bounces=\"2\"/>"
	         "<Stream Phase=\"5\" Rate=\"1\" Speed=\"100\" Angle=\"90\" Gravity=\"30\"/></Bullet>");
	NEntity* turret = Build("Turret.ndd");
	ASSERT_NE(turret, nullptr);
	BulletComponent* emitter = turret->GetComponent<BulletComponent>();
	ASSERT_NE(emitter, nullptr);
	ASSERT_EQ(emitter->Streams.Count, 2u);
	// From 0.25 the countdown goes to 0.15, 0.05 and -0.05; the shot then adds the rate of 1,
	// giving 0.95. Restarting at a full 1 would lose the 0.05 and make the stream drift later with
	// each shot.
	const float expected[] = {0.15f, 0.05f, 0.95f};
	for (int step = 0; step < 3; ++step)
	{
		emitter->Tick_CalcUpdate(0.1f, ETickGroup_GameFixed);
		EXPECT_NEAR(emitter->Streams.Data[0].Countdown, expected[step], 1e-4f) << "step " << step + 1;
		EXPECT_EQ(gDynamic.size(), step < 2 ? 0u : 1u) << "the shot falls in step 3";
	}
	emitter->Tick_CalcUpdate(0.1f, ETickGroup_Render);
	EXPECT_NEAR(emitter->Streams.Data[0].Countdown, 0.95f, 1e-4f) << "rendered frames do not count";

	ASSERT_EQ(gDynamic.size(), 1u);
	NEntity* bullet = gDynamic[0];
	const NSpatialComponent* spatial = bullet->GetComponent<NSpatialComponent>();
	// The emitter stands at z = 3, so the 0 shows that depth is not taken from it.
	EXPECT_EQ(spatial->Game_Curr.Position, NVec3(40, 60, 0)) << "x and y of the emitter, z of the definition";
	EXPECT_NEAR(spatial->Game_Curr.Velocity.x, 100.0f, 1e-3f);
	EXPECT_NEAR(spatial->Game_Curr.Velocity.y, 0.0f, 1e-3f);
	EXPECT_NEAR(spatial->Game_Curr.Velocity.z, 50.0f, 1e-3f) << "the definition's z scaled by the speed";
	GenericData bounces;
	ASSERT_TRUE(bullet->GetComponent<NDataComponent>()->GetValue(NHashedString("Bounces"), bounces));
	EXPECT_EQ(bounces.Type, GenDataType_Int);
	EXPECT_EQ(bounces.GetInt(), 2) << "the stream's bounces, with no data component in the definition";

	// Builds the same definition again after its streams have run. Streams appended twice would
	// count 4, and a remembered countdown would read 0.95.
	NEntityFactory::DestroyEntity(turret);
	turret = Build("Turret.ndd");
	ASSERT_NE(turret, nullptr);
	emitter = turret->GetComponent<BulletComponent>();
	ASSERT_EQ(emitter->Streams.Count, 2u) << "nothing saved, nothing added";
	EXPECT_FLOAT_EQ(emitter->Streams.Data[0].Countdown, 0.25f) << "a reload restarts at the phase";
	NEntityFactory::DestroyEntity(turret);
}

TEST_F(ProjectileTest, AnglesAimTheShotAndBadRatesAreBoundedPerStep)
{
	Defs.Add("Bullet.ndd", "<Spatial/>");
	struct Case
	{
		const char* Name;
		float Angle;
		NVec3 Velocity;
	};
	// Y grows downwards, so 90 degrees gives a negative y. The checks allow a small tolerance
	// because the sine and cosine of these angles are not exact in floats.
	const Case cases[] = {{"0 along +x", 0.0f, NVec3(80, 0, 0)},
	                      {"90 straight up", 90.0f, NVec3(0, -80, 0)},
	                      {"180 along -x", 180.0f, NVec3(-80, 0, 0)}};
	// Fire needs just the stream and a spatial component, so no emitter entity is built for these
	// cases.
	NSpatialComponent emitter(EEnforcement_None);
	for (const Case& c : cases)
	{
		BulletStream stream;
		stream.Speed = 80.0f;
		stream.Angle = c.Angle;
		stream.Gravity = 12.0f;
		NEntity* bullet = BulletComponent::Fire(stream, emitter);
		ASSERT_NE(bullet, nullptr) << c.Name;
		const NSpatialState& state = bullet->GetComponent<NSpatialComponent>()->Game_Curr;
		EXPECT_NEAR(state.Velocity.x, c.Velocity.x, 1e-3f) << c.Name;
		EXPECT_NEAR(state.Velocity.y, c.Velocity.y, 1e-3f) << c.Name;
		EXPECT_FLOAT_EQ(state.Acceleration.y, 12.0f) << c.Name;
	}

	Defs.Add("Storm.ndd",
	         "<Spatial/><Bullet><Stream Rate=\"0\"/><Stream Rate=\"-1\"/><Stream Rate=\"1e-9\"/></Bullet>");
	NEntity* storm = Build("Storm.ndd");
	ASSERT_NE(storm, nullptr);
	BulletComponent* streams = storm->GetComponent<BulletComponent>();
	// Counted from here because shots from the cases above may already be in the list.
	const size_t before = gDynamic.size();
	streams->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);
	// Catching up one step of 1/64 second at a rate of 1e-9 would take over 15 million shots. The
	// limit bounds that, so the sum is 1 + 1 + 64.
	EXPECT_EQ(gDynamic.size(), before + 1 + 1 + BulletComponent::MaxShotsPerStep)
	    << "a rate of 0 or below fires once a step, a tiny one at most 64 times";
	// The unpaid backlog is dropped here, unlike the ordinary overshoot, which is carried over;
	// otherwise the countdown would stay far below zero.
	EXPECT_FLOAT_EQ(streams->Streams.Data[2].Countdown, 1e-9f) << "then its countdown restarts at the rate";
	streams->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);
	EXPECT_EQ(gDynamic.size(), before + 2 + 2 + 2 * BulletComponent::MaxShotsPerStep) << "and again next step";
	NEntityFactory::DestroyEntity(storm);
}

// Moves the boomerang by hand from the acceleration the component writes, then changes the facing
// and removes components to show when that acceleration is rewritten and when it is left alone.
TEST_F(ProjectileTest, ABoomerangComesBackAgainstItsFacing)
{
	Defs.Add("Boomerang.ndd", "<Spatial/><Facing Facing=\"right\"/><Boomerang Acc=\"-200\"/>");
	NEntity* boomerang = Build("Boomerang.ndd");
	ASSERT_NE(boomerang, nullptr);
	BoomerangComponent* component = boomerang->GetComponent<BoomerangComponent>();
	NSpatialComponent* spatial = boomerang->GetComponent<NSpatialComponent>();
	EXPECT_EQ(spatial->Game_Curr.Acceleration, NVec3(-200, 0, 0)) << "applied at load";
	spatial->Game_Curr.Velocity = NVec3(300, 0, 0);
	const float dt = 1.0f / 64.0f;
	float x = 0.0f;
	// Negative means not yet at rest, so just the first step with x speed at or below 0 is
	// recorded.
	float restTime = -1.0f;
	// Four seconds are enough to pass the start: 300 * 4 - 100 * 16 = -400, with the return to 0
	// at about 3 seconds.
	for (int step = 1; step <= 4 * 64; ++step)
	{
		component->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
		NVec3& v = spatial->Game_Curr.Velocity;
		v.x += spatial->Game_Curr.Acceleration.x * dt;
		x += v.x * dt;
		if (restTime < 0.0f && v.x <= 0.0f)
			restTime = step * dt;
	}
	EXPECT_NEAR(restTime, 1.5f, 1.0f / 64.0f) << "300 / 200 seconds to rest";
	EXPECT_LT(x, 0.0f) << "back past its start";

	NFacingComponent* facing = boomerang->GetComponent<NFacingComponent>();
	facing->Facing = NFacingComponent::Facing_Left;
	// The sign follows the facing at each fixed step, not just at load: -200 against a left facing
	// gives +200.
	component->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
	EXPECT_EQ(spatial->Game_Curr.Acceleration, NVec3(200, 0, 0));
	facing->Facing = 0;
	// Starts from nonzero values, so that writing zero can be told apart from writing nothing.
	spatial->Game_Curr.Acceleration = NVec3(1, 2, 3);
	component->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
	EXPECT_EQ(spatial->Game_Curr.Acceleration, NVec3()) << "no facing set: zero written";

	NEntity bare(EEnforcement_None);
	BoomerangComponent* alone = bare.AddComponent<BoomerangComponent>();
	alone->Acc = -200.0f;
	EXPECT_FALSE(alone->ApplyAcceleration()) << "no facing or spatial component: nothing";
	NSpatialComponent* onlySpatial = bare.AddComponent<NSpatialComponent>();
	onlySpatial->Game_Curr.Acceleration = NVec3(1, 2, 3);
	// A missing facing component differs from a facing of 0: here the old acceleration stays,
	// where above it was overwritten with zero.
	alone->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
	EXPECT_EQ(onlySpatial->Game_Curr.Acceleration, NVec3(1, 2, 3)) << "no facing component: untouched";
	NEntityFactory::DestroyEntity(boomerang);
}

// The boomerang's Acc given a text no step may take: it reads as without the key, one Dev Error line names
// the file, the key and the text, and a boomerang thrown at 200 a second stays at a finite place through
// its three seconds of flight; a large Acc within the bound is taken, and flies finitely too.
TEST_F(ProjectileTest, ABoomerangsAccNoStepMayTakeReadsAsTheKeyLeftOut)
{
	// A separate table, with numbers near the float limit of about 3.4e38. -1.8e38 fits a float,
	// yet two seconds of it would give a speed of 3.6e38, which does not.
	const NumberText texts[] = {{"nan", false},   {"inf", false},     {"-inf", false}, {"1e39", false},
	                            {"-3e38", false}, {"-1.8e38", false}, {"-5e11", true}};
	Defs.Add("Without.ndd", "<Spatial/><Facing Facing=\"right\"/><Boomerang/>");
	NEntity* without = Build("Without.ndd");
	ASSERT_NE(without, nullptr);
	// The result without the key is read from a built entity, not written down as a number, so the
	// test holds whatever the default is. Both values are copied before that entity is destroyed.
	const float leftOut = without->GetComponent<BoomerangComponent>()->Acc;
	const NVec3 leftOutAcceleration = without->GetComponent<NSpatialComponent>()->Game_Curr.Acceleration;
	NEntityFactory::DestroyEntity(without);
	int n = 0;
	for (const NumberText& t : texts)
	{
		// Also searched for in the log below, so its form, the key followed by the quoted text,
		// has to match the wording of the Dev Error line.
		const std::string what = std::string("Acc \"") + t.Text + "\"";
		const std::string file = "Boomerang" + std::to_string(n++) + ".ndd";
		Defs.Add(file, std::string("<Spatial/><Facing Facing=\"right\"/><Boomerang Acc=\"") + t.Text + "\"/>");
		std::string said;
		NEntity* boomerang = nullptr;
		{
			testsupport::NLogCapture log;
			boomerang = Build(file.c_str());
			said = log.Text();
		}
		ASSERT_NE(boomerang, nullptr) << what;
		BoomerangComponent* component = boomerang->GetComponent<BoomerangComponent>();
		NSpatialComponent* spatial = boomerang->GetComponent<NSpatialComponent>();
		if (t.Finite)
		{
			EXPECT_EQ(DevErrorLines(said), 0) << what << ": " << said;
			EXPECT_EQ(component->Acc, -5e11f) << what << ": taken";
		}
		else
		{
			EXPECT_EQ(component->Acc, leftOut) << what << ": as without the key";
			EXPECT_EQ(spatial->Game_Curr.Acceleration, leftOutAcceleration) << what << ": as without the key";
			EXPECT_EQ(DevErrorLines(said), 1) << what << ": " << said;
			EXPECT_NE(said.find(file), std::string::npos) << what << ": the line names the file: " << said;
			EXPECT_NE(said.find(what), std::string::npos) << what << ": the line names the key and the text: " << said;
		}
		spatial->Game_Curr.Velocity = NVec3(200, 0, 0);
		const float dt = 1.0f / 64.0f;
		bool finite = true;
		// Stops at the first position or speed that is not finite, so a bad case reports one
		// failure instead of one for each of the remaining steps, up to 192.
		for (int step = 0; step < 3 * 64 && finite; ++step)
		{
			// The component writes the acceleration first and Integrate then uses it in the same
			// step. At -5e11 the distance after three seconds is about 2.25e12, far inside the
			// float range.
			component->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
			spatial->Integrate(dt);
			const NVec3& at = spatial->Game_Curr.Position;
			finite = std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(spatial->Game_Curr.Velocity.x);
			EXPECT_TRUE(finite) << what << ": step " << step << " at (" << at.x << ", " << at.y << ")";
		}
		NEntityFactory::DestroyEntity(boomerang);
	}
}

} // namespace
