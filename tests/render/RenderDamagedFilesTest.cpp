// Every file the renderer reads may be damaged. Each test below builds one small well-formed file
// per form, loads every damaged copy of it through the loader the program uses, and expects the
// loader to refuse the copy or give a result that stays inside its own bounds. The sanitizer
// build turns any read or write past a buffer into a failure.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "support/Bytes.h"
#include "render/NFont.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NImage.h"
#include "render/NIndBuf.h"
#include "render/NM3D.h"
#include "render/NMesh.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "render/NVertBuf.h"
#include "support/Mutations.h"

using namespace drawtest;

namespace
{

// One well-formed file and how the program loads it; Load returns what a test checks.
struct NDamageRow
{
	// Text that opens each failure message, so a failing copy can be traced to its fixture and its
	// kind of damage.
	const char* Name;
	std::string Bytes;
	// Handed to testsupport::Mutations together with Bytes. Each row in this file's tables has a
	// number of its own.
	uint32_t Seed;
};

// ---- images ----

std::string Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t coloursUsed, const std::string& body)
{
	// The body holds the colour table, if the depth needs one, and then the pixel rows. The caller
	// pads the rows: BMP rows end on a four-byte boundary, so three 24-bit pixels take 12 bytes,
	// not 9.
	return BmpHeader(width, height, bits, 0, 40, coloursUsed) + body;
}

// Bytes that climb by 13 and wrap at 256, so neighbours always differ: Counting(3, 250) gives 250,
// 7, 20. As 13 is odd, no value returns within 256 bytes.
std::string Counting(size_t count, uint8_t start)
{
	std::string s;
	for (size_t i = 0; i < count; ++i)
		s.push_back((char)(uint8_t)(start + i * 13));
	return s;
}

// Type 2 is stored true colour and type 10 its run-length form. The body follows the header
// directly and its length is not checked here, so a caller can pass one that is too short or too
// long.
std::string Tga(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, const std::string& body)
{
	return TgaHeader(type, width, height, bits) + body;
}

// A 3 x 2 RGBA picture in two stored zlib blocks split over two IDAT chunks.
std::string Png()
{
	// Each PNG row starts with a filter byte, 0 for none, so a row is 1 + 12 = 13 bytes and the
	// picture 26. Cutting at half puts exactly one row in each stored block.
	std::string raw;
	for (int y = 0; y < 2; ++y)
	{
		raw += testsupport::U8(0);
		raw += Counting(3 * 4, (uint8_t)(y * 50));
	}
	std::string z = "\x78\x01";
	const size_t half = raw.size() / 2;
	const std::string pieces[2] = {raw.substr(0, half), raw.substr(half)};
	for (int i = 0; i < 2; ++i)
	{
		// The low bit marks the last deflate block and the next two bits, both 0, mean stored.
		// Only the second block sets the mark; without it a decoder would look for a third.
		z += testsupport::U8(i == 1 ? 1 : 0);
		testsupport::PutU16(z, (uint16_t)pieces[i].size());
		// A stored block repeats its length with all bits inverted, and a decoder compares the
		// two: 13 is 0x000D, so 0xFFF2 follows it.
		testsupport::PutU16(z, (uint16_t)~pieces[i].size());
		z += pieces[i];
	}
	testsupport::PutU32(z, 0);
	std::string ihdr;
	ihdr += testsupport::U32BE(3);
	ihdr += testsupport::U32BE(2);
	// Eight bits per channel, colour type 6 (RGBA), then zeros for compression, filter and
	// interlace. The explicit length 5 is needed because the text contains zero bytes, at which a
	// plain C string would end.
	ihdr += std::string("\x08\x06\x00\x00\x00", 5);
	// The cut after 9 bytes falls inside the first block: 2 bytes of zlib header, 5 of block
	// header and 2 of data. The reader therefore has to join the IDAT chunks before it can inflate
	// them. The tEXt chunk is one that a PNG reader may skip.
	return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", ihdr) + PngChunk("tEXt", "note") + PngChunk("IDAT", z.substr(0, 9)) +
	       PngChunk("IDAT", z.substr(9)) + PngChunk("IEND", "");
}

