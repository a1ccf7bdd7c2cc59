#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "render/NTextureFormat.h"

class NImage;
class NRenderTarget;

// A 2-D texture known by name. Owned by NTexMgr, which caches textures with reference counts.
class NTexture
{
public:
	// Wraps the colour texture of a render target (the target deletes the GL texture).
	NTexture(void* texture, NHashedString name, NRenderTarget* target);
	// An empty texture of one level of storage (mips: the chain is made by the GL later).
	NTexture(int width, int height, NTextureFormat format, NHashedString name, bool mips, bool flag, bool cube);
	// An ARGB8 texture of one level holding the image (after filter, when given, ran on a copy).
	NTexture(const NImage& image, NHashedString name, void (*filter)(NImage&));
	// By the path's last four bytes: ".dds" reads a DDS file, ".bmp" a BMP image; anything else
	// makes no GL texture. Files are found through the stream sources.
	NTexture(const char* path, NHashedString name, void (*filter)(NImage&));
	// Same as free().
	virtual ~NTexture();
	NTexture(const NTexture&) = delete;
	NTexture& operator=(const NTexture&) = delete;

	void Init(int width, int height, NTextureFormat format, bool mips, bool flag, bool cube);
	// Largest power of two not above the smaller of a and b; at least 1.
	static int GetOptimalCubeMapSize(int a, int b);
	// Reads level back into a lock buffer of Width x Height x 4 bytes; null without a GL texture.
	void* lock(unsigned level, bool flag = false);
	// Uploads the lock buffer to level and frees it.
	void unlock(unsigned level);
	// Resets the name; deletes the GL texture unless a render target owns it.
	void free();

	bool HasMips() const;

	NHashedString Name;
	// The NGLObjectTexture, or null.
	void* Texture = nullptr;
	// The render target whose colour texture this is, or null.
	NRenderTarget* Target = nullptr;
	bool bCube = false;
	// In pixels; -1 until known.
	int32_t Width = -1;
	int32_t Height = -1;
	// Mip levels as created; -1 until known.
	int32_t Levels = -1;
};
