/*
 * Builds DDS files byte by byte, loads them through a temporary source folder and checks the GL
 * format, level count, pixels and log lines that result. A layout record drives both the header
 * and the amount of pixel data, so a test can describe a valid file and then damage a chosen part
 * of it. The later tests turn to the texture manager: how it counts references by name, uploads an
 * image, and keeps parameter bindings pointing at the current texture. The manager and the GL
 * object list are shared by the whole process, so leak checks compare the live object count before
 * and after instead of expecting zero.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "RenderTestGL.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"
#include "data/NStreamMgr.h"
#include "core/NColor.h"
#include "render/NGLObjMgr.h"
#include "render/NImage.h"
#include "render/NGLObject.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{

// A temporary folder added as a stream source for the test's lifetime.
class NScopedSourceFolder
{
public:
	// Folder is a member, so it exists before this body runs and is destroyed after the destructor
	// body; the source is therefore removed while the directory is still there.
	NScopedSourceFolder() { NStreamMgr::GetInstance()->AddSourceFolder(Folder.Path().c_str()); }
	~NScopedSourceFolder() { NStreamMgr::GetInstance()->RemoveSourceFolder((Folder.Path() + "/").c_str()); }
	testsupport::TempDir Folder;
};

uint32_t FourCC(const char* code)
{
	// The first character lands in the lowest byte, so "DXT1" becomes 0x31545844. The code must
	// have at least four characters.
	return static_cast<uint32_t>(code[0]) | (static_cast<uint32_t>(code[1]) << 8) |
	       (static_cast<uint32_t>(code[2]) << 16) | (static_cast<uint32_t>(code[3]) << 24);
}

// Tests fill this by position, so reordering the fields would silently change the meaning of their
// rows.
struct NDDSLayout
{
	uint32_t Width = 8;
	uint32_t Height = 8;
	// Controls the header flag and whether DataBytes looks at MipCount. MipCount itself is written
	// to the header either way, so the two can be made to disagree.
	bool MipFlag = false;
	uint32_t MipCount = 0;
	const char* FourCC = nullptr; // null: RGB
	// Ignored when FourCC is set: the header then gets 0 and sizes come from blocks.
	uint32_t BitCount = 32;
	// Changes the header alone; the pixel data stays that of a single face.
	bool Cube = false;
};

// Bytes of every level as the DDS layout stores them.
uint32_t DataBytes(const NDDSLayout& layout)
{
	const bool compressed = layout.FourCC != nullptr;
	// Bytes per 4 x 4 block when compressed, 8 for DXT1 and 16 for other codes, otherwise bytes
	// per pixel.
	const uint32_t unit = compressed ? (std::string(layout.FourCC) == "DXT1" ? 8 : 16) : layout.BitCount / 8;
	// A set flag with a count of 0 still yields the data of one level.
	const uint32_t levels = layout.MipFlag ? (layout.MipCount > 0 ? layout.MipCount : 1) : 1;
	uint32_t total = 0;
	for (uint32_t i = 0; i < levels; ++i)
	{
		uint32_t w = layout.Width >> i;
		uint32_t h = layout.Height >> i;
		// Shifting can reach 0 on the shorter side, so sides stop at 1: a 4 x 2 image has levels 4
		// x 2, 2 x 1 and 1 x 1.
		w = w > 0 ? w : 1;
		h = h > 0 ? h : 1;
		// Levels smaller than a block still take a whole one. DXT1 at 16 x 16 with 5 levels gives
		// 128 + 32 + 8 + 8 + 8 = 184 bytes; 24-bit 4 x 2 with 3 levels gives 24 + 6 + 3 = 33.
		total += compressed ? (w / 4 > 0 ? w / 4 : 1) * (h / 4 > 0 ? h / 4 : 1) * unit : w * h * unit;
	}
	return total;
}

// A DDS file: header, then pixel bytes counting up (cut short by `missing` bytes).
std::string MakeDDS(const NDDSLayout& layout, uint32_t missing = 0)
{
	std::string out;
	testsupport::PutU32(out, FourCC("DDS "));
	testsupport::PutU32(out, 124);
	testsupport::PutU32(out, 0x1 | 0x2 | 0x4 | 0x1000 | (layout.MipFlag ? 0x20000 : 0));
	// Height comes before width in the header.
	testsupport::PutU32(out, layout.Height);
	testsupport::PutU32(out, layout.Width);
	testsupport::PutU32(out, 0);
	testsupport::PutU32(out, 0);
	testsupport::PutU32(out, layout.MipCount);
	for (int i = 0; i < 11; ++i)
		testsupport::PutU32(out, 0);
	testsupport::PutU32(out, 32);
	// The conditional binds more loosely than the bitwise or, so both RGB bits belong to the
	// second branch.
	testsupport::PutU32(out, layout.FourCC ? 0x4 : 0x40 | 0x1);
	testsupport::PutU32(out, layout.FourCC ? FourCC(layout.FourCC) : 0);
	testsupport::PutU32(out, layout.FourCC ? 0 : layout.BitCount);
	// These masks put blue in the lowest byte, which is why pixels are stored B, G, R, A. They are
	// written for every layout, compressed ones included.
	testsupport::PutU32(out, 0x00FF0000);
	testsupport::PutU32(out, 0x0000FF00);
	testsupport::PutU32(out, 0x000000FF);
	testsupport::PutU32(out, 0xFF000000);
	testsupport::PutU32(out, 0x1000);
	testsupport::PutU32(out, layout.Cube ? 0x200 | 0xFC00 : 0);
	testsupport::PutU32(out, 0);
	testsupport::PutU32(out, 0);
	testsupport::PutU32(out, 0);
	const uint32_t bytes = DataBytes(layout);
	// Adding missing to i, not subtracting it from bytes, avoids unsigned wrap-around: a value
	// larger than the data simply writes no pixels.
	for (uint32_t i = 0; i + missing < bytes; ++i)
		out.push_back(static_cast<char>(i * 7 + 3));
	return out;
}

class NTextureTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A skip raised in SetUp also keeps the test body from running, so the tests can use GL
		// without checking for it.
		if (rendertest::Renderer() == nullptr)
			GTEST_SKIP() << rendertest::GLFailure();
	}
	// Counts objects of the whole process, so it means something only as a difference between two
	// readings.
	static uint32_t LiveObjects() { return NGLObjMgr::GetInstance()->Objects.Count; }
};

TEST_F(NTextureTest, DDSFormatsAndLevels)
{
	struct Row
	{
		const char* Name;
		NDDSLayout Layout;
		unsigned GLFormat;
		int Levels;
		GLint MaxLevel; // -1: the GL default (not clamped)
	};
	// The rows separate flag from count. Without the flag, or with a count of 1, there is one
	// level and sampling is clamped to it; a flagged count of 0 is reported as 0 levels and leaves
	// the clamp off.
	const Row rows[] = {
	    {"dxt1_mips.dds", {16, 16, true, 5, "DXT1", 0, false}, 0x83F1, 5, -1},
	    {"dxt3.dds", {8, 8, false, 0, "DXT3", 0, false}, 0x83F2, 1, 0},
	    {"dxt5_one.dds", {8, 4, true, 1, "DXT5", 0, false}, 0x83F3, 1, 0},
	    {"argb_zero_count.dds", {4, 4, true, 0, nullptr, 32, false}, GL_RGBA, 0, -1},
	    {"rgb24.dds", {4, 2, true, 3, nullptr, 24, false}, GL_RGB, 3, -1},
	    {"argb32.dds", {2, 2, false, 0, nullptr, 32, false}, GL_RGBA, 1, 0},
	};
	NScopedSourceFolder source;
	for (const Row& row : rows)
	{
		source.Folder.Write(row.Name, MakeDDS(row.Layout));
		NTexture texture(row.Name, NHashedString(row.Name), nullptr);
		ASSERT_NE(texture.Texture, nullptr) << row.Name;
		const NGLObjectTexture* object = static_cast<const NGLObjectTexture*>(texture.Texture);
		EXPECT_EQ(object->GLFormat, row.GLFormat) << row.Name;
		EXPECT_EQ(texture.Levels, row.Levels) << row.Name;
		EXPECT_EQ(texture.Width, static_cast<int>(row.Layout.Width)) << row.Name;
		// The recorded size is width * height * 4 whatever the format or level count: the 16 x 16
		// DXT1 file counts as 1024 although it holds 184 bytes of pixels.
		EXPECT_EQ(object->ByteSize, row.Layout.Width * row.Layout.Height * 4) << row.Name;
		EXPECT_FALSE(texture.bCube);
		GLint maxLevel = 0;
		// The maximum level is read from whatever texture is bound, so this one is bound for the
		// query and unbound again afterwards.
		glBindTexture(GL_TEXTURE_2D, object->GLName);
		glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
		glBindTexture(GL_TEXTURE_2D, 0);
		// The GL default is well above 0, so any positive value shows that no clamp was set.
		if (row.MaxLevel == 0)
			EXPECT_EQ(maxLevel, 0) << row.Name;
		else
			EXPECT_GT(maxLevel, 0) << row.Name;
	}
}

TEST_F(NTextureTest, UncompressedDDSPixelsKeepTheirChannels)
{
	NScopedSourceFolder source;
	// One 32-bit pixel stored B, G, R, A and one 24-bit pixel stored B, G, R.
	NDDSLayout layout32{1, 1, false, 0, nullptr, 32, false};
	// Leaving out 4 bytes drops the one generated pixel, so that known bytes can take its place.
	std::string file32 = MakeDDS(layout32, 4);
	file32 += std::string("\x10\x20\x30\x40", 4);
	source.Folder.Write("one32.dds", file32);
	NTexture texture32("one32.dds", NHashedString("one32"), nullptr);
	ASSERT_NE(texture32.Texture, nullptr);
	const uint8_t* rgba = static_cast<const uint8_t*>(texture32.lock(0));
	ASSERT_NE(rgba, nullptr);
	// The file holds 10 20 30 40 and the lock returns 30 20 10 40: red and blue trade places,
	// green and alpha stay.
	EXPECT_EQ(rgba[0], 0x30);
	EXPECT_EQ(rgba[1], 0x20);
	EXPECT_EQ(rgba[2], 0x10);
	EXPECT_EQ(rgba[3], 0x40);
	texture32.unlock(0);

	NDDSLayout layout24{1, 1, false, 0, nullptr, 24, false};
	// A 24-bit pixel is 3 bytes, so 3 are left out here.
	std::string file24 = MakeDDS(layout24, 3);
	file24 += std::string("\x11\x22\x33", 3);
	source.Folder.Write("one24.dds", file24);
	NTexture texture24("one24.dds", NHashedString("one24"), nullptr);
	ASSERT_NE(texture24.Texture, nullptr);
	const uint8_t* rgb = static_cast<const uint8_t*>(texture24.lock(0));
	ASSERT_NE(rgb, nullptr);
	EXPECT_EQ(rgb[0], 0x33);
	EXPECT_EQ(rgb[1], 0x22);
	EXPECT_EQ(rgb[2], 0x11);
	texture24.unlock(0);

	// Levels follow one another: a 2 x 2 level of 16 bytes, then the 1 x 1 level.
	NDDSLayout mipped{2, 2, true, 2, nullptr, 32, false};
	source.Folder.Write("mipped32.dds", MakeDDS(mipped));
	NTexture texture("mipped32.dds", NHashedString("mipped32"), nullptr);
	ASSERT_NE(texture.Texture, nullptr);
	EXPECT_EQ(texture.Levels, 2);
	const uint8_t* level1 = static_cast<const uint8_t*>(texture.lock(1));
	ASSERT_NE(level1, nullptr);
	// Stored bytes count up as i * 7 + 3; the level-1 pixel is bytes 16 to 19, B, G, R, A.
	EXPECT_EQ(level1[0], 18 * 7 + 3);
	// Bytes 16 to 19 hold 115, 122, 129 and 136. All are below 256, so the narrowing in MakeDDS
	// leaves them unchanged and the plain formula can be compared.
	EXPECT_EQ(level1[1], 17 * 7 + 3);
	EXPECT_EQ(level1[2], 16 * 7 + 3);
	EXPECT_EQ(level1[3], 19 * 7 + 3);
	texture.unlock(1);
}

TEST_F(NTextureTest, RefusedDDSFilesGiveAnEmptyTextureAndALogLine)
{
	NScopedSourceFolder source;
	NDDSLayout dxt1{8, 8, true, 4, "DXT1", 0, false};
	NDDSLayout dxt2{8, 8, false, 0, "DXT2", 0, false};
	NDDSLayout rgb16{8, 8, false, 0, nullptr, 16, false};
	// A side of 6 is the sole reason for refusal here; the rest of the layout is acceptable.
	NDDSLayout npot{6, 8, false, 0, nullptr, 32, false};
	std::string noMagic = MakeDDS(dxt1);
	noMagic[0] = 'X';
	std::string bothFlags = MakeDDS(dxt1);
	// Offset 80 is the 4 magic bytes plus 19 header words of 4 bytes, just where MakeDDS writes
	// the pixel-format flags.
	bothFlags[80] = 0x44; // pixel-format flags: FourCC and RGB at once
	struct Row
	{
		const char* Name;
		std::string Bytes; // empty: no such file
		const char* Reason;
	};
	// Each row breaks one thing, so the logged reason can be matched exactly. The truncated file
	// lacks 1 of its 32 + 8 + 8 + 8 = 56 pixel bytes; the header-only file has 100 bytes, short of
	// the 128 taken by magic and header.
	const Row rows[] = {
	    {"truncated.dds", MakeDDS(dxt1, 1), "refused: truncated pixel data"},
	    {"headeronly.dds", MakeDDS(dxt1).substr(0, 100), "refused: shorter than its header"},
	    {"dxt2.dds", MakeDDS(dxt2), "refused: unsupported FourCC"},
	    {"rgb16.dds", MakeDDS(rgb16), "refused: unsupported RGB bit count"},
	    {"npot.dds", MakeDDS(npot), "refused: sides must be powers of two"},
	    {"nomagic.dds", noMagic, "refused: no DDS magic"},
	    {"bothflags.dds", bothFlags, "refused: pixel format must be either FourCC or RGB"},
	    {"absent.dds", "", "not found"},
	};
	const uint32_t before = LiveObjects();
	for (const Row& row : rows)
	{
		if (!row.Bytes.empty())
			source.Folder.Write(row.Name, row.Bytes);
		// Opened anew for each row, ahead of the load, so that the line found belongs to this
		// file.
		testsupport::NLogCapture log;
		NTexture texture(row.Name, NHashedString(row.Name), nullptr);
		EXPECT_EQ(texture.Texture, nullptr) << row.Name;
		EXPECT_EQ(texture.Width, -1) << row.Name;
		// A refused file must not leave a GL object behind, even though the NTexture itself is
		// still alive here.
		EXPECT_EQ(LiveObjects(), before) << row.Name;
		const std::string expected = std::string("Dev Error: DDS file '") + row.Name + "' " + row.Reason;
		EXPECT_NE(log.Text().find(expected), std::string::npos) << log.Text();
	}
	// The complete file loads.
	source.Folder.Write("whole.dds", MakeDDS(dxt1));
	// Same layout as the truncated row with its last byte restored, which shows that the damage
	// caused the refusal and not the format.
	NTexture loaded("whole.dds", NHashedString("whole"), nullptr);
	EXPECT_NE(loaded.Texture, nullptr);
}

TEST_F(NTextureTest, CubeFlaggedDDSIsReleased)
{
	NScopedSourceFolder source;
	NDDSLayout cube{4, 4, false, 0, nullptr, 32, true};
	source.Folder.Write("cube.dds", MakeDDS(cube));
	const uint32_t before = LiveObjects();
	NTexMgr* manager = NTexMgr::GetInstance();
	// Loaded through the manager, which then holds the one reference; the single unload below is
	// enough to delete the object.
	NTexture* texture = manager->loadTexture("cube.dds", NHashedString("CubeTex"), nullptr);
	ASSERT_NE(texture, nullptr);
	EXPECT_TRUE(texture->bCube);
	EXPECT_NE(texture->Texture, nullptr);
	EXPECT_EQ(LiveObjects(), before + 1);
	manager->unloadTexture(NHashedString("CubeTex"));
	EXPECT_EQ(LiveObjects(), before) << "the 2-D texture of a cube-flagged file is deleted";
}

TEST_F(NTextureTest, ManagerCountsReferencesByName)
{
	NTexMgr* manager = NTexMgr::GetInstance();
	const NHashedString name("CountedTex");
	NTexture* first = manager->makeTexture(4, 4, NTF_ARGB8, name, false, false, false);
	// Finds the name already cached, so the count rises to 2 and the path is never opened. That is
	// why two unloads are needed before the name disappears.
	NTexture* second = manager->loadTexture("ignored.bmp", name, nullptr);
	EXPECT_EQ(first, second) << "a cached name ignores the new path";
	EXPECT_EQ(first->Levels, 1);
	// A null path returns null and must not leave an entry under the name.
	EXPECT_EQ(manager->loadTexture(nullptr, NHashedString("Other"), nullptr), nullptr);
	EXPECT_FALSE(manager->isLoaded(NHashedString("Other")));
	manager->unloadTexture(name);
	EXPECT_TRUE(manager->isLoaded(name));
	manager->unloadTexture(name);
	EXPECT_FALSE(manager->isLoaded(name));
	manager->unloadTexture(name); // unknown now: nothing

	NTexture* other = manager->loadTexture("plain.txt", NHashedString("NoGL"), nullptr);
	// The manager still returns and caches an object without a GL texture, so it has to be
	// unloaded like any other.
	ASSERT_NE(other, nullptr);
	EXPECT_EQ(other->Texture, nullptr) << "an unknown extension makes no GL texture";
	manager->unloadTexture(NHashedString("NoGL"));

	NTexture* cube = manager->makeTexture(300, 200, NTF_ARGB8, NHashedString("CubeStub"), true, false, true);
	EXPECT_EQ(cube->Texture, nullptr);
	manager->unloadTexture(NHashedString("CubeStub"));
	// 128 is the largest power of two that fits the smaller side, 200. A side of 0 still gives 1,
	// not 0.
	EXPECT_EQ(NTexture::GetOptimalCubeMapSize(300, 200), 128);
	EXPECT_EQ(NTexture::GetOptimalCubeMapSize(0, 5), 1);
}

// Swaps red and blue, so the test can tell that the filter ran on the uploaded copy.
void SwapRedBlue(NImage& image)
{
	for (int y = 0; y < image.getHeight(); ++y)
		for (int x = 0; x < image.getWidth(); ++x)
		{
			// The pixel is copied before it is overwritten, so the swap needs no further
			// temporary.
			const NColor8 c = image.getPixel(x, y);
			image.setPixel(x, y, NColor8(c.b, c.g, c.r, c.a));
		}
}

TEST_F(NTextureTest, ImageUploadPutsPixelXYAtTexelXY)
{
	NImage image;
	ASSERT_TRUE(image.init(2, 2, 4, -1));
	// No two colour values are alike, so a swapped row, column or channel would show up in the
	// comparison.
	image.setPixel(0, 0, NColor8(1, 2, 3, 255));
	image.setPixel(1, 0, NColor8(4, 5, 6, 255));
	image.setPixel(0, 1, NColor8(7, 8, 9, 255));
	image.setPixel(1, 1, NColor8(10, 11, 12, 255));
	NTexture* texture = NTexMgr::GetInstance()->makeTexture(image, NHashedString("FromImage"), &SwapRedBlue);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->Levels, 1);
	EXPECT_EQ(image.getPixel(0, 0), NColor8(1, 2, 3, 255)) << "the caller's image is not filtered";
	const uint8_t* texels = static_cast<const uint8_t*>(texture->lock(0));
	ASSERT_NE(texels, nullptr);
	// Texels run along x first, then y. Pixel (0, 0) went in as 1, 2, 3 and comes back as 3, 2, 1
	// because the filter ran on the copy.
	const uint8_t expected[16] = {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255};
	for (int i = 0; i < 16; ++i)
		EXPECT_EQ(texels[i], expected[i]) << i;
	texture->unlock(0);
	NTexMgr::GetInstance()->unloadTexture(NHashedString("FromImage"));
}

TEST_F(NTextureTest, ReplacingACachedTextureRepointsItsBindings)
{
	NTexMgr* manager = NTexMgr::GetInstance();
	const NHashedString name("SharedName");
	// Bindings are keyed by the address of the mapping. This one is a local, so it has to be
	// unbound before the test ends.
	NShaderParamMapping param("SomeTexture", nullptr, SPT_TEXTURE, 1);
	manager->makeTexture(2, 2, NTF_ARGB8, name, false, false, false);
	manager->BindTextureToParam(&param, name);
	ASSERT_TRUE(manager->Bindings.exists(&param));

	// A render target published under the same name replaces the plain texture object.
	NRenderTarget target(EEnforcement_None, name, 2, 2, NTF_ARGB8, false, false);
	NTexture* current = manager->get(name);
	ASSERT_NE(current, nullptr);
	EXPECT_EQ(current->Target, &target);
	// Publishing the target swaps the object under the name but adds no reference to the one from
	// makeTexture.
	EXPECT_EQ(manager->Textures[name].RefCount, 1);
	EXPECT_EQ(manager->Bindings[&param], current) << "the binding follows the new object";

	// A reset rebuilds the target while the name is shared: the binding follows again.
	manager->loadTexture("unused.dds", name, nullptr);
	// The load just above hits the cached name, so its file is not needed; it merely adds a second
	// reference before the reset.
	int width = rendertest::WindowWidth;
	int height = rendertest::WindowHeight;
	bool vsync = false;
	rendertest::Renderer()->reset(rendertest::Window(), width, height, vsync);
	// Looked up again because the reset may have replaced the object that the earlier pointer
	// named.
	current = manager->get(name);
	ASSERT_NE(current, nullptr);
	EXPECT_EQ(current->Texture, target.Texture);
	EXPECT_EQ(manager->Bindings[&param], current);

	// Binding to the null name removes the entry, so no key to the local mapping is left behind.
	manager->BindTextureToParam(&param, gNullStr);
	EXPECT_FALSE(manager->Bindings.exists(&param));
}

TEST_F(NTextureTest, UnloadingABoundTextureClearsTheBinding)
{
	NTexMgr* manager = NTexMgr::GetInstance();
	const NHashedString name("BoundTex");
	NShaderParamMapping param("Tex", nullptr, SPT_TEXTURE, 1);
	manager->makeTexture(2, 2, NTF_ARGB8, name, false, false, false);
	manager->BindTextureToParam(&param, name);
	// The name holds one reference, so this unload destroys the texture. A binding left in place
	// would point at a deleted object.
	manager->unloadTexture(name);
	EXPECT_FALSE(manager->Bindings.exists(&param));
}

} // namespace
