/*
 * Checks what a sprite component answers to shader parameter queries, which sprite it builds from
 * a definition block, and how the subpalette atlas is filled and looked up. A query goes through a
 * recording mapping that asks for one name and keeps the value it was given, so no shader is
 * needed. World, texture and camera data come from a globally installed links object, and the
 * atlas is a static map shared by all sprite components, so both have to be reset between tests.
 * The tests that load a sheet write a small indexed bitmap to a source folder first and need a GL
 * context. The last test covers the callback list of the general parameter component.
 */
#include <gtest/gtest.h>

#include <string>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "presentation/NPlainEntity.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSPIComponent.h"
#include "presentation/NSpriteComponent.h"
#include "presentation/NSubPalMgr.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NCamera.h"
#include "render/NImage.h"
#include "render/NRenderGroup.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NSprite.h"
#include "render/NTexMgr.h"
#include "support/Bytes.h"

using posttest::NRecordingMapping;

namespace
{

const NHashedString Group("SpriteTestGroup");

bool InGroup(NRenderableInterface* renderable, const NHashedString& name)
{
	NRenderGroup* group = NRenderer::GetInstance()->GetRenderGroup(name);
	// A missing group gives false, the same answer as a group without the renderable.
	if (group == nullptr)
		return false;
	for (uint32_t i = 0; i < group->Renderables.Count; ++i)
		if (group->Renderables.Data[i] == renderable)
			return true;
	return false;
}

NMat4 Identity()
{
	return CreateScaleMatrix(1.0f);
}

// An 8-bit palette-indexed BMP sheet, 4 x 1, pixels index 0, 16, 32, 5; palette entry i is grey i.
std::string IndexedSheet()
{
	std::string bytes = drawtest::BmpHeader(4, 1, 8, 0, 40, 256);
	// Pixel data follows the palette: fix the offset field.
	const uint32_t offset = 54 + 256 * 4;
	// Writes the offset at byte 10, lowest byte first as the BMP format wants it: 1078 is 0x436,
	// so the bytes are 0x36, 0x04, 0, 0.
	for (int i = 0; i < 4; ++i)
		bytes[10 + i] = (char)((offset >> (8 * i)) & 0xFF);
	// Equal colour bytes make the channel order of the palette irrelevant. The braces build a
	// string that keeps zero bytes, which a C string would end at.
	for (int i = 0; i < 256; ++i)
		bytes += std::string{(char)i, (char)i, (char)i, 0};
	// A BMP row is padded to a multiple of four bytes; four one-byte pixels fill it exactly.
	// Indices 0, 16 and 32 are the marker entries and 5 is an ordinary one.
	bytes += std::string{0, 16, 32, 5};
	return bytes;
}

NDefFileNode Block(std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode block;
	block.Name = NHashedString("Sprite");
	for (const auto& [key, value] : keys)
		block.SetKeyValue(NHashedString(key), value);
	return block;
}

// Asks the component for one named parameter and returns the vector it wrote. The expectation
// inside also fails the test when the component does not answer the name itself.
NVec4 Param(NSpriteComponent& sprite, const char* name)
{
	NRecordingMapping mapping(name);
	EXPECT_TRUE(sprite.SetParam(&mapping, gNullStr, nullptr)) << name;
	return mapping.Vector;
}

NMat4 MatrixParam(NSpriteComponent& sprite, const char* name)
{
	NRecordingMapping mapping(name);
	EXPECT_TRUE(sprite.SetParam(&mapping, gNullStr, nullptr)) << name;
	return mapping.Matrix;
}

void ExpectVec(const NVec4& v, float r, float g, float b, float a)
{
	EXPECT_FLOAT_EQ(v.x, r);
	EXPECT_FLOAT_EQ(v.y, g);
	EXPECT_FLOAT_EQ(v.z, b);
	EXPECT_FLOAT_EQ(v.w, a);
}

// Links that answer for every entity with fixed matrices, as an entity with animation, spatial,
// facing and camera components would.
class FixedLinks : public NPresentationLinks
{
public:
	// Installation is global: the component finds these links as long as the object lives. The
	// destructor installs null again, so the scope of a FixedLinks variable decides which queries
	// see it.
	FixedLinks() { Install(this); }
	~FixedLinks() override { Install(nullptr); }
	bool FacingOppositeSource(NEntity*) override { return true; }
	bool GetAnimWorldMatrix(NEntity*, NMat4& m) override
	{
		m = CreateScaleMatrix(NVec3(2, 3, 1));
		return true;
	}
	bool GetAnimTextureMatrix(NEntity*, NMat4& m) override
	{
		m = CreateScaleMatrix(NVec3(0.25f, 0.5f, 1));
		return true;
	}
	bool GetWorldMatrixQuantized(NEntity*, const NVec3& reference, NMat4& m) override
	{
		// Kept so that a test can see which point the component passes as the reference for
		// quantizing.
		Reference = reference;
		m = CreateTranslationMatrix(NVec3(10, 20, 0));
		return true;
	}
	NCamera* GetCamera(NEntity*) override { return &Camera; }
	bool GetModifiedViewProj(NEntity*, NMat4& m) override
	{
		m = CreateScaleMatrix(NVec3(0.5f, 0.5f, 0.5f));
		return true;
	}
	NCamera Camera;
	NVec3 Reference;
};

class SpriteComponentTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// The map is static and the manager a singleton, so both outlive the entities of a test
		// and would carry subpalettes into the next one.
		NSpriteComponent::SubPalMap.clear();
		NSubPalMgr::DestroyInstance();
	}
};

} // namespace