// An eight-byte head (two 16-bit numbers, one byte and three zero bytes) followed by 4 * 3 = 12
// data bytes, 20 in all.
std::string Nci()
{
	std::string n;
	testsupport::PutU16(n, 3);
	testsupport::PutU16(n, 4);
	n += testsupport::U8(3);
	n.append(3, '\0');
	return n + Counting(4 * 3, 7);
}

std::string RiffPalette(uint16_t entries)
{
	std::string p = "RIFF";
	testsupport::PutU32(p, 4 + 12 + 4 + 4 * entries);
	p += "PAL data";
	// The data chunk's size counts the two 16-bit fields ahead of the colours as well as the
	// colours themselves: 4 entries give 4 + 16 = 20.
	testsupport::PutU32(p, 4 + 4 * entries);
	testsupport::PutU16(p, 0x300);
	testsupport::PutU16(p, entries);
	return p + Counting(4 * (size_t)entries, 1);
}

// Reads every corner of a loaded image, so a pixel array smaller than the image claims is read
// past (and reported by the sanitizer), and checks the sizes the image reports agree.
void ExpectImageInsideItsBounds(const NImage& image, const std::string& what)
{
	// A failed ASSERT leaves only this helper, not the calling test. That keeps the pixel reads
	// below from running on sizes already known to be wrong, while the test goes on to its next
	// copy.
	ASSERT_GE(image.Width, 0) << what;
	ASSERT_GE(image.Height, 0) << what;
	ASSERT_LE(image.Width, NImage::MaxDimension) << what;
	ASSERT_LE(image.Height, NImage::MaxDimension) << what;
	// An image without pixels counts as inside its bounds, whatever its other fields say.
	if (image.Width == 0 || image.Height == 0)
		return;
	ASSERT_NE(image.Pixels, nullptr) << what;
	// Compared in 64 bits, so that a large width times the pixel size cannot overflow and pass by
	// accident.
	ASSERT_GE((int64_t)image.Stride, (int64_t)image.Width * image.BytesPerPixel) << what;
	const int xs[2] = {0, image.Width - 1};
	const int ys[2] = {0, image.Height - 1};
	unsigned sum = 0;
	for (int x : xs)
		for (int y : ys)
		{
			const NColor8 c = image.getPixel(x, y);
			sum += c.r + c.g + c.b + c.a;
			// The last byte of the whole stride, padding included, which lies beyond the last
			// pixel when rows are padded. Adding up what is read gives the reads a use.
			sum += image.getRow(y)[image.Stride - 1];
		}
	(void)sum;
}

} // namespace

