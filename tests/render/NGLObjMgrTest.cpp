/*
 * Checks object release, texture locking and the lookup tables behind vertex streams and technique
 * passes. The manager tests push heap objects that bump a shared counter on destruction, so a
 * deletion shows as a number next to the list's Count, Capacity and Data. The two table tests walk
 * rows of input and expected result. The last test feeds state-file text to a pass, which must be
 * parsed before its attribute, render state and texture state maps are built from it.
 */
#include <gtest/gtest.h>

#include "data/NINIFile.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NVertStr.h"

namespace
{

// A wrapper that counts its deletions.
class NCountedObject : public NGLObject
{
public:
	// The counter is borrowed, not owned. It must outlive the object, because the destructor
	// writes through this pointer.
	explicit NCountedObject(int* deletions) : Deletions(deletions) {}
	~NCountedObject() override { ++*Deletions; }
	int* Deletions;
};

TEST(NGLObjMgr, ReleasingTheOnlyObjectFreesTheList)
{
	NGLObjMgr manager;
	int deletions = 0;
	NCountedObject* object = new NCountedObject(&deletions);
	manager.Objects.push(object);
	// A capacity of 1 beforehand proves that the 0 checked after the release comes from freeing
	// the storage, not from a list that never allocated.
	ASSERT_EQ(manager.Objects.Capacity, 1u);

	manager.ReleaseObject(object);
	EXPECT_EQ(deletions, 1);
	EXPECT_EQ(manager.Objects.Count, 0u);
	EXPECT_EQ(manager.Objects.Capacity, 0u);
	EXPECT_EQ(manager.Objects.Data, nullptr);
}

TEST(NGLObjMgr, ReleaseKeepsOrderAndDeletesUnlistedObjects)
{
	NGLObjMgr manager;
	int deletions = 0;
	NCountedObject* a = new NCountedObject(&deletions);
	NCountedObject* b = new NCountedObject(&deletions);
	NCountedObject* c = new NCountedObject(&deletions);
	manager.Objects.push(a);
	manager.Objects.push(b);
	manager.Objects.push(c);

	// Takes out the middle entry: c moves down from index 2 to index 1, and a stays where it was.
	manager.ReleaseObject(b);
	ASSERT_EQ(manager.Objects.Count, 2u);
	EXPECT_EQ(manager.Objects.Data[0], a);
	EXPECT_EQ(manager.Objects.Data[1], c);

	// Not listed: deleted all the same, the list untouched.
	manager.ReleaseObject(new NCountedObject(&deletions));
	EXPECT_EQ(deletions, 2);
	EXPECT_EQ(manager.Objects.Count, 2u);

	// Null is accepted and counts as no deletion. The final total of 4 is b, the unlisted object,
	// a and c.
	manager.ReleaseObject(nullptr);
	EXPECT_EQ(manager.Objects.Count, 2u);
	manager.ReleaseObject(a);
	manager.ReleaseObject(c);
	EXPECT_EQ(deletions, 4);
}

TEST(NGLObjectTexture, LockAllocatesAndUnlockFrees)
{
	NGLObjectTexture texture;
	// The size is set before Lock is called, since the lock buffer is allocated there.
	texture.ByteSize = 16;
	texture.Unlock(); // unlocked: nothing happens
	EXPECT_EQ(texture.LockBuffer, nullptr);
	uint8_t* buffer = texture.Lock();
	ASSERT_NE(buffer, nullptr);
	EXPECT_EQ(texture.LockBuffer, buffer);
	texture.Unlock();
	EXPECT_EQ(texture.LockBuffer, nullptr);
}

TEST(StreamUsage, ElementTable)
{
	struct Row
	{
		int Usage;
		int Count;
		unsigned Type;
		int Size;
		bool Normalized;
	};
	// Usages 4 and 13 have the same count, type and size and differ only in normalization. Usages
	// 15 and 16 have no element layout: count -1 and size 0, but still a type.
	const Row rows[] = {
	    {0, 3, 0x1406, 4, false},  {1, 3, 0x1406, 4, false},   {2, 3, 0x1406, 4, false},   {3, 3, 0x1406, 4, false},
	    {4, 4, 0x1401, 1, true},   {5, 2, 0x1406, 4, false},   {12, 2, 0x1406, 4, false},  {13, 4, 0x1401, 1, false},
	    {14, 4, 0x1406, 4, false}, {15, -1, 0x1406, 0, false}, {16, -1, 0x1406, 0, false},
	};
	for (const Row& row : rows)
	{
		const StreamUsage usage = static_cast<StreamUsage>(row.Usage);
		EXPECT_EQ(GetStreamElementCount(usage), row.Count) << "usage " << row.Usage;
		EXPECT_EQ(GetStreamElementType(usage), row.Type) << "usage " << row.Usage;
		EXPECT_EQ(GetStreamElementSize(usage), row.Size) << "usage " << row.Usage;
		EXPECT_EQ(GetStreamElementNormalization(usage), row.Normalized) << "usage " << row.Usage;
	}
}

TEST(NGLObjectTechniquePass, AttributeSemantics)
{
	struct Row
	{
		const char* Semantic;
		int Usage;
	};
	// Case is ignored and a missing digit means 0. TEXCOORD n gives 5 + n, so TEXCOORD8 gives 13,
	// the same usage as BLENDINDICES. TEXCOORD12 gives 7, which is 5 + 2, its last digit. Names
	// without a usage give 16.
	const Row rows[] = {
	    {"POSITION", 0},      {"position0", 0},    {"normal0", 1},    {"NORMAL", 1},     {"TANGENT", 2},
	    {"BINORMAL", 3},      {"COLOR", 4},        {"COLOR1", 4},     {"TEXCOORD", 5},   {"TEXCOORD0", 5},
	    {"TEXCOORD1", 6},     {"TEXCOORD7", 12},   {"TEXCOORD12", 7}, {"TEXCOORD8", 13}, {"TEXCOORD9", 14},
	    {"BLENDINDICES", 13}, {"BLENDWEIGHT", 14}, {"PSIZE", 16},     {"", 16},
	};
	for (const Row& row : rows)
		EXPECT_EQ(GetStreamUsageFromSemantic(row.Semantic), row.Usage) << row.Semantic;
}

TEST(NGLObjectTechniquePass, BuildsTheThreeMapsFromTheStateFile)
{
	const char* text = "[Attributes]\n"
	                   "posA = POSITION\n"
	                   "posB = POSITION\n"
	                   "uv = TEXCOORD1\n"
	                   "[RenderStates]\n"
	                   "ZEnable = TRUE\n"
	                   "[Uniforms]\n"
	                   "Color = vector,1,material\n"
	                   "[Sampler]\n"
	                   "AddressU = Clamp\n"
	                   "[OnlyTexture]\n"
	                   "Texture = Tex\n"
	                   "[attributes]\n"
	                   "x = NORMAL\n";
	NGLObjectTechniquePass pass;
	pass.ParseStateFile(text, static_cast<int>(strlen(text)));
	pass.BuildAttributeMap();
	pass.BuildRenderStateMap();
	pass.BuildTextureStateMap();

	// Two POSITION attributes: the one with the larger hashed id is met last and stays.
	const NHashedString posA("posA", true);
	// Which attribute wins depends on the hash values, not on the order in the text, so the
	// expected name is worked out from the ids.
	const NHashedString posB("posB", true);
	const NHashedString expected = posA.getID() > posB.getID() ? posA : posB;
	EXPECT_EQ(pass.Attributes[SU_POSITION], expected);
	EXPECT_EQ(pass.Attributes[SU_TEXCOORD1], NHashedString("uv", true));
	// Section names are exact: "[attributes]" is a sampler section, not the attribute map.
	EXPECT_FALSE(pass.Attributes.exists(SU_NORMAL));
	EXPECT_TRUE(pass.TextureStates.exists(NHashedString("attributes", true)));

	// The text says TRUE and the expected value is spelled True, so this equality also relies on
	// hashed strings ignoring case.
	EXPECT_EQ(pass.RenderStates[NHashedString("ZEnable", true)], NHashedString("True", false));
	EXPECT_FALSE(pass.TextureStates.exists(NHashedString("Uniforms", true)));
	EXPECT_FALSE(pass.TextureStates.exists(NHashedString("RenderStates", true)));
	EXPECT_EQ(pass.TextureStates[NHashedString("Sampler", true)][NHashedString("AddressU", true)],
	          NHashedString("Clamp", true));
	// A section whose only key is Texture still gets its own entry, with that key kept.
	EXPECT_TRUE(pass.TextureStates[NHashedString("OnlyTexture", true)].exists(NHashedString("Texture", true)));
	EXPECT_TRUE(NGLObjectTechniquePass::DEBUG_RSM[NHashedString("ZEnable", true)].contains(NHashedString("true")));
}

} // namespace