TEST_F(SpriteComponentTest, DefaultAndNoPaletteColours)
{
	NEntity entity(EEnforcement_None);
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	ExpectVec(Param(*sprite, "SubPalColorR"), 1, 1, 1, 1);
	ExpectVec(Param(*sprite, "SubPalColorG"), 0.667f, 0.667f, 0.667f, 1);
	ExpectVec(Param(*sprite, "SubPalColorB"), 0.333f, 0.333f, 0.333f, 1);
	sprite->ApplyDefinitionData(Block({{"NoPalette", "true"}}), NUtilVector<NString>(), false);
	// With "NoPalette" the three colours become pure red, green and blue, the same values that
	// PrepareTextureForSubpalette writes as markers into entries 0, 16 and 32.
	ExpectVec(Param(*sprite, "SubPalColorR"), 1, 0, 0, 1);
	ExpectVec(Param(*sprite, "SubPalColorG"), 0, 1, 0, 1);
	ExpectVec(Param(*sprite, "SubPalColorB"), 0, 0, 1, 1);
	// Unknown names go to the (absent) deferred informant.
	NRecordingMapping other("DiffuseMap");
	EXPECT_FALSE(sprite->SetParam(&other, gNullStr, nullptr));
}

TEST_F(SpriteComponentTest, MatricesWithoutAndWithTheOtherComponents)
{
	NEntity entity(EEnforcement_None);
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	// No links are installed yet, so both matrices fall back to identity and the mirror value to
	// zero.
	EXPECT_TRUE(posttest::SameMatrix(MatrixParam(*sprite, "wvpMat"), Identity()));
	EXPECT_TRUE(posttest::SameMatrix(MatrixParam(*sprite, "uvMat"), Identity()));
	NRecordingMapping mirror("bMirror");
	sprite->SetParam(&mirror, gNullStr, nullptr);
	EXPECT_EQ(mirror.Float, 0.0f);

	FixedLinks links;
	links.Camera.setPos(NVec3(7, 8, 9));
	// The factors are animation scale, world translation and view-projection, in that order.
	// Element 0 is 2 x 0.5 = 1 and the x translation is 10 x 0.5 = 5. Scaling by the animation
	// after the translation would give 10 x 2 x 0.5 = 10 instead.
	const NMat4 expected = CreateScaleMatrix(NVec3(2, 3, 1)) * CreateTranslationMatrix(NVec3(10, 20, 0)) *
	                       CreateScaleMatrix(NVec3(0.5f, 0.5f, 0.5f));
	const NMat4 wvp = MatrixParam(*sprite, "wvpMat");
	EXPECT_TRUE(posttest::SameMatrix(wvp, expected));
	// Animation first, view-projection last: the translation is scaled by the view-projection.
	EXPECT_FLOAT_EQ(wvp.m[12], 5.0f);
	EXPECT_FLOAT_EQ(wvp.m[0], 1.0f);
	// The reference is the camera's position, 7, 8, 9, and not the entity's.
	EXPECT_FLOAT_EQ(links.Reference.x, 7.0f);
	EXPECT_FLOAT_EQ(links.Reference.z, 9.0f);
	EXPECT_TRUE(posttest::SameMatrix(MatrixParam(*sprite, "uvMat"), CreateScaleMatrix(NVec3(0.25f, 0.5f, 1))));
	sprite->SetParam(&mirror, gNullStr, nullptr);
	EXPECT_EQ(mirror.Float, 1.0f);
}