// For each format the undamaged file must load first, so that a refusal later comes from the
// damage and not from a bad fixture. Each damaged copy then replaces the file under the same name
// and is loaded into a fresh image. Refusal is a valid result; an accepted copy has its corners
// read.
TEST(RenderDamagedFiles, ImagesRefuseOrStayInsideTheirBounds)
{
	SourceFolder folder;
	using Loader = std::function<bool(NImage&, const char*)>;
	struct Row
	{
		NDamageRow File;
		const char* Extension;
		Loader Load;
	};
	const Loader bmp = [](NImage& image, const char* path) { return image.loadBMP(path); };
	const Loader tga = [](NImage& image, const char* path) { return image.loadTGA(path); };
	std::string tgaRuns;
	// In a packet's first byte the high bit marks a run and the low seven bits hold the count less
	// one, so 0x82 is a run of three. The first two packets already fill all 3 * 2 = 6 pixels. The
	// third asks for more, so even the undamaged file tests that decoding stops at the picture's
	// end.
	tgaRuns += testsupport::U8(0x80 | 2); // three pixels of one colour
	testsupport::PutU32(tgaRuns, 0xFF102030);
	tgaRuns += testsupport::U8(0x02); // three stored pixels
	tgaRuns += Counting(12, 9);
	tgaRuns += testsupport::U8(0x81); // two more, past the last pixel
	testsupport::PutU32(tgaRuns, 0x80405060);
	// Body lengths match what the headers declare. The 8-bit BMP has 4 colours of 4 bytes, then
	// two rows of 3 padded to 4. The 4-bit one declares 0 colours, which means the full 16, and
	// its 5 pixels take 3 bytes, padded to 4.
	const std::vector<Row> rows = {
	    {{"24-bit BMP", Bmp(3, 2, 24, 0, Counting(2 * 12, 3)), 11}, ".bmp", bmp},
	    {{"32-bit BMP", Bmp(2, 2, 32, 0, Counting(16, 5)), 12}, ".bmp", bmp},
	    {{"8-bit BMP with 4 colours", Bmp(3, 2, 8, 4, Counting(16, 1) + Counting(8, 2)), 13}, ".bmp", bmp},
	    {{"4-bit BMP", Bmp(5, 2, 4, 0, Counting(16 * 4, 1) + Counting(8, 6)), 14}, ".bmp", bmp},
	    {{"uncompressed TGA", Tga(2, 3, 2, 24, Counting(18, 4)), 15}, ".tga", tga},
	    {{"run-length TGA", Tga(10, 3, 2, 32, tgaRuns), 16}, ".tga", tga},
	    {{"PNG of stored blocks", Png(), 17},
	     ".png",
	     [](NImage& image, const char* path) { return image.loadPNG(path); }},
	    {{"NCI", Nci(), 18}, ".nci", [](NImage& image, const char* path) { return image.loadNCI(path); }},
	    {{"RAW", Counting(4 * 3, 8), 19},
	     ".raw",
	     [](NImage& image, const char* path) { return image.loadRAW(path, 4, 3); }},
	    {{"RIFF palette", RiffPalette(4), 20},
	     ".pal",
	     [](NImage& image, const char* path)
	     {
		     // A palette file carries no pixels, so it is loaded into an image that already has
		     // them. True is returned whatever loadPAL made of the file, so the bounds are checked
		     // for each copy.
		     image.init(2, 2, 1, 2);
		     image.loadPAL(path);
		     return true;
	     }},
	};
	for (const Row& row : rows)
	{
		const std::string name = std::string("image") + row.Extension;
		folder.Put(name, row.File.Bytes);
		NImage whole;
		ASSERT_TRUE(row.Load(whole, name.c_str())) << row.File.Name << ": the undamaged file loads";
		ExpectImageInsideItsBounds(whole, row.File.Name);
		for (const testsupport::Mutation& m : testsupport::Mutations(row.File.Bytes, row.File.Seed))
		{
			const std::string what = std::string(row.File.Name) + ", " + m.What;
			folder.Put(name, m.Bytes);
			NImage image;
			if (row.Load(image, name.c_str()))
				ExpectImageInsideItsBounds(image, what);
			// A copy walks the whole image and every stored row.
			const NImage copy(image);
			// The copy above is made after a refused load too, so an image whose loading failed
			// has to remain fit for copying.
			EXPECT_EQ(copy.Width, image.Width) << what;
		}
	}
}

