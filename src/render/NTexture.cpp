/*
 * Creates, fills and releases textures through the renderer singleton, with one Texture handle
 * shared by every step. Images, whether passed in or read from a BMP, go through UploadImage,
 * which calls Init for storage and then writes between lock and unlock. DDS files skip that path:
 * the renderer returns the handle, size and level count directly. A texture with a Target borrows
 * its handle, so free() leaves the handle alone.
 */
#include "render/NTexture.h"

#include <cstring>

#include "core/NColor.h"
#include "core/NLog.h"
#include "render/NImage.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"

// Width, Height and Levels stay -1 here, so HasMips() falls through to the target's own flag.
NTexture::NTexture(void* texture, NHashedString name, NRenderTarget* target)
    : Name(name), Texture(texture), Target(target)
{
}

NTexture::NTexture(int width, int height, NTextureFormat format, NHashedString name, bool mips, bool flag, bool cube)
{
	Init(width, height, format, mips, flag, cube);
	Name = name;
}

// Uploads the image as one ARGB8 level: texel (x, y) is getPixel(x, y), stored R, G, B, A.
static void UploadImage(NTexture& texture, const NImage& image)
{
	texture.Init(image.getWidth(), image.getHeight(), NTF_ARGB8, false, false, false);
	uint8_t* bytes = static_cast<uint8_t*>(texture.lock(0));
	// Without a mapped buffer there is nothing to unlock; size and Levels stay as Init left them.
	if (bytes == nullptr)
		return;
	uint8_t* out = bytes;
	for (int y = 0; y < image.getHeight(); ++y)
	{
		for (int x = 0; x < image.getWidth(); ++x)
		{
			// Rows are packed without padding: in an image 8 wide, texel (3, 2) starts at byte (2
			// * 8 + 3) * 4 = 76.
			const NColor8 c = image.getPixel(x, y);
			*out++ = c.r;
			*out++ = c.g;
			*out++ = c.b;
			*out++ = c.a;
		}
	}
	texture.unlock(0);
	texture.Levels = 1;
}

NTexture::NTexture(const NImage& image, NHashedString name, void (*filter)(NImage&))
{
	// The filter edits its argument, so it gets a copy and the caller's image stays unchanged.
	// Dimensions are read after filtering.
	NImage copy(image);
	if (filter != nullptr)
		filter(copy);
	UploadImage(*this, copy);
	copy.free();
	Name = name;
}

NTexture::NTexture(const char* path, NHashedString name, void (*filter)(NImage&))
{
	// A null path counts as length 0, and the length test keeps the pointer from starting before a
	// short path. "rock.dds" has 8 bytes, so its extension starts at byte 4. The comparison is
	// case-sensitive: ".DDS" matches neither branch.
	const size_t length = path != nullptr ? strlen(path) : 0;
	const char* extension = length >= 4 ? path + length - 4 : "";
	if (strcmp(extension, ".dds") == 0)
	{
		int width = 0;
		int height = 0;
		int levels = -1;
		bool cube = false;
		// The filter is not applied to DDS data; it runs on the BMP branch.
		NRenderer::GetInstance()->HandleDDSTexture(path, Texture, width, height, levels, cube);
		// Without a handle the out values are dropped, and Width, Height and Levels keep their -1.
		if (Texture != nullptr)
		{
			Width = width;
			Height = height;
			Levels = levels;
			bCube = cube;
		}
	}
	else if (strcmp(extension, ".bmp") == 0)
	{
		NImage image;
		if (image.loadBMP(path))
		{
			if (filter != nullptr)
				filter(image);
			UploadImage(*this, image);
		}
		else
			NLogDevErrorf("texture image '%s' could not be loaded", path);
		image.free();
	}
	Name = name;
	Target = nullptr;
}

NTexture::~NTexture()
{
	free();
}

void NTexture::Init(int width, int height, NTextureFormat format, bool mips, bool flag, bool cube)
{
	// For a cube map these keep the requested size, while the faces are created at the power of
	// two: a request for 300 x 200 makes faces of 128.
	Width = width;
	Height = height;
	Levels = -1;
	bCube = cube;
	int levels = -1;
	if (cube)
		NRenderer::GetInstance()->CreateCubeMap(GetOptimalCubeMapSize(width, height), format, mips ? 0 : 1, flag,
		                                        Texture, levels);
	else
		NRenderer::GetInstance()->CreateTexture(width, height, format, mips ? 0 : 1, flag, Texture, levels, nullptr, 0,
		                                        false);
	Levels = levels;
}

int NTexture::GetOptimalCubeMapSize(int a, int b)
{
	// 300 and 200 give 200; size doubles from 1 to 128 and stops because 256 exceeds 200. Zero or
	// negative input leaves size at 1.
	const int smaller = a < b ? a : b;
	int size = 1;
	while (size * 2 <= smaller && size < (1 << 30))
		size *= 2;
	return size;
}

void* NTexture::lock(unsigned level, bool flag)
{
	// A render target not built yet gets its surface now (this entry then holds its texture).
	if (Texture == nullptr && Target != nullptr)
		Target->BuildIfDeferred();
	return NRenderer::GetInstance()->LockTexture(Texture, level, flag);
}

void NTexture::unlock(unsigned level)
{
	NRenderer::GetInstance()->UnlockTexture(Texture, level);
}

void NTexture::free()
{
	Name = gNullStr;
	// The handle belongs to the render target, so it is neither released nor cleared; the name has
	// already been reset.
	if (Target != nullptr)
		return;
	NRenderer* renderer = NRenderer::GetInstance();
	if (bCube)
		renderer->FreeCubeMap(Texture);
	// A cube-flagged DDS file holds a 2-D texture; it is released like any other.
	if (Texture != nullptr)
		renderer->FreeTexture(Texture);
	// Cleared so that the destructor's free() after an explicit one finds no handle to pass to
	// FreeTexture.
	Texture = nullptr;
}

bool NTexture::HasMips() const
{
	// -1 means unknown and does not count as having mips; a wrapped target texture is decided by
	// the next line.
	if (Levels != -1 && Levels != 1)
		return true;
	return Target != nullptr && Target->bMips;
}