TEST_F(SpriteComponentTest, PrepareSetsMarkersAndOnlyEntriesThatExist)
{
	drawtest::SourceFolder folder;
	folder.Put("indexed_sheet.bmp", IndexedSheet());
	NImage sheet;
	ASSERT_TRUE(sheet.loadBMP("indexed_sheet.bmp"));
	ASSERT_EQ(sheet.getPaletteEntries(), 256);
	NSpriteComponent::PrepareTextureForSubpalette(sheet);
	// Reads through the palette: the pixels keep their indices, but entries 0, 16 and 32 now hold
	// the red, green and blue markers. Entry 5 keeps its grey.
	EXPECT_EQ(sheet.getPixel(0, 0), NColor8(255, 0, 0, 255));
	EXPECT_EQ(sheet.getPixel(1, 0), NColor8(0, 255, 0, 255));
	EXPECT_EQ(sheet.getPixel(2, 0), NColor8(0, 0, 255, 255));
	EXPECT_EQ(sheet.getPixel(3, 0), NColor8(5, 5, 5, 255));

	// Short palettes and images without one: only existing entries change, nothing is written past.
	struct Case
	{
		int Bits;
		int Entries;
	};
	// The bit depth sets the palette length, 2 to the power of the bits. With 16 entries the last
	// index is 15, so just the marker at 0 fits; 32 entries also take the one at 16, and 64 take
	// all three.
	for (const Case c : {Case{4, 16}, Case{5, 32}, Case{6, 64}})
	{
		NImage image;
		image.init(2, 2, 1, c.Bits);
		ASSERT_EQ(image.getPaletteEntries(), c.Entries);
		NSpriteComponent::PrepareTextureForSubpalette(image);
		// An entry has four bytes in the order blue, green, red, alpha, so byte 2 is the red of
		// entry 0. Below, 16 * 4 + 1 = 65 is the green of entry 16 and 32 * 4 = 128 the blue of
		// entry 32.
		EXPECT_EQ(image.Palette[2], 255) << c.Entries;
		if (c.Entries > 16)
		{
			EXPECT_EQ(image.Palette[16 * 4 + 1], 255) << c.Entries;
		}
		if (c.Entries > 32)
		{
			EXPECT_EQ(image.Palette[32 * 4 + 0], 255) << c.Entries;
		}
	}
	// An image without a palette must pass through untouched, with no palette made for it.
	NImage rgb;
	rgb.init(2, 2, 4, -1);
	NSpriteComponent::PrepareTextureForSubpalette(rgb);
	EXPECT_EQ(rgb.Palette, nullptr);
}