// A loader that fills or flips the picture before noticing that its data is short would show here
// as lost time. The last two cases are complete and must load, so that refusing everything does
// not pass.
TEST(RenderDamagedFiles, PicturesWhoseDataEndsEarlyAreRefusedBeforeAnyWork)
{
	SourceFolder folder;
	std::string runs;
	runs += testsupport::U8(0x80); // one pixel of one colour, then nothing
	testsupport::PutU32(runs, 0x04030201);
	std::string stored;
	// A stored packet of 6 pixels at 3 bytes each needs 18 bytes and gets 15. The whole run-length
	// case below adds the missing 3 to these same bytes.
	stored += testsupport::U8(0x05); // six stored pixels, the last one missing
	stored += Counting(5 * 3, 2);
	struct Case
	{
		const char* What;
		std::string Bytes;
		bool Loads;
	} cases[] = {
	    // 23 bytes declaring a 16384 x 16384 run-length picture stored mirrored (a gigabyte to fill and flip).
	    {"huge run-length picture, mirrored", TgaHeader(10, 16384, 16384, 32, 0, 0, 0x30) + runs, false},
	    {"run-length picture one packet short", Tga(10, 3, 2, 24, stored), false},
	    {"stored picture one byte short", Tga(2, 3, 2, 24, Counting(17, 4)), false},
	    {"huge stored picture", TgaHeader(2, 16384, 16384, 32, 0, 0, 0x20) + Counting(64, 1), false},
	    {"whole stored picture", Tga(2, 3, 2, 24, Counting(18, 4)), true},
	    {"whole run-length picture", Tga(10, 3, 2, 24, stored + Counting(3, 9)), true},
	};
	for (const Case& c : cases)
	{
		folder.Put("short.tga", c.Bytes);
		NImage image;
		// std::clock counts processor time used by the process, so the half-second limit measures
		// work done and not a wait for the disk.
		const std::clock_t start = std::clock();
		EXPECT_EQ(image.loadTGA("short.tga"), c.Loads) << c.What;
		EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 0.5) << c.What;
		if (!c.Loads)
		{
			EXPECT_EQ(image.Pixels, nullptr) << c.What << ": nothing is kept";
		}
	}
}

// ---- DDS textures ----

namespace
{

// A DDS file of one surface: the four-character mark, 124 bytes of header, then dataBytes of pixel
// data for all levels together, largest first. With a fourCC the data is compressed blocks and
// bits is ignored; with nullptr it is plain pixels of that many bits. The caller works out
// dataBytes, as nothing here checks it against the size and level count.
std::string Dds(uint32_t width, uint32_t height, uint32_t mips, const char* fourCC, uint32_t bits, size_t dataBytes)
{
	std::string d = "DDS ";
	testsupport::PutU32(d, 124);
	// The flag for a level count is set only when there is more than one level.
	testsupport::PutU32(d, 0x1 | 0x2 | 0x4 | 0x1000 | (mips > 1 ? 0x20000 : 0));
	// DDS stores the height ahead of the width, the reverse of this function's parameters.
	testsupport::PutU32(d, height);
	testsupport::PutU32(d, width);
	testsupport::PutU32(d, 0);
	testsupport::PutU32(d, 0);
	testsupport::PutU32(d, mips);
	d.append(11 * 4, '\0');
	testsupport::PutU32(d, 32);
	testsupport::PutU32(d, fourCC ? 0x4 : 0x41);
	if (fourCC)
		d += fourCC;
	else
		testsupport::PutU32(d, 0);
	testsupport::PutU32(d, fourCC ? 0 : bits);
	testsupport::PutU32(d, 0x00FF0000);
	testsupport::PutU32(d, 0x0000FF00);
	testsupport::PutU32(d, 0x000000FF);
	testsupport::PutU32(d, 0xFF000000);
	testsupport::PutU32(d, 0x1000);
	d.append(4 * 4, '\0');
	return d + Counting(dataBytes, 3);
}

} // namespace

