/*
 * Tests a component that keeps named, typed values: reading them from definition blocks, changing
 * them through accessors, and saving and loading them. A name must exist before a value can be
 * set; definitions create names themselves, while the tests do so with CreateMappedValue.
 * Successful writes then pass through a list of callbacks, which these tests use to record or
 * change the value. Reads can be answered first by hooks, as long as the entity they are tied to
 * is alive.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NHandleTable.h"
#include "data/NDefFileNode.h"
#include "entity/NDataComponent.h"
#include "entity/NSerialDataPackage.h"
#include "entity/GenericDataValues.h"

using gendata::Float;
using gendata::Int;

namespace
{
// A null argument leaves its key out altogether, which is how the tests build incomplete entries.
NDefFileNode Datum(const char* name, const char* type, const char* value)
{
	NDefFileNode datum;
	datum.Name = NHashedString("Datum");
	if (name != nullptr)
		datum.SetKeyValue(NHashedString("Name"), name);
	if (type != nullptr)
		datum.SetKeyValue(NHashedString("Type"), type);
	if (value != nullptr)
		datum.SetKeyValue(NHashedString("Value"), value);
	return datum;
}

// Keeps the order of the list, which matters when two entries share a name, as the later one wins.
NDefFileNode DataBlock(std::initializer_list<NDefFileNode> datums)
{
	NDefFileNode block;
	block.Name = NHashedString("Data");
	for (const NDefFileNode& d : datums)
		block.AddChild(d);
	return block;
}

GenericData ValueOf(NDataComponent* data, const char* name)
{
	GenericData out;
	// Starts from a type that no value has, so a read that leaves the output untouched cannot be
	// mistaken for a stored None.
	out.Type = static_cast<GenDataType>(-1);
	(void)data->GetValue(NHashedString(name), out);
	return out;
}

// The write callbacks' record: one entry per call, the value as it was passed.
struct WriteRecord
{
	NEntity* Owner;
	NHashedString Name;
	GenDataType Type;
};
// Global because the callbacks are plain functions and cannot carry state; the fixture empties it
// before each test.
std::vector<WriteRecord> gWrites;

void RecordWrite(NEntity* owner, NHashedString name, GenericData& value)
{
	gWrites.push_back({owner, name, value.Type});
}

void DoubleInts(NEntity*, NHashedString, GenericData& value)
{
	// The value comes by reference, so the change goes back into the store; other types pass
	// through unchanged.
	if (value.Type == GenDataType_Int)
		value.Data.Int *= 2;
}

// The arithmetic accessor named by op: + - * / and < (MinValue), > (MaxValue).
bool Change(NDataComponent* data, char op, const NHashedString& name, const GenericData& arg)
{
	switch (op)
	{
	case '+':
		return data->IncValue(name, arg);
	case '-':
		return data->DecValue(name, arg);
	case '*':
		return data->MulValue(name, arg);
	case '/':
		return data->DivValue(name, arg);
	case '<':
		return data->MinValue(name, arg);
	// Any other character ends up here too, so a mistyped operator in a case table would run
	// MaxValue.
	default:
		return data->MaxValue(name, arg);
	}
}

class NDataComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		gWrites.clear();
		Data = Entity.AddComponent<NDataComponent>();
	}

	NEntity Entity{EEnforcement_None};
	NDataComponent* Data = nullptr;
	NUtilVector<NString> NoStrings;
};
} // namespace

TEST_F(NDataComponentTest, DatumsDeclareAndOverride)
{
	EXPECT_EQ(Data->GetSerialDataTag(), NHashedString("Data"));
	EXPECT_TRUE(Data->IsA(NHashedString("NSerialComponent")));

	// The second entry replaces type as well as value, so the name ends up as the Float 2.5.
	Data->ApplyDefinitionData(DataBlock({Datum("hp", "Int", "3"), Datum("HP", "Float", "2.5")}), NoStrings, false);
	EXPECT_EQ(Data->DataMap.Count, 1u) << "hp and HP are one name";
	const GenericData hp = ValueOf(Data, "hp");
	EXPECT_EQ(hp.Type, GenDataType_Float);
	EXPECT_EQ(hp.Data.Float, 2.5f);

	struct Case
	{
		const char* What;
		NDefFileNode Node;
		GenDataType Type;
	};
	// Each case is applied as a block of its own with its own name, so the values pile up and can
	// be read back together after the loop. Types that cannot be given as text still create the
	// name, with type None.
	const Case cases[] = {
	    {"lower-case type word", Datum("a", "int", "7"), GenDataType_Int},
	    {"Vec3 with two blanks", Datum("b", "Vec3", "1  2"), GenDataType_Vec3},
	    {"Bool Off", Datum("c", "Bool", "Off"), GenDataType_Bool},
	    {"Bool 2", Datum("d", "Bool", "2"), GenDataType_Bool},
	    {"Bool maybe", Datum("e", "Bool", "maybe"), GenDataType_Bool},
	    {"Quat declares without a value", Datum("f", "Quat", "1 0 0 0"), GenDataType_None},
	    {"unknown word declares", Datum("g", "Mat4", "1"), GenDataType_None},
	    {"missing Value reads empty", Datum("h", "Int", nullptr), GenDataType_Int},
	    {"HashedString", Datum("i", "HashedString", "Walk"), GenDataType_HashedString},
	    {"String", Datum("j", "String", "two words"), GenDataType_String},
	};
	for (const Case& c : cases)
	{
		Data->ApplyDefinitionData(DataBlock({c.Node}), NoStrings, false);
		const NString name = c.Node.GetKeyValue(NHashedString("Name"));
		EXPECT_EQ(ValueOf(Data, name.getString()).Type, c.Type) << c.What;
	}
	EXPECT_EQ(ValueOf(Data, "a").Data.Int, 7);
	// Repeated blanks count as one separator, and the missing third number reads as 0.
	EXPECT_EQ(ValueOf(Data, "b").Data.Vec3, NVec3(1.0f, 2.0f, 0.0f));
	EXPECT_FALSE(ValueOf(Data, "c").Data.Bool);
	// A number other than 0 counts as true; a word that is not recognised counts as false.
	EXPECT_TRUE(ValueOf(Data, "d").Data.Bool);
	EXPECT_FALSE(ValueOf(Data, "e").Data.Bool);
	EXPECT_EQ(ValueOf(Data, "h").Data.Int, 0);
	// Hashed names ignore case, so Walk and walk are equal.
	EXPECT_EQ(ValueOf(Data, "i").Data.HashedString, NHashedString("walk"));
	EXPECT_TRUE(ValueOf(Data, "j").Data.String == "two words");

	// A Quat Datum leaves an existing value alone; Datums without Name or Type are skipped.
	Data->ApplyDefinitionData(
	    DataBlock({Datum("a", "Quat", nullptr), Datum(nullptr, "Int", "1"), Datum("k", nullptr, "1")}), NoStrings,
	    false);
	EXPECT_EQ(ValueOf(Data, "a").Data.Int, 7);
	EXPECT_FALSE(Data->HasValue(NHashedString("k")));
}

TEST_F(NDataComponentTest, DatumsFireTheWriteCallbacks)
{
	// Registered before the definition is applied, since the writes happen during that call.
	Data->dWriteCallbacks.Functions.push(RecordWrite);
	Data->ApplyDefinitionData(DataBlock({Datum("hp", "Int", "3"), Datum("armour", "Quat", nullptr)}), NoStrings, false);
	ASSERT_EQ(gWrites.size(), 1u) << "the Quat only declares its name";
	EXPECT_EQ(gWrites[0].Owner, &Entity);
	EXPECT_EQ(gWrites[0].Name, NHashedString("hp"));
	EXPECT_EQ(gWrites[0].Type, GenDataType_Int);
}

// Type words are saved in lower case and floats with six decimals, so 0.1234567 is written as
// 0.123457. A Quat keeps its type word but gets no value; None and Mat4 save the name alone.
TEST_F(NDataComponentTest, SaveWritesTheDefinitionSyntax)
{
	GenericData quat;
	quat.Type = GenDataType_Quat;
	GenericData vec2;
	vec2.Type = GenDataType_Vec2;
	vec2.Data.Vec2 = NVec2(1.0f, 2.0f);
	GenericData mat;
	mat.Type = GenDataType_Mat4;
	// A null Type or Text means that the saved node must not have that key at all.
	struct Case
	{
		const char* Name;
		GenericData Value;
		const char* Type;
		const char* Text;
	};
	const Case cases[] = {
	    {"f", Float(0.1234567f), "float", "0.123457"},
	    {"v", vec2, "vec2", "1.000000 2.000000"},
	    {"q", quat, "quat", nullptr},
	    {"n", GenericData(), nullptr, nullptr},
	    {"m", mat, nullptr, nullptr},
	    {"i", Int(-3), "int", "-3"},
	};
	for (const Case& c : cases)
	{
		// SetValue refuses unknown names, so each has to be created first.
		Data->CreateMappedValue(NHashedString(c.Name));
		ASSERT_TRUE(Data->SetValue(NHashedString(c.Name), c.Value));
	}

	NSerialDataPackage package;
	Data->SaveToSerialData(package);
	const NDefFileNode& block = package.TopNode.GetChildByName(NHashedString("Data"), 0);
	ASSERT_EQ(block.Children.Count, 6u);
	for (const Case& c : cases)
	{
		// Found by name, since the children are sorted by name id and not by the order in which
		// they were set.
		const NDefFileNode* found = nullptr;
		for (uint32_t i = 0; i < block.Children.Count; ++i)
		{
			if (block.Children.Data[i].GetKeyValue(NHashedString("Name")) == c.Name)
				found = &block.Children.Data[i];
		}
		ASSERT_NE(found, nullptr) << c.Name;
		EXPECT_EQ(found->Name, NHashedString("Datum"));
		const NString* type = found->KeyValues(NHashedString("Type"));
		const NString* text = found->KeyValues(NHashedString("Value"));
		// An absent key becomes a marker text, so that absent and present compare as strings.
		EXPECT_EQ(type != nullptr ? std::string(type->getString()) : "<none>", c.Type ? c.Type : "<none>") << c.Name;
		EXPECT_EQ(text != nullptr ? std::string(text->getString()) : "<none>", c.Text ? c.Text : "<none>") << c.Name;
	}
	for (uint32_t i = 1; i < block.Children.Count; ++i)
	{
		// Strictly ascending, which also rules out the same name being saved twice.
		EXPECT_LT(block.Children.Data[i - 1].GetKeyValue(NHashedString("Name")).GetHashed().getID(),
		          block.Children.Data[i].GetKeyValue(NHashedString("Name")).GetHashed().getID())
		    << "ascending name ids";
	}
}

// Saves seven values, loads them into a second entity and compares. A handle cannot be stored as
// it is, so the entity it points to gets a GUID to be found by after loading.
TEST_F(NDataComponentTest, SavedValuesComeBack)
{
	NEntity* friendEntity = new NEntity(EEnforcement_None);
	friendEntity->AddComponent<NGUIDComponent>()->SetGUID(0x99);
	const GenericData handle = gendata::Handle(friendEntity->GetHandle());
	GenericData hashed;
	hashed.Type = GenDataType_HashedString;
	hashed.Data.HashedString = NHashedString("Idle");
	const GenericData text = gendata::String("hello there");
	GenericData vec4;
	vec4.Type = GenDataType_Vec4;
	vec4.Data.Vec4 = NVec4(1.5f, -2.0f, 0.25f, 8.0f);
	GenericData quat;
	quat.Type = GenDataType_Quat;
	quat.Data.Quat = NQuat(1.0f, NVec3(0.0f, 0.0f, 0.0f));
	const std::pair<const char*, GenericData> values[] = {
	    {"count", Int(12)}, {"speed", Float(2.5f)}, {"anim", hashed}, {"greeting", text},
	    {"tint", vec4},     {"pal", handle},        {"turn", quat},
	};
	for (const auto& [name, value] : values)
	{
		Data->CreateMappedValue(NHashedString(name));
		ASSERT_TRUE(Data->SetValue(NHashedString(name), value));
	}
	NSerialDataPackage package;
	Data->SaveToSerialData(package);

	NEntity restored(EEnforcement_None);
	NDataComponent* back = restored.AddComponent<NDataComponent>();
	back->LoadFromSerialData(package);
	EXPECT_EQ(back->DataMap.Count, 7u);
	for (const auto& [name, value] : values)
	{
		const GenericData got = ValueOf(back, name);
		// The save left out the Quat's value, so loading can do no more than create its name.
		if (value.Type == GenDataType_Quat)
		{
			EXPECT_EQ(got.Type, GenDataType_None) << "a Quat comes back declared only";
			continue;
		}
		EXPECT_EQ(got.Type, value.Type) << name;
	}
	EXPECT_EQ(ValueOf(back, "count").Data.Int, 12);
	EXPECT_EQ(ValueOf(back, "speed").Data.Float, 2.5f);
	EXPECT_EQ(ValueOf(back, "anim").Data.HashedString, NHashedString("idle"));
	EXPECT_TRUE(ValueOf(back, "greeting").Data.String == "hello there");
	EXPECT_EQ(ValueOf(back, "tint").Data.Vec4, NVec4(1.5f, -2.0f, 0.25f, 8.0f));
	// The friend is not in the factory's registry here; its GUID's reserved key is claimed below.
	const NHandle pal = ValueOf(back, "pal").Data.Handle;
	// The loaded handle was copied before this claim and must resolve afterwards: it refers to a
	// key reserved for the GUID, which starts to lead to the entity once the entity claims it.
	NHandleTable::GetInstance()->TryClaimHandleReservation(friendEntity, 0x99);
	EXPECT_EQ(pal.Get(), friendEntity);
	delete friendEntity;
}

TEST_F(NDataComponentTest, AccessorsAndWriteCallbacks)
{
	Data->dWriteCallbacks.Functions.push(RecordWrite);
	const NHashedString hp("hp");

	EXPECT_FALSE(Data->SetValue(hp, Int(5))) << "SetValue never creates a name";
	EXPECT_FALSE(Data->HasValue(hp));
	EXPECT_TRUE(gWrites.empty());
	EXPECT_FALSE(Data->IncValue(hp, Int(1))) << "absent names are not changed";
	EXPECT_TRUE(gWrites.empty());

	Data->CreateMappedValue(hp);
	EXPECT_TRUE(gWrites.empty()) << "creating fires nothing";
	EXPECT_TRUE(Data->SetValue(hp, Int(5)));
	EXPECT_EQ(gWrites.size(), 1u);
	Data->CreateMappedValue(hp);
	EXPECT_EQ(ValueOf(Data, "hp").Data.Int, 5) << "creating again leaves the value";

	// Each case starts from Int 5. Division truncates, so 5 / 2 = 2, and division by 0 gives 0
	// rather than a trap. A fresh Float argument has 0 in its int slot, so adding it leaves 5.
	struct Case
	{
		const char* What;
		char Op;
		GenericData Arg;
		GenDataType Type;
		int32_t Result;
	};
	const Case cases[] = {
	    {"Inc by Int 2", '+', Int(2), GenDataType_Int, 7},
	    {"Dec by Int 10", '-', Int(10), GenDataType_Int, -5},
	    {"Mul by Int 3", '*', Int(3), GenDataType_Int, 15},
	    {"Div by Int 2", '/', Int(2), GenDataType_Int, 2},
	    {"Div by Int 0", '/', Int(0), GenDataType_Int, 0},
	    {"Min with 2 gives the smaller", '<', Int(2), GenDataType_Int, 2},
	    {"Max with 2 gives the larger", '>', Int(2), GenDataType_Int, 5},
	    {"Inc by a fresh Float 2.0 reads its int slot", '+', Float(2.0f), GenDataType_Int, 5},
	};
	for (const Case& c : cases)
	{
		ASSERT_TRUE(Data->SetValue(hp, Int(5)));
		// The reset to 5 fires a callback of its own, so the record is emptied before the change
		// under test.
		gWrites.clear();
		EXPECT_TRUE(Change(Data, c.Op, hp, c.Arg)) << c.What;
		const GenericData got = ValueOf(Data, "hp");
		EXPECT_EQ(got.Type, c.Type) << c.What;
		EXPECT_EQ(got.Data.Int, c.Result) << c.What;
		EXPECT_EQ(gWrites.size(), 1u) << c.What;
	}

	const GenericData text = gendata::String("abc");
	ASSERT_TRUE(Data->SetValue(hp, text));
	gWrites.clear();
	// Arithmetic on a String still counts as a write: it returns true and fires the callback once,
	// but the text is lost.
	EXPECT_TRUE(Data->IncValue(hp, Int(1)));
	EXPECT_EQ(ValueOf(Data, "hp").Type, GenDataType_None) << "a String becomes None";
	ASSERT_EQ(gWrites.size(), 1u);
	EXPECT_EQ(gWrites[0].Type, GenDataType_None);
}

// Starting from 3, the first callback makes 6, the null entry is passed over and the last makes
// 12, which is what gets stored.
TEST_F(NDataComponentTest, WriteCallbacksMayChangeTheValue)
{
	Data->dWriteCallbacks.Functions.push(DoubleInts);
	Data->dWriteCallbacks.Functions.push(nullptr);
	Data->dWriteCallbacks.Functions.push(DoubleInts);
	Data->CreateMappedValue(NHashedString("hp"));
	ASSERT_TRUE(Data->SetValue(NHashedString("hp"), Int(3)));
	EXPECT_EQ(ValueOf(Data, "hp").Data.Int, 12) << "each callback sees the last one's change; null skipped";

	// A callback that empties the table leaves the next one a fresh None value, not a freed one.
	static NDataComponent* clearing = nullptr;
	// Reached through a static because a lambda that captures nothing is needed to serve as a
	// plain function.
	clearing = Data;
	Data->dWriteCallbacks.Functions.clear();
	Data->dWriteCallbacks.Functions.push([](NEntity*, NHashedString, GenericData&) { clearing->DataMap.clear(); });
	Data->dWriteCallbacks.Functions.push(RecordWrite);
	gWrites.clear();
	ASSERT_TRUE(Data->SetValue(NHashedString("hp"), Int(1)));
	// The second callback must still run, even though the first removed the entry being written.
	ASSERT_EQ(gWrites.size(), 1u);
	EXPECT_EQ(gWrites[0].Type, GenDataType_None);
}

// The hook stays registered throughout; what changes is its handle and its answer. It is asked
// while HookHandle refers to a living entity, and the table answers when there is no such entity
// or the hook returns false.
TEST_F(NDataComponentTest, HooksAnswerOnlyWhileTheirHandleLives)
{
	static bool answer = true;
	Data->dGetHook.Functions.push(
	    [](NHandle, NHashedString, GenericData& out)
	    {
		    out.Type = GenDataType_Int;
		    out.Data.Int = 99;
		    return answer;
	    });
	GenericData out;
	EXPECT_FALSE(Data->GetValue(NHashedString("hooked"), out)) << "no hook handle: the table answers";

	NEntity* hookOwner = new NEntity(EEnforcement_None);
	Data->HookHandle = hookOwner->GetHandle();
	EXPECT_TRUE(Data->GetValue(NHashedString("hooked"), out));
	EXPECT_EQ(out.Data.Int, 99);
	answer = false;
	// The table has no such name either, so the whole read fails.
	EXPECT_FALSE(Data->GetValue(NHashedString("hooked"), out)) << "a false answer falls through";
	answer = true;
	// HookHandle is left as it was; deleting its entity is enough to silence the hook.
	delete hookOwner;
	// Earlier calls left Int 99 in the output, which would hide whether this read wrote anything.
	out = GenericData();
	EXPECT_FALSE(Data->GetValue(NHashedString("hooked"), out)) << "a dead hook handle is ignored";
	EXPECT_EQ(out.Type, GenDataType_None);
}

TEST_F(NDataComponentTest, DebugOut)
{
	EXPECT_TRUE(Data->DebugOut(NHashedString("hp")).IsEmpty()) << "absent name";
	Data->CreateMappedValue(NHashedString("hp"));
	ASSERT_TRUE(Data->SetValue(NHashedString("hp"), Int(3)));
	EXPECT_EQ(std::string(Data->DebugOut(NHashedString("hp")).getString()), "DEBUG: hp 3") << "no GUID component";

	Entity.AddComponent<NGUIDComponent>()->SetGUID(16);
	// The GUID is printed as eight hexadecimal digits, so 16 shows as 0x00000010.
	EXPECT_EQ(std::string(Data->DebugOut(NHashedString("hp")).getString()), "DEBUG: 0x00000010 hp 3");

	const GenericData text = gendata::String("hi");
	ASSERT_TRUE(Data->SetValue(NHashedString("hp"), text));
	EXPECT_EQ(std::string(Data->DebugOut(NHashedString("hp")).getString()), "DEBUG: 0x00000010 hp \"hi\"");
	GenericData vec;
	vec.Type = GenDataType_Vec2;
	vec.Data.Vec2 = NVec2(1.0f, 2.0f);
	ASSERT_TRUE(Data->SetValue(NHashedString("hp"), vec));
	EXPECT_EQ(std::string(Data->DebugOut(NHashedString("hp")).getString()),
	          "DEBUG: 0x00000010 hp ( 1.000000, 2.000000 )");
	ASSERT_TRUE(Data->SetValue(NHashedString("hp"), GenericData()));
	// A None value prints as nothing, but the blank after the name remains.
	EXPECT_EQ(std::string(Data->DebugOut(NHashedString("hp")).getString()), "DEBUG: 0x00000010 hp ");
}