TEST_F(SpriteComponentTest, SpriteIsMadeUnderTheNullNameAndLoadsOnlyWithRenderables)
{
	REQUIRE_DRAW_GL();
	drawtest::SourceFolder folder;
	folder.Put("indexed_sheet.bmp", IndexedSheet());
	// The "Group" key in the blocks below names this group, which is created before any block is
	// applied.
	NRenderer::GetInstance()->CreateRenderGroup(Group);

	// Without a renderable component: grouped, no texture; the component takes it away with itself.
	{
		NEntity entity(EEnforcement_None);
		NSpriteComponent* component = entity.AddComponent<NSpriteComponent>();
		component->ApplyDefinitionData(
		    Block({{"Name", "__SpriteCompSheet"}, {"Sheet", "indexed_sheet.bmp"}, {"Group", "SpriteTestGroup"}}),
		    NUtilVector<NString>(), false);
		ASSERT_NE(component->MySprite, nullptr);
		EXPECT_EQ(component->MySprite->Texture, nullptr);
		// Parameter queries the sprite does not settle itself go on to the component, which is how
		// SetParam gets called for a drawn sprite.
		EXPECT_EQ(component->MySprite->GetDeferredSPI(), component);
		EXPECT_TRUE(InGroup(component->MySprite, Group));
	}
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(Group)->Renderables.Count, 0u);

	// A sheet without a name makes nothing; "Subpalette" is still read.
	{
		NEntity entity(EEnforcement_None);
		NSpriteComponent* component = entity.AddComponent<NSpriteComponent>();
		component->ApplyDefinitionData(Block({{"Sheet", "indexed_sheet.bmp"}, {"Subpalette", "Fire"}}),
		                               NUtilVector<NString>(), false);
		EXPECT_EQ(component->MySprite, nullptr);
		EXPECT_EQ(component->MySubpaletteName, NHashedString("Fire"));
	}

	NEntity entity(EEnforcement_None);
	// Present before the block is applied, so the new sprite can be registered with it. This is
	// also the condition for the sheet to be loaded, as the first case without it shows.
	NRenderableComponent* renderables = entity.AddComponent<NRenderableComponent>();
	NSpriteComponent* component = entity.AddComponent<NSpriteComponent>();
	component->ApplyDefinitionData(
	    Block({{"Name", "__SpriteCompSheet"}, {"Sheet", "indexed_sheet.bmp"}, {"Group", "SpriteTestGroup"}}),
	    NUtilVector<NString>(), false);
	NSprite* first = component->MySprite;
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(renderables->GetRenderableByName(gNullStr), first);
	ASSERT_NE(first->Texture, nullptr);
	// The sheet is 4 pixels wide; the component passes on the size of its sprite's texture.
	EXPECT_EQ(first->GetTextureDimensions().x, 4.0f);
	EXPECT_EQ(component->GetTextureDimensions().x, 4.0f);

	// A second block replaces the sprite: the old one leaves its groups and the renderable component.
	component->ApplyDefinitionData(
	    Block({{"Name", "__SpriteCompSheet"}, {"Sheet", "indexed_sheet.bmp"}, {"Group", "SpriteTestGroup"}}),
	    NUtilVector<NString>(), false);
	ASSERT_NE(component->MySprite, nullptr);
	EXPECT_EQ(renderables->GetRenderableByName(gNullStr), component->MySprite);
	// One and not two: the earlier sprite has left the group, and InGroup confirms that the
	// remaining entry is the new one.
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(Group)->Renderables.Count, 1u);
	EXPECT_TRUE(InGroup(component->MySprite, Group));
}

// A plain entity with a sprite component of its own, as one built from definitions that name the class
// (the save screen's character preview): the sprite the component registered belongs to the renderable
// component and goes with the entity, its sheet unloaded with it; a renderable handed to the entity
// stays with the code that made it, out of every group and asking the entity for nothing.
TEST_F(SpriteComponentTest, APlainEntityTakesItsSpriteAlongAndHandsBackWhatItWasHanded)
{
	REQUIRE_DRAW_GL();
	drawtest::SourceFolder folder;
	folder.Put("indexed_sheet.bmp", IndexedSheet());
	NRenderer::GetInstance()->CreateRenderGroup(Group);
	const NHashedString sheet("__PlainEntitySheet");
	// Made outside the entity's block because it has to outlive the entity and be inspected
	// afterwards.
	NRenderableInst* handed = new NRenderableInst(EEnforcement_None);
	{
		NPlainEntity entity(EEnforcement_None);
		NSpriteComponent* component = entity.AddComponent<NSpriteComponent>();
		component->ApplyDefinitionData(
		    Block({{"Name", "__PlainEntitySheet"}, {"Sheet", "indexed_sheet.bmp"}, {"Group", "SpriteTestGroup"}}),
		    NUtilVector<NString>(), false);
		ASSERT_NE(component->MySprite, nullptr);
		ASSERT_NE(NTexMgr::GetInstance()->get(sheet), nullptr) << "the sprite loaded its sheet";
		// Handed over through the entity and not registered by a component, which is what decides
		// that the entity returns it instead of deleting it.
		entity.AddRenderable(handed, nullptr, Group);
		EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(Group)->Renderables.Count, 2u);
	}
	EXPECT_EQ(NTexMgr::GetInstance()->get(sheet), nullptr)
	    << "the entity's sprite was deleted with it, which unloads its sheet";
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(Group)->Renderables.Count, 0u)
	    << "neither the sprite nor the handed renderable is left in the group";
	// Reading the object here is valid only because the entity did not delete it. A link left
	// behind would point to a destroyed entity.
	EXPECT_EQ(handed->GetDeferredSPI(), nullptr) << "the handed renderable no longer asks the entity";
	delete handed;
}