// The manager is expected to return a texture object even for a refused file, so refusal is read
// from its inner Texture being null. DXT1 blocks take 8 bytes and DXT5 blocks 16, each covering 4
// x 4 pixels, so the 4 x 8 DXT5 picture needs two blocks.
TEST(RenderDamagedFiles, TexturesRefuseOrStayInsideTheirBounds)
{
	REQUIRE_DRAW_GL();
	SourceFolder folder;
	struct Row
	{
		NDamageRow File;
		const char* Path;
	} rows[] = {
	    // 8 x 8 in 4 levels: 4 + 1 + 1 + 1 blocks.
	    {{"DXT1 with levels", Dds(8, 8, 4, "DXT1", 0, 7 * 8), 31}, "texture.dds"},
	    {{"DXT5", Dds(4, 8, 1, "DXT5", 0, 2 * 16), 32}, "texture.dds"},
	    // 4 x 2 in 3 levels: 8 + 2 + 1 pixels.
	    {{"32-bit RGB with levels", Dds(4, 2, 3, nullptr, 32, 11 * 4), 33}, "texture.dds"},
	    {{"24-bit RGB", Dds(2, 2, 1, nullptr, 24, 4 * 3), 34}, "texture.dds"},
	    // Pictures are uploaded through an image.
	    {{"8-bit BMP picture", Bmp(3, 2, 8, 2, Counting(8, 1) + Counting(8, 2)), 35}, "texture.bmp"},
	};
	NTexMgr* manager = NTexMgr::GetInstance();
	const NHashedString key("damaged texture");
	for (const Row& row : rows)
	{
		folder.Put(row.Path, row.File.Bytes);
		NTexture* whole = manager->loadTexture(row.Path, key, nullptr);
		ASSERT_NE(whole, nullptr) << row.File.Name;
		EXPECT_NE(whole->Texture, nullptr) << row.File.Name << ": the undamaged file loads";
		// All files and copies share one key, so each texture is unloaded before the next load;
		// otherwise the manager could still hold the earlier one under that key.
		manager->unloadTexture(key);
		for (const testsupport::Mutation& m : testsupport::Mutations(row.File.Bytes, row.File.Seed))
		{
			const std::string what = std::string(row.File.Name) + ", " + m.What;
			folder.Put(row.Path, m.Bytes);
			NTexture* texture = manager->loadTexture(row.Path, key, nullptr);
			ASSERT_NE(texture, nullptr) << what;
			if (texture->Texture != nullptr)
			{
				EXPECT_GE(texture->Width, 1) << what;
				EXPECT_LE(texture->Width, 16384) << what;
				EXPECT_GE(texture->Height, 1) << what;
				EXPECT_LE(texture->Height, 16384) << what;
				EXPECT_LE(texture->Levels, 32) << what;
			}
			manager->unloadTexture(key);
			EXPECT_FALSE(manager->isLoaded(key)) << what;
		}
	}
	// Damaged uploads may leave GL errors behind. They are read until none remains, so that a
	// later test does not find them.
	while (glGetError() != GL_NO_ERROR)
	{
	}
}

// ---- M3D meshes ----

namespace
{

// An M3D file: head, 16-bit indices, then the streams one after another. Each stream is its type
// number, its bytes per vertex and its data. Sizes runs parallel to streams and must be at least
// as long. The tangent flag is written only when minor is not 0, so a 2.0 file ignores the
// argument and has a head one byte shorter.
std::string M3d(uint8_t minor, uint8_t tangentFlag, uint32_t vertices, const std::vector<uint16_t>& indices,
                const std::vector<std::pair<int32_t, std::string>>& streams, const std::vector<uint32_t>& sizes)
{
	std::string f = ".m3d";
	f += testsupport::U8(2);
	f += testsupport::U8(minor);
	testsupport::PutU16(f, 0);
	testsupport::PutU32(f, (uint32_t)streams.size());
	testsupport::PutU32(f, vertices);
	testsupport::PutU32(f, (uint32_t)indices.size());
	if (minor != 0)
		f += testsupport::U8(tangentFlag);
	testsupport::PutU32(f, 2);
	for (uint16_t i : indices)
		testsupport::PutU16(f, i);
	for (size_t s = 0; s < streams.size(); ++s)
	{
		f += testsupport::I32(streams[s].first);
		testsupport::PutU32(f, sizes[s]);
		f += streams[s].second;
	}
	return f;
}

std::string Floats(std::initializer_list<float> values)
{
	std::string s;
	for (float v : values)
		s += testsupport::F32(v);
	return s;
}

} // namespace

