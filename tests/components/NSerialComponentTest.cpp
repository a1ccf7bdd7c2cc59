/*
 * Checks how a serial component's values become text in a save package and come back. A probe
 * component writes one value of each supported type through DoEZSave, which puts them in an
 * "EZNode" child of the component's block, and reads them back through DoEZLoad; the block is
 * found by the component's tag. Handles are saved as the GUID of the entity they stand for, and
 * the handle table maps each GUID to a reserved key. That table is a singleton that no test here
 * resets, so the tests that reserve GUIDs use different ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NHandleTable.h"
#include "data/NDefFileNode.h"
#include "entity/NSerialComponent.h"
#include "entity/NSerialDataPackage.h"

namespace
{
// A serial component holding one value of every EZ type; it saves them when bWrite is set and
// reads them back from every block it is given.
class NProbeComponent : public NSerialComponent
{
	NRTTI_DECLARE(NProbeComponent, NSerialComponent)

public:
	explicit NProbeComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

	// The tag names the probe's block in the package, so it must match the "Probe" that the tests
	// look up.
	NHashedString GetSerialDataTag() override
	{
		static const NHashedString StdTagProbe("Probe", false);
		return StdTagProbe;
	}

	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>&) override
	{
		// Writing nothing lets a test see what the save does with a block that stays empty.
		if (!bWrite)
			return;
		// Nine values are written in all; the test of kept and replaced blocks counts them, so a
		// field added here changes that number.
		DoEZSave(block, NHashedString("Count"), Count);
		DoEZSave(block, NHashedString("Speed"), Speed);
		DoEZSave(block, NHashedString("Open"), bOpen);
		DoEZSave(block, NHashedString("Label"), Label);
		DoEZSave(block, NHashedString("Anim"), Anim);
		DoEZSave(block, NHashedString("Offset"), Offset);
		DoEZSave(block, NHashedString("Position"), Position);
		DoEZSave(block, NHashedString("Tint"), Tint);
		DoEZSave(block, NHashedString("Target"), Target);
	}

	// Besides reading the values, this records how it was called, so tests can tell a load from a
	// save apart from other data and a real block from the dummy. The results of DoEZLoad are
	// dropped on purpose: a missing key leaves the field as it was.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override
	{
		NSerialComponent::ApplyDefinitionData(block, strings, bFromSave);
		++Applied;
		bLastFromSave = bFromSave;
		bLastWasDummy = block.IsDummy;
		(void)DoEZLoad(block, NHashedString("Count"), Count);
		(void)DoEZLoad(block, NHashedString("Speed"), Speed);
		(void)DoEZLoad(block, NHashedString("Open"), bOpen);
		(void)DoEZLoad(block, NHashedString("Label"), Label);
		(void)DoEZLoad(block, NHashedString("Anim"), Anim);
		(void)DoEZLoad(block, NHashedString("Offset"), Offset);
		(void)DoEZLoad(block, NHashedString("Position"), Position);
		(void)DoEZLoad(block, NHashedString("Tint"), Tint);
		(void)DoEZLoad(block, NHashedString("Target"), Target);
	}

	bool bWrite = true;
	int Applied = 0;
	bool bLastFromSave = false;
	bool bLastWasDummy = false;

	int Count = 0;
	float Speed = 0.0f;
	bool bOpen = false;
	NString Label;
	NHashedString Anim;
	NVec2 Offset;
	NVec3 Position;
	NVec4 Tint;
	NHandle Target;
};

// Returns a reference into the package, so the package must outlive it. The tests fetch the block
// again after a save instead of holding on to an earlier reference.
const NDefFileNode& BlockOf(const NSerialDataPackage& package, const char* tag)
{
	return package.TopNode.GetChildByName(NHashedString(tag), 0);
}

// Reads the saved text directly, without the loading code, so that saving can be checked on its
// own. An absent key gives "<missing>", which keeps it apart from a key saved with empty text.
std::string EZText(const NDefFileNode& block, const char* key)
{
	const NDefFileNode& ez = block.GetChildByName(NHashedString("EZNode"), 0);
	const NString* text = ez.KeyValues(NHashedString(key));
	return text != nullptr ? std::string(text->getString()) : std::string("<missing>");
}

// The caller owns the entity and must delete it. This sets the GUID on the component only; the
// handle table learns of it when a test calls TryClaimHandleReservation.
NEntity* EntityWithGUID(uint32_t guid)
{
	NEntity* entity = new NEntity(EEnforcement_None);
	entity->AddComponent<NGUIDComponent>()->SetGUID(guid);
	return entity;
}
} // namespace

TEST(NSerialComponent, ClassChainAndBaseAnswers)
{
	NEntity entity(EEnforcement_None);
	NProbeComponent* probe = entity.AddComponent<NProbeComponent>();
	EXPECT_TRUE(probe->IsA(NHashedString("NSerialComponent")));
	EXPECT_TRUE(probe->IsA(NHashedString("NDefinedComponent")));
	EXPECT_TRUE(probe->IsA(NHashedString("NComponent")));
	EXPECT_FALSE(probe->PostDeleteRelevant());
	// 0xFFFFFFFF is also what a handle without a GUID is saved as, yet a component whose entity
	// has no GUID must not answer to it.
	EXPECT_FALSE(probe->HasGUID(0xFFFFFFFFu)) << "no GUID component on the entity";

	entity.AddComponent<NGUIDComponent>()->SetGUID(0x40);
	EXPECT_TRUE(probe->HasGUID(0x40));
	EXPECT_FALSE(probe->HasGUID(0x41));
}

TEST(NSerialComponent, EveryEZTypeRoundTrips)
{
	NEntity* other = EntityWithGUID(0x12);
	NEntity source(EEnforcement_None);
	NProbeComponent* saved = source.AddComponent<NProbeComponent>();
	saved->Count = -42;
	// Has more digits than the text keeps: it is saved as 0.123457, so the loaded value is
	// compared with that and not with this number.
	saved->Speed = 0.1234567f;
	saved->bOpen = true;
	saved->Label = "two words";
	saved->Anim = NHashedString("RunCycle");
	saved->Offset = NVec2(1.0f, -2.0f);
	saved->Position = NVec3(3.5f, 4.0f, -5.25f);
	saved->Tint = NVec4(0.5f, 0.25f, 1.0f, 0.0f);
	saved->Target = other->GetHandle();

	NSerialDataPackage package;
	saved->SaveToSerialData(package);
	const NDefFileNode& block = BlockOf(package, "Probe");
	ASSERT_FALSE(block.IsDummy);
	EXPECT_EQ(EZText(block, "Count"), "-42");
	EXPECT_EQ(EZText(block, "Speed"), "0.123457") << "six decimals";
	EXPECT_EQ(EZText(block, "Open"), "true");
	EXPECT_EQ(EZText(block, "Label"), "two words");
	EXPECT_EQ(EZText(block, "Anim"), "RunCycle");
	EXPECT_EQ(EZText(block, "Offset"), "1.000000 -2.000000");
	EXPECT_EQ(EZText(block, "Position"), "3.500000 4.000000 -5.250000");
	EXPECT_EQ(EZText(block, "Tint"), "0.500000 0.250000 1.000000 0.000000");
	EXPECT_EQ(EZText(block, "Target"), "00000012") << "GUID 18 as eight hex digits";

	// Loading into a fresh probe proves that the values come from the package and are not left
	// over from saving.
	NEntity target(EEnforcement_None);
	NProbeComponent* loaded = target.AddComponent<NProbeComponent>();
	loaded->LoadFromSerialData(package);
	EXPECT_TRUE(loaded->bLastFromSave);
	EXPECT_FALSE(loaded->bLastWasDummy);
	EXPECT_EQ(loaded->Count, -42);
	EXPECT_FLOAT_EQ(loaded->Speed, 0.123457f);
	EXPECT_TRUE(loaded->bOpen);
	EXPECT_TRUE(loaded->Label == "two words");
	// The text keeps the capitals of "RunCycle", but hashed strings compare without regard to
	// case, so the lower-case name is equal.
	EXPECT_EQ(loaded->Anim, NHashedString("runcycle"));
	EXPECT_EQ(loaded->Offset, NVec2(1.0f, -2.0f));
	EXPECT_EQ(loaded->Position, NVec3(3.5f, 4.0f, -5.25f));
	EXPECT_EQ(loaded->Tint, NVec4(0.5f, 0.25f, 1.0f, 0.0f));
	// The live entity's GUID is not in the factory's registry here: the text names GUID 18's
	// reserved key, which the entity reaches once it claims it.
	EXPECT_EQ(loaded->Target.Get(), nullptr);
	// Claiming ties the key reserved for GUID 0x12 to the live entity. The loaded handle is not
	// touched; it already holds that key and starts to resolve.
	NHandleTable::GetInstance()->TryClaimHandleReservation(other, 0x12);
	EXPECT_EQ(loaded->Target.Get(), other) << "the reserved key now names the entity";
	delete other;
}

TEST(NSerialComponent, NullHandleSavesAsNoGUIDAndLoadsBackNull)
{
	NEntity entity(EEnforcement_None);
	NProbeComponent* probe = entity.AddComponent<NProbeComponent>();
	NSerialDataPackage package;
	probe->SaveToSerialData(package);
	EXPECT_EQ(EZText(BlockOf(package, "Probe"), "Target"), "ffffffff");

	// Target is pointed at a live entity first, so the null found afterwards must have been
	// written by the load.
	probe->Target = entity.GetHandle();
	probe->LoadFromSerialData(package);
	EXPECT_EQ(probe->Target.Key, 0u) << "ffffffff loads back as the null handle";
	EXPECT_EQ(NSerialComponent::StringToHandle(NString("FFFFFFFF")).Key, 0u) << "hex digits in any case";
}

TEST(NSerialComponent, HandleToStringOfDeadAndUnreservedObjects)
{
	EXPECT_EQ(std::string(NSerialComponent::HandleToString(NHandle()).getString()), "ffffffff");

	// A destroyed entity whose key is reserved for its GUID still saves as that GUID.
	NEntity* gone = new NEntity(EEnforcement_None);
	// The handle is copied before the delete, since its key is all that remains of the entity.
	const NHandle held = gone->GetHandle();
	delete gone;
	EXPECT_EQ(std::string(NSerialComponent::HandleToString(held).getString()), "ffffffff") << "no reservation yet";
	(void)NHandleTable::GetInstance()->ReserveHandle(0xC0000005u, held.Key);
	// The reservation is found from the key alone, so it does not matter that the object no longer
	// exists. The digits come out in lower case.
	EXPECT_EQ(std::string(NSerialComponent::HandleToString(held).getString()), "c0000005");

	// A component stands for its owner's GUID; the GUID component for itself.
	NEntity* entity = EntityWithGUID(0xABC);
	// The probe has a handle of its own, but a component has no GUID unless it is the GUID
	// component, so the text names the entity that owns it.
	NProbeComponent* probe = entity->AddComponent<NProbeComponent>();
	EXPECT_EQ(std::string(NSerialComponent::HandleToString(probe->GetHandle()).getString()), "00000abc");
	EXPECT_EQ(
	    std::string(NSerialComponent::HandleToString(entity->GetComponent<NGUIDComponent>()->GetHandle()).getString()),
	    "00000abc");
	delete entity;
}

TEST(NSerialComponent, StringToHandleResolvesOnceTheGUIDIsClaimed)
{
	// Reading a GUID that nothing carries reserves a key for it, so the handle is not null but
	// resolves to nothing. This lets saved references be loaded before the entities they name.
	const NHandle early = NSerialComponent::StringToHandle(NString("0000a001"));
	EXPECT_NE(early.Key, 0u);
	EXPECT_EQ(early.Get(), nullptr) << "nothing carries the GUID yet";
	EXPECT_EQ(NSerialComponent::StringToHandle(NString("0000A001")).Key, early.Key) << "one reservation per GUID";

	NEntity* built = EntityWithGUID(0xA001);
	NHandleTable::GetInstance()->TryClaimHandleReservation(built, 0xA001);
	// The handle made before the entity existed now finds it, without being read again.
	EXPECT_EQ(early.Get(), built);
	delete built;

	// Characters other than hex digits count as 0, so "zz" and "" are GUID 0.
	EXPECT_EQ(NSerialComponent::StringToHandle(NString("")).Key, NSerialComponent::StringToHandle(NString("zz")).Key);
	EXPECT_EQ(NHandleTable::GetInstance()->LookUpReservationFromKey(NSerialComponent::StringToHandle(NString("")).Key),
	          0u);
}

TEST(NSerialComponent, BlocksAreKeptReplacedOrDropped)
{
	NEntity entity(EEnforcement_None);
	NProbeComponent* probe = entity.AddComponent<NProbeComponent>();
	// With writing off, whatever ends up in the block comes from the save itself.
	probe->bWrite = false;

	NSerialDataPackage package;
	probe->SaveToSerialData(package);
	EXPECT_EQ(package.TopNode.Children.Count, 0u) << "nothing written, no keys: no block";
	EXPECT_EQ(package.TopNode.Name, NHashedString("KVPs"));

	// A block that held keys from an earlier package keeps them.
	NDefFileNode old;
	old.Name = NHashedString("Probe");
	old.SetKeyValue(NHashedString("Legacy"), "1");
	// The child is there to be removed: a save keeps the block's own keys but clears its children
	// and the package's strings.
	old.AddChild(NDefFileNode());
	package.TopNode.AddChild(old);
	package.Strings.push(NString("stale"));
	probe->SaveToSerialData(package);
	ASSERT_EQ(package.TopNode.Children.Count, 1u);
	EXPECT_TRUE(BlockOf(package, "Probe").GetKeyValue(NHashedString("Legacy")) == "1");
	EXPECT_EQ(BlockOf(package, "Probe").Children.Count, 0u) << "children are emptied";
	EXPECT_EQ(package.Strings.Count, 0u);

	// Saving twice gives the same block.
	probe->bWrite = true;
	probe->Count = 7;
	probe->SaveToSerialData(package);
	probe->Count = 8;
	// The block's children are emptied before the values are written again, so the second save
	// replaces the first EZNode instead of adding another, and Count reads 8, not 7.
	probe->SaveToSerialData(package);
	const NDefFileNode& block = BlockOf(package, "Probe");
	EXPECT_EQ(package.TopNode.Children.Count, 1u);
	EXPECT_EQ(block.Children.Count, 1u) << "one EZNode";
	EXPECT_EQ(EZText(block, "Count"), "8");
	EXPECT_EQ(block.GetChildByName(NHashedString("EZNode"), 0).KeyValues.Count, 9u);
}

TEST(NSerialComponent, LoadWithoutABlockAppliesTheDummy)
{
	NEntity entity(EEnforcement_None);
	NProbeComponent* probe = entity.AddComponent<NProbeComponent>();
	// A value other than the default, so that a load which reset the field would be noticed.
	probe->Count = 5;
	probe->LoadFromSerialData(NSerialDataPackage::GetEmptyPackage());
	EXPECT_EQ(probe->Applied, 1) << "applied even without a block";
	EXPECT_TRUE(probe->bLastFromSave);
	EXPECT_TRUE(probe->bLastWasDummy);
	EXPECT_EQ(probe->Count, 5) << "nothing saved, nothing changed";
}

TEST(NSerialComponent, EZReadsAndWrites)
{
	NDefFileNode block;
	NSerialComponent::DoEZSave(block, NHashedString("hp"), 3);
	// "hp" and "HP" are the same hashed key, so the second save overwrites the first text.
	NSerialComponent::DoEZSave(block, NHashedString("HP"), 4);
	const NDefFileNode& ez = block.GetChildByName(NHashedString("EZNode"), 0);
	EXPECT_EQ(block.Children.Count, 1u);
	EXPECT_EQ(ez.KeyValues.Count, 1u) << "one key, the second text";
	EXPECT_EQ(EZText(block, "hp"), "4");

	// Int and Bool are the values expected after the load. In the missing-key row they equal the
	// starting values -1 and true, since a failed load must not write.
	struct Case
	{
		const char* What;
		const char* Text;
		bool Found;
		int Int;
		bool Bool;
	};
	const Case cases[] = {
	    {"digits then letters", "12abc", true, 12, true},
	    {"empty text still reads", "", true, 0, false},
	    {"word", "Yes", true, 0, true},
	    {"missing key", nullptr, false, -1, true},
	};
	for (const Case& c : cases)
	{
		NDefFileNode node;
		NDefFileNode& child = node.GetChildForOutput(NHashedString("EZNode"));
		// A null text leaves the EZNode in place without the key, which is a different case from
		// having no EZNode at all, checked after the loop.
		if (c.Text != nullptr)
			child.SetKeyValue(NHashedString("v"), c.Text);
		int i = -1;
		bool b = true;
		EXPECT_EQ(NSerialComponent::DoEZLoad(node, NHashedString("v"), i), c.Found) << c.What;
		EXPECT_EQ(i, c.Int) << c.What;
		EXPECT_EQ(NSerialComponent::DoEZLoad(node, NHashedString("v"), b), c.Found) << c.What;
		EXPECT_EQ(b, c.Bool) << c.What;
	}

	int untouched = 9;
	EXPECT_FALSE(NSerialComponent::DoEZLoad(NDefFileNode(), NHashedString("v"), untouched)) << "no EZNode";
	EXPECT_FALSE(NSerialComponent::DoEZLoad(NDefFileNode::GetDummyNode(), NHashedString("v"), untouched));
	EXPECT_EQ(untouched, 9);
}