TEST_F(SpriteComponentTest, AtlasLookupAndOverride)
{
	NImage atlas;
	// A subpalette is three neighbouring pixels starting at X, for the R, G and B keys, packed as
	// 0xRRGGBB. "A" starts at pixel 0, so its R key is 0x010203. "B" starts at pixel 1 and ends on
	// pixel 3, which gives 0x0A0B0C. "Edge" starts at pixel 2, so its third pixel would be number
	// 4, outside the image.
	atlas.init(4, 1, 4, -1);
	atlas.setPixel(0, 0, NColor8(1, 2, 3, 255));
	atlas.setPixel(1, 0, NColor8(4, 5, 6, 255));
	atlas.setPixel(2, 0, NColor8(7, 8, 9, 255));
	atlas.setPixel(3, 0, NColor8(10, 11, 12, 255));
	NDefFileNode defs;
	// A reference into defs, so the children added through the lambda end up in the node that is
	// uploaded.
	NDefFileNode& pals = defs.GetChildForOutput(NHashedString("Subpalettes"));
	auto add = [&](const char* name, const char* x, const char* y)
	{
		NDefFileNode sub;
		sub.Name = NHashedString("Subpalette");
		sub.SetKeyValue(NHashedString("Name"), name);
		sub.SetKeyValue(NHashedString("X"), x);
		// A null y leaves the key out altogether, which differs from "0": an entry without the key
		// is not taken into the atlas.
		if (y != nullptr)
			sub.SetKeyValue(NHashedString("Y"), y);
		pals.AddChild(sub);
	};
	add("A", "0", "0");
	add("B", "1", "0");
	add("NoY", "0", nullptr);
	add("Edge", "2", "0");
	NSpriteComponent::UploadSubPalAtlas(defs, atlas);
	ASSERT_TRUE(NSpriteComponent::SubPalMap.exists(NHashedString("A")));
	EXPECT_FALSE(NSpriteComponent::SubPalMap.exists(NHashedString("NoY")));
	EXPECT_EQ(NSpriteComponent::SubPalMap[NHashedString("B")].ColorB, 0x0A0B0Cu);
	// Past the image: transparent black, key 0.
	EXPECT_EQ(NSpriteComponent::SubPalMap[NHashedString("Edge")].ColorB, 0u);

	NEntity entity(EEnforcement_None);
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	sprite->MySubpaletteName = NHashedString("A");
	sprite->TrySubpaletteLookup();
	EXPECT_EQ(sprite->MySubpalette.ColorR, 0x010203u);
	// The override is looked up instead of the component's own name, which stays "A" underneath
	// and takes effect again once the override is emptied.
	sprite->MySubpaletteOverrideName = NHashedString("B");
	sprite->TrySubpaletteLookup();
	EXPECT_EQ(sprite->MySubpalette.ColorR, 0x040506u);
	// The empty name counts as no override; an unknown name keeps the keys.
	sprite->MySubpaletteOverrideName = NHashedString("");
	sprite->TrySubpaletteLookup();
	EXPECT_EQ(sprite->MySubpalette.ColorR, 0x010203u);
	// The keys of "A" from the lookup before must survive, as there is nothing in the atlas to
	// replace them with.
	sprite->MySubpaletteName = NHashedString("Unknown");
	sprite->TrySubpaletteLookup();
	EXPECT_EQ(sprite->MySubpalette.ColorR, 0x010203u);

	// Without a "Subpalettes" block the atlas is emptied.
	NSpriteComponent::UploadSubPalAtlas(NDefFileNode(), atlas);
	EXPECT_EQ(NSpriteComponent::SubPalMap.Count, 0u);
}