TEST(RenderDamagedFiles, M3dMeshesRefuseOrStayInsideTheirBounds)
{
	REQUIRE_DRAW_GL();
	SourceFolder folder;
	// Four corners of a unit square, drawn as triangles 0 1 2 and 2 1 3 that share an edge. Three
	// floats for each of 4 vertices make 48 bytes, which is the 12 bytes per vertex declared in
	// the rows below.
	const std::string positions = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
	const std::string normals = Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
	const std::string uvs = Floats({0, 0, 1, 0, 0, 1, 1, 1});
	const NDamageRow rows[] = {
	    {"quad with tangents", M3d(1, 1, 4, {0, 1, 2, 2, 1, 3}, {{0, positions}, {1, normals}, {5, uvs}}, {12, 12, 8}),
	     41},
	    {"2.0 quad with colours", M3d(0, 0, 4, {0, 1, 2, 2, 1, 3}, {{0, positions}, {4, Counting(16, 1)}}, {12, 4}),
	     42},
	};
	for (const NDamageRow& row : rows)
	{
		folder.Put("mesh.m3d", row.Bytes);
		{
			NMesh whole(EEnforcement_None);
			// Success is read from the mesh and not from the call: a vertex buffer exists only if
			// the file was taken.
			LoadM3D("mesh.m3d", whole);
			ASSERT_NE(whole.VertBuf, nullptr) << row.Name << ": the undamaged file loads";
			whole.DeleteBuffers();
		}
		for (const testsupport::Mutation& m : testsupport::Mutations(row.Bytes, row.Seed))
		{
			const std::string what = std::string(row.Name) + ", " + m.What;
			folder.Put("mesh.m3d", m.Bytes);
			NMesh mesh(EEnforcement_None);
			LoadM3D("mesh.m3d", mesh);
			if (mesh.VertBuf != nullptr)
			{
				// Every vertex the buffer holds came from the file's bytes.
				EXPECT_GE(mesh.VertBuf->VertexCount, 0) << what;
				// A deliberately wide limit: a vertex takes at least one byte of the file, so a
				// count above the file's size can only be a damaged number that was believed.
				EXPECT_LE((int64_t)mesh.VertBuf->VertexCount, (int64_t)m.Bytes.size()) << what;
				for (int s = 0; s < mesh.VertBuf->StreamCount; ++s)
				{
					// A stream may refuse the lock, and only one that was locked is unlocked.
					if (mesh.VertBuf->lockStream(s, false, false) != nullptr)
						mesh.VertBuf->unlockStream(s);
				}
				ASSERT_NE(mesh.IndBuf, nullptr) << what;
				EXPECT_LE((int64_t)mesh.IndBuf->Count * 2, (int64_t)m.Bytes.size()) << what;
				// Every index names a vertex the streams hold.
				if (const uint16_t* indices = static_cast<const uint16_t*>(mesh.IndBuf->lock()))
				{
					// An index at or beyond the vertex count would make a draw fetch outside the
					// streams. With 4 vertices, 3 is the largest index allowed.
					for (int i = 0; i < mesh.IndBuf->Count; ++i)
						EXPECT_LT((int)indices[i], mesh.VertBuf->VertexCount) << what << ", index " << i;
					mesh.IndBuf->unlock();
				}
			}
			// Called for refused copies too, so it has to cope with a mesh that never received its
			// buffers.
			mesh.DeleteBuffers();
		}
	}
}

// ---- font glyph files ----

namespace
{

// The current form opens with a mark and a version and stores characters in 16 bits. The legacy
// form starts straight at the count and stores them in 8.
std::string GlyphFile(bool legacy, uint32_t count)
{
	std::string f;
	if (!legacy)
	{
		f += "font";
		testsupport::PutU32(f, 1);
	}
	testsupport::PutU32(f, count);
	f += testsupport::I32(16);
	for (int i = 1; i < 14; ++i)
		f += testsupport::I32(i);
	// A legacy record is 1 + 4 + 16 + 4 + 4 = 29 bytes and a current one 30. The test's limit on
	// the glyph count uses 29, the smaller, so it holds for both forms.
	for (uint32_t i = 0; i < count; ++i)
	{
		if (legacy)
			f += testsupport::U8((uint8_t)('A' + i));
		else
			testsupport::PutU16(f, (uint16_t)(0x100 + i));
		testsupport::PutU32(f, 8 + i);
		f += Floats({0.1f * i, 0.0f, 0.1f * i + 0.1f, 0.5f});
		f += testsupport::I32(1);
		f += testsupport::I32(2);
	}
	return f;
}

} // namespace

