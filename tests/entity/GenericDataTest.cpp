/*
 * Checks the tagged value that entity logic computes with: a Type tag beside a slot for each kind
 * of value. The values mostly come from the gendata builders, which set the tag and one slot and
 * leave the others as a fresh GenericData holds them, so a test can tell a converted answer from a
 * slot read raw. Getters go by the tag, operators pick a slot by the left operand's tag and read
 * it on both sides, and CastTo carries a value from one kind to another. Each table row carries a
 * label that is printed when it fails.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "GenericDataValues.h"

using namespace gendata;

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

bool IsIdentity(const NMat4& m)
{
	// The diagonal of a 4x4 matrix stored flat sits at 0, 5, 10 and 15, the multiples of 5,
	// whether it is laid out by rows or by columns. The comparison is exact, with no tolerance.
	for (int i = 0; i < 16; ++i)
	{
		if (m.m[i] != (i % 5 == 0 ? 1.0f : 0.0f))
			return false;
	}
	return true;
}
} // namespace

TEST(GenericData, NumericGettersConvertAndRound)
{
	struct Case
	{
		const char* What;
		GenericData Value;
		int32_t Int;
		float Float;
		bool Bool;
	};
	// Halves go up rather than away from zero: 2.5 gives 3 but -2.5 gives -2. The float just below
	// 0.5 must still give 0; adding 0.5f to it in single precision would round to 1 first, so a
	// plain floor of that sum gives the wrong integer. 3e9 lies beyond INT32_MAX (2147483647) and
	// sticks to the limit, while NaN has no nearest integer and gives 0.
	const Case cases[] = {
	    {"Float 2.5 rounds half up", Float(2.5f), 3, 2.5f, true},
	    {"Float -2.5 rounds half up", Float(-2.5f), -2, -2.5f, true},
	    {"Float -2.6", Float(-2.6f), -3, -2.6f, true},
	    {"Float 0.49", Float(0.49f), 0, 0.49f, true},
	    {"largest float below 0.5", Float(std::nextafter(0.5f, 0.0f)), 0, std::nextafter(0.5f, 0.0f), true},
	    {"Float -0.0 is false", Float(-0.0f), 0, -0.0f, false},
	    {"Float NaN: int 0, bool true", Float(kNaN), 0, kNaN, true},
	    {"Float 3e9 saturates", Float(3e9f), INT32_MAX, 3e9f, true},
	    {"Float -3e9 saturates", Float(-3e9f), INT32_MIN, -3e9f, true},
	    {"Float +inf saturates", Float(kInf), INT32_MAX, kInf, true},
	    {"Float -2^31 fits", Float(-2147483648.0f), INT32_MIN, -2147483648.0f, true},
	    {"Int -7", Int(-7), -7, -7.0f, true},
	    {"Int 0", Int(0), 0, 0.0f, false},
	    {"Bool true", Bool(true), 1, 1.0f, true},
	    {"String 12 converts to nothing", String("12"), 0, 0.0f, false},
	    {"None", GenericData(), 0, 0.0f, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.Value.GetInt(), c.Int) << c.What;
		// NaN is unequal even to itself, so EXPECT_EQ would fail on a correct answer.
		if (std::isnan(c.Float))
			EXPECT_TRUE(std::isnan(c.Value.GetFloat())) << c.What;
		else
			EXPECT_EQ(c.Value.GetFloat(), c.Float) << c.What;
		EXPECT_EQ(c.Value.GetBool(), c.Bool) << c.What;
	}
}

TEST(GenericData, FreshValueHoldsZerosButGettersAnswerDefaults)
{
	// Reading Data directly shows the zeroed slots, while a getter that finds the tag None answers
	// its own default. The two differ for the quaternion, the matrix and the hashed string.
	GenericData d;
	EXPECT_EQ(d.Type, GenDataType_None);
	EXPECT_EQ(d.Data.HashedString.getID(), 0) << "the zeroed record holds hashed id 0";
	EXPECT_EQ(d.Data.Quat.w, 0.0f) << "the slot is zero, not identity";
	EXPECT_EQ(d.Data.Mat4.m[0], 0.0f);
	EXPECT_EQ(d.Data.Handle.Key, 0u);

	EXPECT_TRUE(IsIdentity(d.GetMat4())) << "the getter's default is the identity";
	const NQuat q = d.GetQuat();
	EXPECT_EQ(q.w, 1.0f);
	EXPECT_EQ(q.x, 0.0f);
	EXPECT_EQ(d.GetVec3(), NVec3());
	EXPECT_TRUE(d.GetString().IsEmpty());
	EXPECT_EQ(d.GetHashedString(), gNullStr) << "the getter's default is gNullStr, not id 0";
	EXPECT_EQ(d.GetHandle().Key, 0u);
	EXPECT_EQ(d.GetVoidPtr(), nullptr);
	EXPECT_EQ(d.GetCallback(), nullptr);
}

TEST(GenericData, GettersOfOtherTypesIgnoreTheSlot)
{
	// Slots other than the tagged one are filled by hand, so a getter that looked at its slot
	// without checking the tag would give itself away.
	GenericData d = Int(4);
	d.Data.Vec2 = NVec2(1.0f, 2.0f);
	d.Data.String = "left over";
	EXPECT_EQ(d.GetVec2(), NVec2()) << "the tag is Int: the stale vec2 slot is not read";
	EXPECT_TRUE(d.GetString().IsEmpty());
	// Changing the tag alone makes the vector written earlier readable: the slots are separate
	// storage, and setting Type resets none of them.
	d.Type = GenDataType_Vec2;
	EXPECT_EQ(d.GetVec2(), NVec2(1.0f, 2.0f));
	EXPECT_EQ(d.GetInt(), 0) << "no conversion from a vector";
}

TEST(GenericData, CastTo)
{
	// The result bears the target's tag even when nothing could be converted, and its slot then
	// holds what the getter of that type answers by default: 0, empty text or an identity.
	GenericData f = Bool(true).CastTo(GenDataType_Float);
	EXPECT_EQ(f.Type, GenDataType_Float);
	EXPECT_EQ(f.Data.Float, 1.0f);

	GenericData fromText = String("12").CastTo(GenDataType_Int);
	EXPECT_EQ(fromText.Type, GenDataType_Int);
	EXPECT_EQ(fromText.Data.Int, 0) << "text is never read as a number";

	GenericData toText = Int(5).CastTo(GenDataType_String);
	EXPECT_EQ(toText.Type, GenDataType_String);
	EXPECT_TRUE(toText.Data.String.IsEmpty()) << "a number is never written as text";

	GenericData q = Int(5).CastTo(GenDataType_Quat);
	EXPECT_EQ(q.Type, GenDataType_Quat);
	EXPECT_EQ(q.Data.Quat.w, 1.0f) << "identity rotation";
	EXPECT_EQ(q.Data.Quat.z, 0.0f);

	GenericData m = Float(2.0f).CastTo(GenDataType_Mat4);
	EXPECT_TRUE(IsIdentity(m.Data.Mat4));

	GenericData s = String("kept").CastTo(GenDataType_String);
	EXPECT_TRUE(s.Data.String == "kept");

	EXPECT_EQ(Int(5).CastTo(GenDataType_None).Type, GenDataType_None);
	// A tag number of 14 gives a None value, whose integer slot reads 0 and not the 5 of the
	// source.
	const GenericData beyond = Int(5).CastTo(static_cast<GenDataType>(14));
	EXPECT_EQ(beyond.Type, GenDataType_None);
	EXPECT_EQ(beyond.Data.Int, 0) << "a None result is fresh";
}

TEST(GenericData, ComparisonsReadTheRightSlotOfTheLeftType)
{
	// The left tag Int selects the integer slot on both sides, so 3 is compared with the 0 that
	// Float(3.0f) leaves there. Casting the right side first puts 3 into that slot.
	const GenericData three = Int(3);
	const GenericData threeF = Float(3.0f);
	EXPECT_FALSE(three == threeF) << "the float's integer slot is 0";
	EXPECT_TRUE(three == threeF.CastTo(GenDataType_Int));

	struct Case
	{
		const char* What;
		GenericData Left;
		GenericData Right;
		bool Eq, Ne, Lt, Le, Gt, Ge;
	};
	// With a NaN on either side only != holds, as IEEE comparison has it. Strings and None answer
	// false to all six operators, != included, so for those types !(a == b) and a != b are not
	// interchangeable.
	const Case cases[] = {
	    {"Int 2 vs 3", Int(2), Int(3), false, true, true, true, false, false},
	    {"Int -1 vs 1 signed", Int(-1), Int(1), false, true, true, true, false, false},
	    {"Float 1 vs 1", Float(1.0f), Float(1.0f), true, false, false, true, false, true},
	    {"Float NaN vs 1", Float(kNaN), Float(1.0f), false, true, false, false, false, false},
	    {"Float 1 vs NaN", Float(1.0f), Float(kNaN), false, true, false, false, false, false},
	    {"Bool false vs true", Bool(false), Bool(true), false, true, true, true, false, false},
	    {"equal Strings", String("a"), String("a"), false, false, false, false, false, false},
	    {"None vs None", GenericData(), GenericData(), false, false, false, false, false, false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.Left == c.Right, c.Eq) << c.What << " ==";
		EXPECT_EQ(c.Left != c.Right, c.Ne) << c.What << " !=";
		EXPECT_EQ(c.Left < c.Right, c.Lt) << c.What << " <";
		EXPECT_EQ(c.Left <= c.Right, c.Le) << c.What << " <=";
		EXPECT_EQ(c.Left > c.Right, c.Gt) << c.What << " >";
		EXPECT_EQ(c.Left >= c.Right, c.Ge) << c.What << " >=";
	}
}

TEST(GenericData, HashedStringsCompareByIdAndHandlesByObject)
{
	GenericData a;
	a.Type = GenDataType_HashedString;
	a.Data.HashedString = NHashedString("OnHit", false);
	GenericData b = a;
	b.Data.HashedString = NHashedString("ONHIT", false);
	EXPECT_TRUE(a == b) << "one id for both spellings";

	NEntity* entity = new NEntity(EEnforcement_None);
	const GenericData h1 = Handle(entity->GetHandle());
	// Built anew from the key alone, so equality rests on the object the key resolves to.
	const GenericData h2 = Handle(NHandle(entity->GetHandle().Key));
	EXPECT_TRUE(h1 == h2);
	EXPECT_TRUE(Handle(NHandle()) < h1) << "a dead handle orders before a live object";
	// After the delete both handles still carry the old key, but it resolves to no object, so they
	// equal each other and the empty handle too.
	delete entity;
	EXPECT_TRUE(h1 == h2) << "both resolve to nothing";
	EXPECT_FALSE(h1 != Handle(NHandle()));
}

TEST(GenericData, Arithmetic)
{
	EXPECT_EQ((Int(7) / Int(2)).Data.Int, 3);
	EXPECT_EQ((Int(-7) / Int(2)).Data.Int, -3) << "truncates towards zero";
	// The product on the next line is 2^32, whose low 32 bits are all zero.
	EXPECT_EQ((Int(INT32_MAX) + Int(1)).Data.Int, INT32_MIN) << "sums wrap";
	EXPECT_EQ((Int(0x10000) * Int(0x10000)).Data.Int, 0) << "products wrap";
	EXPECT_EQ((Int(5) - Int(8)).Data.Int, -3);

	const GenericData byZero = Int(7) / Int(0);
	EXPECT_EQ(byZero.Type, GenDataType_Int);
	EXPECT_EQ(byZero.Data.Int, 0) << "an integer division by zero gives 0";
	// The true quotient, 2147483648, is one more than an int32_t holds, and C++ leaves the raw
	// division undefined, so this case needs catching apart from a zero divisor.
	const GenericData overflow = Int(INT32_MIN) / Int(-1);
	EXPECT_EQ(overflow.Type, GenDataType_Int);
	EXPECT_EQ(overflow.Data.Int, 0) << "INT_MIN / -1 gives 0";

	const GenericData inf = Float(1.0f) / Float(0.0f);
	EXPECT_EQ(inf.Type, GenDataType_Float);
	EXPECT_TRUE(std::isinf(inf.Data.Float));
	EXPECT_EQ((Float(0.1f) + Float(0.2f)).Data.Float, 0.1f + 0.2f) << "single precision";
	// Int(2) leaves 0 in its float slot, so the result is 1.5 * 0 and not 3. Mixed operands need a
	// CastTo first.
	EXPECT_EQ((Float(1.5f) * Int(2)).Data.Float, 0.0f) << "reads the Int's float slot";

	GenericData v;
	v.Type = GenDataType_Vec3;
	v.Data.Vec3 = NVec3(1.0f, 2.0f, 3.0f);
	EXPECT_EQ((v + v).Type, GenDataType_None);
	EXPECT_EQ((String("a") * String("b")).Type, GenDataType_None);
}

TEST(GenericData, Clamps)
{
	const GenericData minInt = Int(10).ClampMin(Int(4));
	EXPECT_EQ(minInt.Type, GenDataType_Int);
	EXPECT_EQ(minInt.Data.Int, 4) << "ClampMin gives the smaller";
	EXPECT_EQ(Int(10).ClampMax(Int(4)).Data.Int, 10) << "ClampMax gives the larger";
	EXPECT_EQ(Float(1.0f).ClampMin(Float(3.0f)).Data.Float, 1.0f);
	EXPECT_EQ(Float(1.0f).ClampMax(Float(3.0f)).Data.Float, 3.0f);

	// The argument is the answer whenever either side is NaN, as when the value is kept only if a
	// comparison with the argument holds: comparisons with NaN are false.
	EXPECT_TRUE(std::isnan(Float(1.0f).ClampMax(Float(kNaN)).Data.Float)) << "a NaN argument wins";
	EXPECT_TRUE(std::isnan(Float(1.0f).ClampMin(Float(kNaN)).Data.Float));
	EXPECT_EQ(Float(kNaN).ClampMin(Float(2.0f)).Data.Float, 2.0f) << "a NaN value gives the argument";
	EXPECT_EQ(Bool(true).ClampMin(Bool(false)).Type, GenDataType_None);
}

TEST(GenericData, CopiesOwnTheirText)
{
	GenericData a = String("first");
	// Fills a slot the String tag does not cover, to show that assignment copies more than the
	// tagged slot.
	a.Data.Int = 9;
	GenericData b;
	b = a;
	a.Data.String = "changed";
	EXPECT_TRUE(b.Data.String == "first");
	EXPECT_EQ(b.Data.Int, 9) << "every slot is copied, whatever the tag";
	EXPECT_EQ(b.Type, GenDataType_String);
}
