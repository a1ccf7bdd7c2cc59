/*
 * Pins down the conventions of the vector, matrix, quaternion, target-leading and transform code
 * with small inputs whose results can be worked out by hand. The matrix tests fix element
 * positions and multiplication order, and the quaternion tests then use the matrix builders as
 * their reference. Exact comparisons mark results that must not pick up rounding, while tolerances
 * cover the trigonometric ones. Degenerate input such as zero vectors, singular matrices and null
 * text has expected answers too, so changing one of those answers is a change of behaviour for
 * callers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/NLeading.h"
#include "core/NMat4.h"
#include "core/NMathUtil.h"
#include "core/NMersenne.h"
#include "core/NQuat.h"
#include "core/NVector.h"

namespace
{
constexpr float kPi = 3.14159265f;

void ExpectVec3Near(const NVec3& a, const NVec3& b, float tolerance, const char* what)
{
	EXPECT_NEAR(a.x, b.x, tolerance) << what;
	EXPECT_NEAR(a.y, b.y, tolerance) << what;
	EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

NMat4 FromElements(std::initializer_list<float> values)
{
	// Values fill the matrix row by row and elements not listed stay 0. The list must hold at most
	// 16 values.
	float m[16] = {};
	int i = 0;
	for (float v : values)
		m[i++] = v;
	return NMat4(m);
}

bool AllFinite(const NMat4& m)
{
	// Infinities and NaN both count as not finite, so either one from a division by zero is
	// caught.
	for (float e : m.m)
	{
		if (!std::isfinite(e))
			return false;
	}
	return true;
}
} // namespace

TEST(NVector, ConversionsAndPointOrder)
{
	EXPECT_EQ(NVec4(NVec3(1, 2, 3)), NVec4(1, 2, 3, 0)) << "w is 0, not 1";
	EXPECT_EQ(NVec4(NVec3(1, 2, 3), 1), NVec4(1, 2, 3, 1));
	EXPECT_EQ(NVec4(NVec2(1, 2)), NVec4(1, 2, 0, 0));
	EXPECT_EQ(NVec3(NVec2(1, 2)), NVec3(1, 2, 0));
	EXPECT_EQ(NVec2(NVec4(1, 2, 3, 4)), NVec2(1, 2));
	EXPECT_EQ(NVec3(NVec4(1, 2, 3, 4)), NVec3(1, 2, 3));
	EXPECT_EQ(NVec3(), NVec3(0, 0, 0));

	// Points order by y first and by x only when y is equal: (5, 1) comes before (0, 2) because 1
	// < 2, although 5 > 0.
	EXPECT_TRUE(NPoint(5, 1) < NPoint(0, 2));
	EXPECT_TRUE(NPoint(0, 2) < NPoint(1, 2));
	EXPECT_FALSE(NPoint(1, 2) < NPoint(1, 2));
}

TEST(NVector, NormalizeIsSafeForZero)
{
	EXPECT_EQ(Normalize(NVec3(0, 0, 0)), NVec3(0, 0, 0));
	ExpectVec3Near(Normalize(NVec3(3, 4, 0)), NVec3(0.6f, 0.8f, 0), 1e-7f, "3-4-5");
	EXPECT_EQ(Normalize(NVec2(0, 0)), NVec2(0, 0));
	EXPECT_NEAR(Normalize(NVec2(0, -2)).y, -1.0f, 1e-7f);
	// Tiny but non-zero vectors still normalise (the reciprocal is below the largest float).
	EXPECT_NEAR(Normalize(NVec3(1e-30f, 0, 0)).x, 1.0f, 1e-6f);
	// By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. The dot product below is 4
	// + 10 + 18 = 32.
	EXPECT_EQ(NVec3(1, 2, 3).cross(NVec3(4, 5, 6)), NVec3(-3, 6, -3));
	EXPECT_EQ(NVec3(1, 2, 3).dot(NVec3(4, 5, 6)), 32.0f);
}

TEST(NVector, AtovReadsUpToFourNumbers)
{
	// A word that is not a number still uses up a place as 0, so "-1 x 2" puts the 2 in z. Places
	// without a word stay 0 and a fifth number is ignored.
	struct Case
	{
		const char* Text;
		NVec4 Expected;
	} cases[] = {
	    {"1.5 2  3", NVec4(1.5f, 2, 3, 0)}, {"7", NVec4(7, 0, 0, 0)},       {"", NVec4()},
	    {"1 2 3 4 5", NVec4(1, 2, 3, 4)},   {"-1 x 2", NVec4(-1, 0, 2, 0)}, {"4 ", NVec4(4, 0, 0, 0)},
	};
	for (const Case& c : cases)
		EXPECT_EQ(atov(c.Text), c.Expected) << "'" << c.Text << "'";
	EXPECT_EQ(atov(nullptr), NVec4());
}

TEST(NVector, FurthestAndOrthogonalAxes)
{
	// The answer is the axis on which the vector has its smallest part, with ties going to Z, then
	// Y, then X: (0, 0, 1) ties X and Y and gives Y, while (0.1, 5, 3) is smallest on X.
	struct Case
	{
		NVec3 In;
		NVec3 Expected;
	} cases[] = {
	    {NVec3(1, 0, 0), NVec3(0, 0, 1)}, {NVec3(0, 0, 1), NVec3(0, 1, 0)}, {NVec3(0, 1, 0), NVec3(0, 0, 1)},
	    {NVec3(0, 0, 0), NVec3(0, 0, 1)}, {NVec3(1, 1, 1), NVec3(0, 0, 1)}, {NVec3(0.1f, 5, 3), NVec3(1, 0, 0)},
	};
	for (const Case& c : cases)
		EXPECT_EQ(GetFurthestAxis(c.In), c.Expected) << c.In.x << " " << c.In.y << " " << c.In.z;

	const NVec3 v(2, -1, 0.5f);
	const NVec3 o = GetOrthogonalAxis(v);
	EXPECT_NEAR(o.dot(v), 0.0f, 1e-6f);
	// A zero vector would also pass the dot product check above, so the length is checked as well.
	EXPECT_GT(o.length(), 0.1f);
	EXPECT_EQ(GetOrthogonalAxis(NVec3(1, 0, 0)), NVec3(0, -1, 0)) << "X cross Z";
}

TEST(NVector, RandomDirectionsAreUnitAndReproducible)
{
	// Two generators with one seed stay in step only while both make the same draws in the same
	// order, so the loop calls the two functions on b in the order used for a.
	NMersenne a(11);
	NMersenne b(11);
	for (int i = 0; i < 200; ++i)
	{
		const NVec3 d = RandomNormalOnUnitSphere(&a);
		EXPECT_NEAR(d.length(), 1.0f, 1e-5f);
		const NVec3 p = RandomVectorInUnitSphere(&a);
		EXPECT_LE(p.length(), 1.0f + 1e-5f);
		EXPECT_EQ(RandomNormalOnUnitSphere(&b), d);
		EXPECT_EQ(RandomVectorInUnitSphere(&b), p);
	}
	NMersenne counted(5);
	RandomVectorInUnitSphere(&counted);
	uint32_t seed;
	int32_t regenerations;
	int32_t index;
	// On a newly seeded generator the index equals the number of outputs drawn. Using more or
	// fewer draws per vector would shift whatever a seeded stream produces afterwards.
	counted.GetInitializers(seed, regenerations, index);
	EXPECT_EQ(index, 3) << "three draws: angle, height, radius";

	EXPECT_NEAR(RandomNormalOnUnitSphere(nullptr).length(), 1.0f, 1e-5f);
	EXPECT_STREQ(Vorn_Math_Info::GetConfigString(), "Vorn Math:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n");
}

TEST(NMat4, ElementLayoutOfTheBuilders)
{
	// The builder stores the offset in the last row, where GetTranslation reads it. Products with
	// a vector add column 3 instead, so this matrix must be transposed before m * v moves a point.
	const NMat4 t = CreateTranslationMatrix(NVec3(1, 2, 3));
	EXPECT_EQ(t.m[12], 1.0f);
	EXPECT_EQ(t.m[13], 2.0f);
	EXPECT_EQ(t.m[14], 3.0f);
	EXPECT_EQ(t * NVec3(0, 0, 0), NVec3(0, 0, 0)) << "products read the translation from m3, m7, m11";
	EXPECT_EQ(t.GetTranslation(), NVec3(1, 2, 3));

	const NMat4 rows(NVec4(1, 2, 3, 4), NVec4(5, 6, 7, 8), NVec4(9, 10, 11, 12), NVec4(13, 14, 15, 16));
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(rows.m[i], static_cast<float>(i + 1)) << "rows are stored in order";
	// A two-part vector is multiplied as (x, y, 1, 1) and a three-part one as (x, y, z, 1), so the
	// first row gives 1 + 2 + 3 + 4 = 10 here and 1 + 4 = 5 on the next line.
	EXPECT_EQ(rows * NVec2(1, 1), NVec2(1 + 2 + 3 + 4, 5 + 6 + 7 + 8)) << "m2 and m3 both added";
	EXPECT_EQ(rows * NVec3(1, 0, 0), NVec3(1 + 4, 5 + 8, 9 + 12));
	EXPECT_EQ(rows * NVec4(0, 0, 0, 1), NVec4(4, 8, 12, 16));
	// Both orders take the dot product of the rows with the vector. A true row-vector product
	// would give the last row, (13, 14, 15, 16).
	EXPECT_EQ(NVec4(0, 0, 0, 1) * rows, NVec4(4, 8, 12, 16)) << "v * m is m * v";
	EXPECT_EQ(rows.getTranspose().m[1], 5.0f);

	// A positive angle turns X towards Y for m * v, which puts the minus sign at m1. The X and Y
	// builders follow the same handedness with their minus signs at m6 and m8.
	const NMat4 rz = CreateRotationMatrixZ(kPi / 2);
	ExpectVec3Near(rz * NVec3(1, 0, 0), NVec3(0, 1, 0), 1e-6f, "Z quarter turn");
	EXPECT_EQ(rz.m[1], -std::sin(kPi / 2));
	const NMat4 rx = CreateRotationMatrixX(0.3f);
	EXPECT_EQ(rx.m[6], -std::sin(0.3f));
	EXPECT_EQ(rx.m[9], std::sin(0.3f));
	const NMat4 ry = CreateRotationMatrixY(0.3f);
	EXPECT_EQ(ry.m[2], std::sin(0.3f));
	EXPECT_EQ(ry.m[8], -std::sin(0.3f));

	// x from 0 to 640 maps to -1 to 1, while y from 0 to 480 maps to 1 to -1, so y runs downwards:
	// 480 * (-2 / 480) + 1 = -1. The offsets sit in m12 to m14.
	const NMat4 ortho = CreateOrthoMatrix(0, 640, 0, 480, 0, 1);
	EXPECT_FLOAT_EQ(ortho.m[0], 2.0f / 640);
	EXPECT_FLOAT_EQ(ortho.m[5], -2.0f / 480);
	EXPECT_FLOAT_EQ(ortho.m[10], -1.0f);
	EXPECT_FLOAT_EQ(ortho.m[12], -1.0f);
	EXPECT_FLOAT_EQ(ortho.m[13], 1.0f);
	EXPECT_FLOAT_EQ(ortho.m[14], 0.0f);

	// The X and Z axes passed in are stored negated, and each offset is minus the position along
	// the stored axis: -(1 * -1) = 1, -(2 * 1) = -2 and -(3 * -1) = 3.
	const NMat4 view = CreateViewMatrix(NVec3(1, 2, 3), NVec3(0, 0, 1), NVec3(1, 0, 0), NVec3(0, 1, 0));
	EXPECT_EQ(view.m[0], -1.0f);
	EXPECT_EQ(view.m[10], -1.0f);
	EXPECT_EQ(view.m[12], 1.0f);
	EXPECT_EQ(view.m[13], -2.0f);
	EXPECT_EQ(view.m[14], 3.0f);
	EXPECT_EQ(view.m[15], 1.0f);
}

TEST(NMat4, AxisRotationAgreesWithTheAxisBuilders)
{
	// Axis lengths 2 and 5 show that CreateRotationMatrix normalises its axis, since the result
	// must equal that of the builders, which take only an angle.
	struct Case
	{
		NVec3 Axis;
		NMat4 (*Builder)(float);
	} cases[] = {{NVec3(1, 0, 0), CreateRotationMatrixX},
	             {NVec3(0, 2, 0), CreateRotationMatrixY},
	             {NVec3(0, 0, 5), CreateRotationMatrixZ}};
	for (const Case& c : cases)
	{
		const NMat4 a = CreateRotationMatrix(c.Axis, 0.7f);
		const NMat4 b = c.Builder(0.7f);
		for (int i = 0; i < 16; ++i)
			EXPECT_NEAR(a.m[i], b.m[i], 1e-6f) << "element " << i;
	}
	const NMat4 zero = CreateRotationMatrix(NVec3(0, 0, 0), 1.0f);
	EXPECT_TRUE(AllFinite(zero)) << "a zero axis does not divide by zero";
}

TEST(NMat4, ProjectionKeepsTheNarrowerFieldOfView)
{
	const float fov = 1.0f;
	const float tanHalf = std::tan(0.5f);
	const NMat4 wide = CreateProjMatrix(fov, 2.0f, 1.0f, 100.0f, 16.0f / 9.0f);
	EXPECT_FLOAT_EQ(wide.m[5], 1.0f / tanHalf) << "wider than the target: vertical kept";
	EXPECT_FLOAT_EQ(wide.m[0], 1.0f / tanHalf / 2.0f);

	// 4/3 is narrower than the 16/9 target, so the horizontal scale is fixed at about 1.03 and the
	// vertical one follows from the aspect, falling from about 1.83 to 1.37: more is seen above
	// and below.
	const NMat4 narrow = CreateProjMatrix(fov, 4.0f / 3.0f, 1.0f, 100.0f, 16.0f / 9.0f);
	EXPECT_NEAR(narrow.m[0], 1.0f / (tanHalf * 16.0f / 9.0f), 1e-5f) << "horizontal of 16/9 kept";
	EXPECT_NEAR(narrow.m[5], narrow.m[0] * 4.0f / 3.0f, 1e-5f);
	EXPECT_EQ(narrow.m[11], -1.0f);
	EXPECT_EQ(narrow.m[15], 0.0f);
	// With the offset in m14 and w taken as -z through m11, depth runs from 0 at z = -1 to 1 at z
	// = -100. The two elements are equal only because the near distance is 1.
	EXPECT_FLOAT_EQ(narrow.m[10], 100.0f / (1.0f - 100.0f));
	EXPECT_FLOAT_EQ(narrow.m[14], 100.0f / (1.0f - 100.0f));

	// These helpers work in degrees, while CreateProjMatrix takes radians.
	EXPECT_NEAR(HorizontalFOV(60.0f, 1.0f), 60.0f, 1e-3f);
	EXPECT_NEAR(VerticalFOV(HorizontalFOV(50.0f, 16.0f / 9.0f), 16.0f / 9.0f), 50.0f, 1e-3f);
}

TEST(NMat4, ProductsInversesAndDeterminants)
{
	const NMat4 identity = CreateScaleMatrix(1.0f);
	const NMat4 inv = identity.getInverse();
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(inv.m[i], identity.m[i]) << i;

	// Expanding along the last row, (1, 0, 0, 1), gives -31 + 25 = -6, so an inverse exists and
	// the sign of the determinant is tested too.
	const NMat4 m = FromElements({2, 0, 1, 3, 1, 3, 0, 1, 0, 1, 4, 2, 1, 0, 0, 1});
	EXPECT_FLOAT_EQ(m.getDeterminant(), -6.0f);
	const NMat4 product = m * m.getInverse();
	for (int i = 0; i < 16; ++i)
		EXPECT_NEAR(product.m[i], identity.m[i], 1e-5f) << i;

	NMat4 a = m;
	// The order shows in m3: this * b scales it by b's m15 and leaves 3, whereas b * this would
	// scale the whole first row and give 6.
	a *= CreateScaleMatrix(2.0f);
	EXPECT_EQ(a.m[0], 4.0f) << "this * b";
	EXPECT_EQ(a.m[3], 3.0f) << "column 3 scaled by m15 = 1";
	EXPECT_EQ((m / 2.0f).m[3], 1.5f);
	EXPECT_EQ((m + m - m).m[0], 2.0f);

	// Kept as a documented result: a singular matrix has no finite inverse.
	const NMat4 zeroRow = FromElements({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 1, 0, 1, 0});
	EXPECT_FALSE(AllFinite(zeroRow.getInverse()));

	NVec3 x, y, z;
	CreateScaleMatrix(NVec3(2, 3, 4)).GetAxes(x, y, z);
	EXPECT_EQ(y, NVec3(0, 3, 0));
	EXPECT_EQ(CreateScaleMatrix(NVec3(2, 3, 4)).GetScale(), NVec3(2, 3, 4));
	const NMat4 reflect = CreateReflectionMatrix(NVec3(0, 1, 0));
	EXPECT_EQ(reflect * NVec3(1, 2, 3), NVec3(1, -2, 3));
	EXPECT_EQ(CreateProjectionMatrix(NVec3(0, 1, 0)) * NVec3(1, 2, 3), NVec3(1, 0, 3));
}

TEST(NQuat, RotationsMatricesAndInverses)
{
	// toVector matches the X axis after the rotation, which a quarter turn about Z carries to Y.
	NQuat q(NVec3(0, 0, 1), kPi / 2);
	ExpectVec3Near(q.toVector(), NVec3(0, 1, 0), 1e-6f, "quarter turn about Z");

	NQuat big(2.0f, NVec3(0, 0, 0));
	// toMatrix changes the quaternion it is called on, so it needs a non-const object and w has to
	// be read afterwards to see the effect.
	const NMat4 m = big.toMatrix(false);
	const NMat4 identity = CreateScaleMatrix(1.0f);
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(m.m[i], identity.m[i]) << i;
	EXPECT_EQ(big.w, 1.0f) << "toMatrix normalises in place";

	// For unit quaternions both divisions agree; for length 2 they give 2 / 2 = 1 and 2 / 4 = 0.5.
	const NQuat inv = NQuat(2.0f, NVec3(0, 0, 0)).getInverse();
	EXPECT_EQ(inv.w, 1.0f) << "divided by the length, not its square";

	const NQuat fromIdentity(identity);
	EXPECT_EQ(fromIdentity.w, 1.0f);
	EXPECT_EQ(fromIdentity.x, 0.0f);

	// Matrix round trips, including the branches for a trace near -1.
	const NVec3 axes[] = {NVec3(1, 2, 3), NVec3(1, 0, 0), NVec3(0, 1, 0), NVec3(0, 0, 1)};
	// The trace of a rotation is 1 + 2 cos(angle), so half a turn brings it to -1, where w is near
	// 0 and cannot serve as a divisor. The different axes make different diagonal elements the
	// largest.
	for (const NVec3& axis : axes)
	{
		for (float angle : {0.4f, kPi})
		{
			NQuat original(axis, angle);
			const NMat4 rot = CreateRotationMatrix(axis, angle);
			NQuat back(rot);
			// Matrices are compared rather than quaternions, because q and -q stand for the same
			// rotation and the conversion may return either.
			const NMat4 again = back.toMatrix(false);
			for (int i = 0; i < 16; ++i)
				EXPECT_NEAR(again.m[i], rot.m[i], 1e-5f) << "angle " << angle << " element " << i;
			const NMat4 fromQuat = original.toMatrix(false);
			for (int i = 0; i < 16; ++i)
				EXPECT_NEAR(fromQuat.m[i], rot.m[i], 1e-5f) << "same matrix as the axis builder, " << i;
			const NMat4 transposed = original.toMatrix(true);
			EXPECT_EQ(transposed.m[1], fromQuat.m[4]);
		}
	}

	// Turns about one axis add up to 0.8, and a quaternion stores half the angle, hence 0.4.
	const NQuat ab = NQuat(NVec3(0, 0, 1), 0.3f) * NQuat(NVec3(0, 0, 1), 0.5f);
	EXPECT_NEAR(ab.w, std::cos(0.4f), 1e-6f);
	EXPECT_NEAR(ab.z, std::sin(0.4f), 1e-6f);

	const NQuat zeroAxis(NVec3(0, 0, 0), 1.0f);
	EXPECT_EQ(zeroAxis.x, 0.0f);
	EXPECT_EQ(zeroAxis.w, std::cos(0.5f));
	NQuat zero;
	zero.normalize();
	EXPECT_EQ(zero.w, 0.0f);
	// The three-number constructor derives w as the square root of 1 minus the squared length: 1 -
	// 2 is negative and gives NaN, while 1 - 0.36 gives 0.8.
	EXPECT_TRUE(std::isnan(NQuat(1.0f, 1.0f, 0.0f).w)) << "vector longer than 1";
	EXPECT_FLOAT_EQ(NQuat(0.6f, 0.0f, 0.0f).w, 0.8f);
}

TEST(NQuat, SlerpEndsAndShorterArc)
{
	const NQuat a(NVec3(0, 1, 0), 0.5f);
	const NQuat same = Slerp(a, a, 0.3f);
	EXPECT_EQ(same.w, a.w);
	EXPECT_EQ(same.y, a.y);

	const NQuat neg = -a;
	// The negated quaternion is the same rotation but has a negative dot product with a. The
	// second argument keeps its sign, so the result sits at neg and not at a.
	const NQuat flipped = Slerp(a, neg, 0.5f);
	EXPECT_NEAR(flipped.w, neg.w, 1e-6f) << "a is flipped first";
	EXPECT_NEAR(flipped.y, neg.y, 1e-6f);

	const NQuat b(NVec3(0, 1, 0), 1.5f);
	// Halfway between the angles 0.5 and 1.5 is 1.0, stored as the half angle 0.5.
	const NQuat mid = Slerp(a, b, 0.5f);
	EXPECT_NEAR(mid.w, std::cos(0.5f), 1e-5f);
	EXPECT_NEAR(mid.y, std::sin(0.5f), 1e-5f);
	const NQuat end = Slerp(a, b, 1.0f);
	EXPECT_NEAR(end.w, b.w, 1e-6f);
}

TEST(NLeading, QuadraticAndLeading)
{
	// Starting at -1 shows that the roots are written even on failure, where both become 0. On
	// success the larger root comes first.
	float r1 = -1;
	float r2 = -1;
	EXPECT_TRUE(QuadraticFormula(1, -3, 2, r1, r2));
	EXPECT_EQ(r1, 2.0f);
	EXPECT_EQ(r2, 1.0f);
	r1 = r2 = -1;
	EXPECT_FALSE(QuadraticFormula(0, 1, 1, r1, r2));
	EXPECT_EQ(r1, 0.0f);
	EXPECT_EQ(r2, 0.0f);
	EXPECT_FALSE(QuadraticFormula(1, 0, 1, r1, r2)) << "negative discriminant";

	// A reachable target moving sideways: the shot meets it.
	const NVec2 from(0, 0);
	const NVec2 target(10, 0);
	const NVec2 targetVelocity(0, 3);
	// The (99, 99) does not affect the shot. From 100 + 9t² = 25t² the time is 2.5, the meeting
	// point is (10, 7.5), and dividing by the time gives (4, 3).
	const NVec2 shot = NLeading::Lead(from, NVec2(99, 99), target, targetVelocity, 5.0f);
	EXPECT_NEAR(shot.length(), 5.0f, 1e-4f);
	// Time to meet: |(10, 3t)| = 5t -> t = 2.5.
	EXPECT_NEAR(shot.x, 4.0f, 1e-4f);
	EXPECT_NEAR(shot.y, 3.0f, 1e-4f);

	const NVec2 away = NLeading::Lead(from, NVec2(), target, NVec2(20, 0), 5.0f);
	EXPECT_NEAR(away.x, 5.0f, 1e-5f) << "out of reach: straight at the present position";
	EXPECT_NEAR(away.y, 0.0f, 1e-5f);
	EXPECT_EQ(NLeading::Lead(target, NVec2(), target, NVec2(), 5.0f), NVec2(0, 0));

	// Thrown under gravity: the horizontal speed never exceeds velocity's.
	for (float distance : {1.0f, 10.0f, 100.0f, -100.0f})
	{
		// At launch speed 10 against gravity -10 the shot is back at its starting height after 2
		// s. Distance 10 would need a horizontal speed of 5 and is held to 4, while distance 1
		// needs only 0.5.
		const NVec2 launch =
		    NLeading::LeadWithGravity(NVec2(0, 0), NVec2(4, 0), NVec2(distance, 0), NVec2(), -10.0f, 10.0f);
		EXPECT_LE(std::fabs(launch.x), 4.0f) << distance;
		EXPECT_EQ(launch.y, 10.0f);
	}
	const NVec2 exact = NLeading::LeadWithGravity(NVec2(0, 0), NVec2(4, 0), NVec2(3, 0), NVec2(), -10.0f, 10.0f);
	EXPECT_NEAR(exact.x, 1.5f, 1e-5f) << "flight time 2, distance 3";
	// The shot peaks at 10² / (2 * 10) = 5, far below 100, so the horizontal velocity passed in is
	// kept with its sign.
	const NVec2 unreachable =
	    NLeading::LeadWithGravity(NVec2(0, 0), NVec2(-2, 0), NVec2(3, 100), NVec2(), -10.0f, 10.0f);
	EXPECT_EQ(unreachable, NVec2(-2, 10)) << "the target's height is never reached";
}

TEST(NMathUtil, DiscreteCosineTransforms)
{
	float values[5] = {1, -2, 3.5f, 0, 7};
	const float original[5] = {1, -2, 3.5f, 0, 7};
	// Both transforms work in place and are scaled so that one undoes the other without a further
	// factor; the first coefficient is the sum over the square root of the count, 9.5 / 2.236.
	DCT(values, 5);
	EXPECT_NEAR(values[0], (1 - 2 + 3.5f + 0 + 7) / std::sqrt(5.0f), 1e-4f) << "DC term";
	DCTi(values, 5);
	for (int i = 0; i < 5; ++i)
		EXPECT_NEAR(values[i], original[i], 1e-4f) << i;

	float row0[3] = {1, 2, 3};
	float row1[3] = {4, 5, 6};
	float* rows[2] = {row0, row1};
	DCT2(rows, 2, 3);
	EXPECT_NEAR(row0[0], 21.0f / std::sqrt(6.0f), 1e-4f);
	DCT2i(rows, 2, 3);
	EXPECT_NEAR(row0[2], 3.0f, 1e-4f);
	EXPECT_NEAR(row1[0], 4.0f, 1e-4f);
	// Null data and a zero length must simply return, so these calls pass by not crashing.
	DCT(nullptr, 3);
	DCT(values, 0);
}

TEST(NMathUtil, HexAndBitTexts)
{
	// Digits shift in from the right and the oldest fall off the top: nine digits keep the last
	// eight, and FFFFFFFF fills the sign bit to give -1.
	struct Case
	{
		const char* Text;
		int32_t Expected;
	} cases[] = {{"ff", 255}, {"", 0}, {"0x1F", 31}, {"FFFFFFFF", -1}, {"123456789", 0x23456789}, {"zz", 0}};
	for (const Case& c : cases)
		EXPECT_EQ(atox(c.Text), c.Expected) << c.Text;
	EXPECT_EQ(atox(nullptr), 0);

	char buffer[40];
	// Bits are written highest first and followed by a terminator, so a width of 32 needs 33
	// characters.
	OutputFloatBits(0x80000001u, buffer, 32);
	EXPECT_STREQ(buffer, "10000000000000000000000000000001");
	OutputFloatBits(5u, buffer, 4);
	EXPECT_STREQ(buffer, "0101");
	std::memset(buffer, 'x', sizeof(buffer));
	OutputFloatBits(5u, buffer, -1);
	EXPECT_EQ(buffer[0], 'x') << "negative width writes nothing";

	// -1.5 is -1 * 1.5 * 2^0: the stored exponent is 0 + 127, or 01111111, and the half is the top
	// mantissa bit, the leading 1 being implied.
	const NFloatAnalysis& a = AnalyzeFloat(-1.5f);
	EXPECT_STREQ(a.SignStr, "1");
	EXPECT_STREQ(a.ExpoStr, "01111111");
	EXPECT_STREQ(a.MantStr, "10000000000000000000000");
}