TEST(RenderDamagedFiles, FontGlyphFilesRefuseOrStayInsideTheirBounds)
{
	REQUIRE_DRAW_GL();
	SourceFolder folder;
	const NDamageRow rows[] = {
	    {"current form", GlyphFile(false, 3), 51},
	    {"legacy form", GlyphFile(true, 3), 52},
	};
	for (const NDamageRow& row : rows)
	{
		for (const testsupport::Mutation& m : testsupport::Mutations(row.Bytes, row.Seed))
		{
			const std::string what = std::string(row.Name) + ", " + m.What;
			folder.Put("font.uv", m.Bytes);
			NFont font(EEnforcement_None);
			// Whether the file was taken is not asked, so a font left by a refused file must also
			// withstand the measuring below.
			font.LoadMapping("font.uv");
			// No more glyphs than records the file can hold.
			EXPECT_LE((int64_t)font.Glyphs.Count * 29, (int64_t)m.Bytes.size()) << what;
			// Measuring with whatever the file held ends, wrapping or not.
			char text[] = "ABC \xC4\x80\xC4\x81 AB\nC";
			// The text above mixes A to C, the legacy file's characters, with the UTF-8 forms of
			// 0x100 and 0x101 from the current one. Either form thus meets characters it has and
			// characters it lacks.
			float width = 0.0f, height = 0.0f;
			font.MeasureText_Legacy(text, (int)sizeof(text) - 1, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
			font.MeasureText_Legacy(text, (int)sizeof(text) - 1, width, height, 1.0f, 1.0f, 20.0f, 64.0f, 1.0f, true);
		}
	}
}

// ---- shader set descriptions and their state files ----

namespace
{

const char* const DamagedVS = "#version 120\n"
                              "attribute vec3 inPosition;\n"
                              "attribute vec2 inTexCoord;\n"
                              "uniform mat4 WorldViewProj;\n"
                              "varying vec2 uv;\n"
                              "void main() { uv = inTexCoord; gl_Position = WorldViewProj * vec4(inPosition, 1.0); }\n";
const char* const DamagedPS = "#version 120\n"
                              "uniform sampler2D DiffuseSampler;\n"
                              "uniform vec4 Tint;\n"
                              "varying vec2 uv;\n"
                              "void main() { gl_FragColor = texture2D(DiffuseSampler, uv) * Tint; }\n";
// The names tie this file to the two shaders: the attributes and uniforms are declared there, and
// the last section is named after the sampler. That section's Texture entry leads back to
// DiffuseTex in the uniforms.
const char* const DamagedState = "[Attributes]\n"
                                 "inPosition = POSITION\n"
                                 "inTexCoord = TEXCOORD0\n"
                                 "[RenderStates]\n"
                                 "AlphaBlendEnable = True\n"
                                 "SrcBlend = SrcAlpha\n"
                                 "DestBlend = InvSrcAlpha\n"
                                 "AlphaTestEnable = True\n"
                                 "AlphaFunc = Greater\n"
                                 "AlphaRef = 128\n"
                                 "CullMode = CCW\n"
                                 "[Uniforms]\n"
                                 "WorldViewProj = matrix,1,instance\n"
                                 "Tint = vector,4,material\n"
                                 "DiffuseTex = texture,1,material\n"
                                 "[DiffuseSampler]\n"
                                 "Texture = DiffuseTex\n"
                                 "AddressU = Clamp\n"
                                 "MinFilter = Linear\n"
                                 "MipFilter = Point\n"
                                 "BorderColor = 0x80FF0000\n";
const char* const DamagedDescription = "<?xml version=\"1.0\"?>\n"
                                       "<technique name=\"T\">\n"
                                       "\t<pass name=\"P\"/>\n"
                                       "</technique>\n"
                                       "<technique name=\"U\"><pass name=\"P\"/></technique>\n";

// Loads the set through the shader manager and draws nothing but every pass's states: the render
// states of each pass and the sampler states of each texture parameter. Returns how many passes
// have a program.
int LoadAndApplyShaderSet()
{
	int built = 0;
	NRenderer* renderer = Renderer();
	const NHashedString name("damaged shader set");
	NShader* shader = NShaderMgr::GetInstance()->loadShader("Damaged.fxo", name);
	// A damaged set may yield no shader or one without a handle. Both skip the drawing states and
	// count as no passes built.
	if (shader != nullptr && shader->Handle != nullptr)
	{
		NGLObjectShader* set = static_cast<NGLObjectShader*>(shader->Handle);
		renderer->setShader(shader);
		for (uint32_t t = 0; t < set->Techniques.Count; ++t)
		{
			renderer->setTechnique(set->Techniques.Data[t]);
			renderer->beginTechnique();
			for (uint32_t p = 0; p < set->Techniques.Data[t]->Passes.Count; ++p)
			{
				renderer->beginPass(p);
				NGLObjectTechniquePass* pass = set->Techniques.Data[t]->Passes.Data[p];
				built += pass->HasProgram() ? 1 : 0;
				// Each parameter handle of the pass is given the texture without a look at its
				// type. The test registers DamagedTex beforehand, since it is found by name here.
				for (NUtilMapIter<NGLObjectShaderParamHandle*, NHashedString> it(pass->ParamHandles); it.IsValid();
				     it.next())
					renderer->setShaderTexture(it.GetValue(), NHashedString("DamagedTex"));
				renderer->endPass();
			}
		}
		// The renderer lets go of the shader before the manager unloads it, so that it is not left
		// with a set that is gone.
		renderer->setShader(nullptr);
	}
	// Unloading makes the next call under this name read the files again, which by then hold
	// another damaged copy.
	NShaderMgr::GetInstance()->unloadShader(name);
	glUseProgram(0);
	// The state file may have changed blending, alpha test or culling, so the defaults are put
	// back before the next copy or test.
	renderer->setDefaultState();
	while (glGetError() != GL_NO_ERROR)
	{
	}
	return built;
}

} // namespace

TEST(RenderDamagedFiles, ShaderSetsRefuseOrStayInsideTheirBounds)
{
	REQUIRE_DRAW_GL();
	SourceFolder folder;
	// Both techniques get the same shaders and states under their own file names, built from set,
	// technique and pass.
	for (const char* technique : {"T", "U"})
	{
		const std::string prefix = std::string("Damaged_") + technique + "_P";
		folder.Put(prefix + "_VS.glsl", DamagedVS);
		folder.Put(prefix + "_PS.glsl", DamagedPS);
		folder.Put(prefix + "_State.ini", DamagedState);
	}
	folder.Put("Damaged_GLSL.xml", DamagedDescription);
	NImage pixel;
	pixel.init(1, 1, 4, -1);
	NTexMgr::GetInstance()->makeTexture(pixel, NHashedString("DamagedTex"), nullptr);
	// One pass for each of the two techniques. Later calls ignore the result, because a damaged
	// copy may build either, both or neither.
	ASSERT_EQ(LoadAndApplyShaderSet(), 2) << "the undamaged set builds both passes";

	// Compiling is the slow part: fewer random copies than the binary readers take.
	struct Row
	{
		const char* File;
		std::string Bytes;
		uint32_t Seed;
	} rows[] = {
	    {"Damaged_GLSL.xml", DamagedDescription, 61},
	    {"Damaged_T_P_State.ini", DamagedState, 62},
	};
	for (const Row& row : rows)
	{
		for (const testsupport::Mutation& m : testsupport::Mutations(row.Bytes, row.Seed, 80))
		{
			// The helper checks nothing itself, so the trace is what names the copy if a failure
			// is reported while it runs.
			SCOPED_TRACE(std::string(row.File) + ", " + m.What);
			folder.Put(row.File, m.Bytes);
			LoadAndApplyShaderSet();
		}
		// The whole file is put back, so that the next row is damaged alone: a state file is only
		// reached through an intact description.
		folder.Put(row.File, row.Bytes);
	}
	NTexMgr::GetInstance()->unloadTexture(NHashedString("DamagedTex"));
	testsupport::ClearShownBoxes();
}