TEST_F(SpriteComponentTest, UnsetNamesSaveAsNullAndLoadBack)
{
	NEntity entity(EEnforcement_None);
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	NDefFileNode saved;
	saved.Name = NHashedString("Sprite");
	NUtilVector<NString> strings;
	sprite->CollateSerialData(saved, strings);
	const NDefFileNode& ez = saved.GetChildByName(NHashedString("EZNode"));
	// An unset name is written out as the text "NULL" instead of being skipped, so loading can put
	// a name back to unset.
	EXPECT_STREQ(ez.GetKeyValue(NHashedString("MySubpaletteName")).getString(), "NULL");
	EXPECT_STREQ(ez.GetKeyValue(NHashedString("MySubpaletteOverrideName")).getString(), "NULL");

	NEntity other(EEnforcement_None);
	NSpriteComponent* loaded = other.AddComponent<NSpriteComponent>();
	// A name set beforehand shows that the saved "NULL" really overwrites it and is not taken as a
	// missing key.
	loaded->MySubpaletteName = NHashedString("Before");
	loaded->ApplyDefinitionData(saved, strings, true);
	EXPECT_EQ(loaded->MySubpaletteName, gNullStr);
	EXPECT_EQ(loaded->MySubpaletteOverrideName, gNullStr);

	// "MySubpaletteName" of "EZNode" wins over "Subpalette".
	NDefFileNode both = Block({{"Subpalette", "Plain"}});
	// Adds the value under "EZNode" of the same block, so the block now carries two different
	// names for one field.
	NSerialComponent::DoEZSave(both, NHashedString("MySubpaletteName"), NHashedString("Saved"));
	loaded->ApplyDefinitionData(both, strings, true);
	EXPECT_EQ(loaded->MySubpaletteName, NHashedString("Saved"));
}

namespace
{
// Callbacks are plain function pointers and cannot capture test state, so the number of calls is
// kept here. A test sets it to zero before the query it measures.
int gCalls = 0;
bool AnswerTrue(NEntity*, NShaderParamMapping*, NHashedString, NShaderParamInformant*, bool)
{
	++gCalls;
	return true;
}
bool AnswerFalse(NEntity*, NShaderParamMapping*, NHashedString, NShaderParamInformant*, bool)
{
	++gCalls;
	return false;
}
// Lets AppendOnce reach the list it is being called from; it must be set before the query starts.
NSPIComponent* gGrowing = nullptr;
bool AppendOnce(NEntity*, NShaderParamMapping*, NHashedString, NShaderParamInformant*, bool)
{
	++gCalls;
	// The count check makes the append happen once: with the callback alone in the list it adds
	// AnswerTrue, and any later query finds two entries and adds nothing.
	if (gGrowing->Callbacks.Count == 1)
		gGrowing->Callbacks.push(&AnswerTrue);
	return false;
}
} // namespace

TEST(SPIComponent, CallbacksAnswerInOrderAndTheLastCallWins)
{
	NEntity entity(EEnforcement_None);
	NSPIComponent* spi = entity.AddComponent<NSPIComponent>();
	NRecordingMapping mapping("Anything");
	// Empty list: a bare informant.
	EXPECT_FALSE(spi->SetParam(&mapping, gNullStr, nullptr));
	// Only null entries: the default result.
	spi->Callbacks.push(nullptr);
	// With no callback to call, the result is DefaultResult, tried with both values to show that
	// it is really read.
	spi->DefaultResult = true;
	EXPECT_TRUE(spi->SetParam(&mapping, gNullStr, nullptr));
	spi->DefaultResult = false;
	EXPECT_FALSE(spi->SetParam(&mapping, gNullStr, nullptr));
	spi->Callbacks.push(&AnswerTrue);
	// The list is now null, AnswerTrue, AnswerFalse. The null is skipped, both functions run, and
	// the false of the last one replaces the earlier true, so a true answer does not end the walk.
	spi->Callbacks.push(&AnswerFalse);
	gCalls = 0;
	EXPECT_FALSE(spi->SetParam(&mapping, gNullStr, nullptr));
	EXPECT_EQ(gCalls, 2);

	// An entry appended during a call is called in the same query.
	NSPIComponent* growing = entity.AddComponent<NSPIComponent>();
	// AppendOnce tests for a count of exactly one, so it has to be alone in the list.
	growing->Callbacks.free();
	growing->Callbacks.push(&AppendOnce);
	gGrowing = growing;
	gCalls = 0;
	// AppendOnce returns false and the entry it added returns true. The true result and the two
	// calls show that the walk reads the list's length again after each callback instead of fixing
	// it at the start.
	EXPECT_TRUE(growing->SetParam(&mapping, gNullStr, nullptr));
	EXPECT_EQ(gCalls, 2);
}
