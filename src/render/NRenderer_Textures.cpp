/*
 * Creates, locks, frees and loads GL textures. CreateTexture, fed by a stdio file or nothing, and
 * HandleDDSTexture, fed by a file read whole into memory, both end in BuildTexture, which uploads
 * level by level and enters the finished wrapper in NGLObjMgr. Callers hold that wrapper as a void
 * pointer; LockTexture and UnlockTexture carry pixels to the processor and back through its
 * buffer. Loading, making and unloading by name are passed on to NTexMgr.
 */
#include "render/NRenderer.h"

#include <GL/glew.h>

#include <cstring>

#include "core/NLog.h"
#include "render/NDDSHeader.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NRendererFiles.h"
#include "render/NTexMgr.h"

namespace
{

// Where the bytes of each level come from: a stdio file, a bounded memory block, or nowhere.
struct NLevelSource
{
	FILE* File = nullptr;
	const uint8_t* Memory = nullptr;
	size_t MemoryLeft = 0;

	bool HasData() const { return File != nullptr || Memory != nullptr; }

	// Exactly n bytes or false; never reads past the end of the memory block.
	bool Read(uint8_t* out, size_t n)
	{
		if (File != nullptr)
			return fread(out, 1, n, File) == n;
		// A refused read moves nothing: with 10 bytes left, asking for 16 returns false and 10
		// remain.
		if (Memory == nullptr || n > MemoryLeft)
			return false;
		memcpy(out, Memory, n);
		Memory += n;
		MemoryLeft -= n;
		return true;
	}

	// The next n bytes of the memory block in place (no copy), or null when fewer are left.
	const uint8_t* Take(size_t n)
	{
		if (Memory == nullptr || n > MemoryLeft)
			return nullptr;
		const uint8_t* at = Memory;
		Memory += n;
		MemoryLeft -= n;
		return at;
	}
};

// The body of CreateTexture. False (and no GL texture left behind) when a level's data is short.
bool BuildTexture(int width, int height, NTextureFormat format, int levels, void*& out, int& outLevels,
                  NLevelSource& source, int unitBytes, bool compressed)
{
	const unsigned internalFormat = NRenderer::GetGLFormat(format);
	glActiveTexture(GL_TEXTURE0);
	GLuint name = 0;
	glGenTextures(1, &name);
	glBindTexture(GL_TEXTURE_2D, name);
	// GL expects a full mipmap chain by default; limiting the range to level 0 lets a single level
	// count as complete under a mipmap filter.
	if (levels == 1)
	{
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
	}
	// Size in storage units: 4x4 blocks when compressed, pixels otherwise. A compressed 256x64
	// level is 64 by 16 units, so with 8 bytes a unit it takes 8192 bytes.
	int64_t cw = compressed ? (width / 4 > 1 ? width / 4 : 1) : width;
	int64_t ch = compressed ? (height / 4 > 1 ? height / 4 : 1) : height;
	int lw = width;
	int lh = height;
	outLevels = levels;

	// Stored rows are tightly packed (24-bit levels of 1 or 2 pixels are not 4-byte multiples).
	GLint oldAlignment = 4;
	glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	bool ok = true;
	const int count = levels > 1 ? levels : 1;
	for (int i = 0; i < count && ok; ++i)
	{
		const size_t bytes = static_cast<size_t>(cw * ch * unitBytes);
		// A level in memory is handed to GL where it lies: a copy of it would be one more large block
		// allocated and filled (for a font sheet, megabytes of fresh pages) only to be copied again.
		uint8_t* buffer = nullptr;
		const uint8_t* pixels = nullptr;
		// With no source at all, pixels stays null and GL allocates the level with undefined
		// contents.
		if (source.Memory != nullptr)
		{
			pixels = source.Take(bytes);
			ok = pixels != nullptr;
		}
		else if (source.HasData())
		{
			buffer = new uint8_t[bytes > 0 ? bytes : 1];
			ok = source.Read(buffer, bytes);
			pixels = buffer;
		}
		if (ok)
		{
			// The format's value picks the upload call, while compressed only shapes the byte
			// count, so the two arguments must agree.
			if (format < 0x1000)
				glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(internalFormat), lw, lh, 0,
				             unitBytes == 3 ? GL_BGR : GL_BGRA, GL_UNSIGNED_BYTE, pixels);
			else
				glCompressedTexImage2D(GL_TEXTURE_2D, i, internalFormat, lw, lh, 0, static_cast<GLsizei>(bytes),
				                       pixels);
		}
		delete[] buffer;
		// Blocks round up while pixels round down: a compressed width of 12 goes 3, 2, 1 in blocks
		// as the pixels go 12, 6, 3.
		cw = (cw + 1) / 2 > 1 ? (cw + 1) / 2 : 1;
		ch = (ch + 1) / 2 > 1 ? (ch + 1) / 2 : 1;
		lw = lw / 2 > 1 ? lw / 2 : 1;
		lh = lh / 2 > 1 ? lh / 2 : 1;
	}
	// The alignment is context-wide state, so it is put back for later uploads even when the data
	// ran short.
	glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
	glBindTexture(GL_TEXTURE_2D, 0);
	if (!ok)
	{
		glDeleteTextures(1, &name);
		NLogDevError("texture data ends before its last level");
		out = nullptr;
		return false;
	}

	NGLObjectTexture* texture = new NGLObjectTexture();
	texture->GLName = name;
	texture->Width = width;
	texture->Height = height;
	texture->GLFormat = internalFormat;
	texture->GLType = GL_UNSIGNED_BYTE;
	texture->LockBuffer = nullptr;
	// Counts level 0 at four bytes a pixel whatever the format, matching the RGBA bytes that
	// CopySurfaceToBuffer reads and caps its copy by.
	texture->ByteSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u;
	NGLObjMgr::GetInstance()->Objects.push(texture);
	out = texture;
	return true;
}

} // namespace

// Gives the internal format only; the channel order of the source data is settled at upload, so
// ARGB8 maps to plain GL_RGBA. Unlisted formats give 0xFFFFFFFF.
unsigned NRenderer::GetGLFormat(NTextureFormat format)
{
	switch (format)
	{
	case NTF_XRGB8:
		return GL_RGB;
	case NTF_ARGB8:
		return GL_RGBA;
	case NTF_ARGB16F:
		return GL_RGBA16F;
	case NTF_ARGB32F:
		return GL_RGBA32F;
	case NTF_R16F:
		return GL_R16F;
	case NTF_DXT1:
		return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
	case NTF_DXT3:
		return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
	case NTF_DXT5:
		return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
	default:
		return static_cast<unsigned>(-1);
	}
}

// The result of BuildTexture is dropped, so a short file shows only as a null out. Reading starts
// at the file's current position, and the file stays open.
void NRenderer::CreateTexture(int width, int height, NTextureFormat format, int levels, bool, void*& out,
                              int& outLevels, FILE* file, int unitBytes, bool compressed)
{
	NLevelSource source;
	source.File = file;
	BuildTexture(width, height, format, levels, out, outLevels, source, unitBytes, compressed);
}

void* NRenderer::LockTexture(void* tex, unsigned level, bool)
{
	if (tex == nullptr)
		return nullptr;
	NGLObjectTexture* texture = static_cast<NGLObjectTexture*>(tex);
	uint8_t* buffer = texture->Lock();
	glBindTexture(GL_TEXTURE_2D, texture->GLName);
	glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), texture->GLFormat, texture->GLType, buffer);
	glBindTexture(GL_TEXTURE_2D, 0);
	return buffer;
}

void NRenderer::UnlockTexture(void* tex, unsigned level)
{
	if (tex == nullptr)
		return;
	NGLObjectTexture* texture = static_cast<NGLObjectTexture*>(tex);
	// Without a pending lock there is nothing to send, and uploading from null would leave the
	// level's contents undefined.
	if (texture->LockBuffer == nullptr)
		return;
	glBindTexture(GL_TEXTURE_2D, texture->GLName);
	glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(texture->GLFormat), texture->Width,
	             texture->Height, 0, GL_RGBA, texture->GLType, texture->LockBuffer);
	glBindTexture(GL_TEXTURE_2D, 0);
	texture->Unlock();
}

void NRenderer::FreeTexture(void*& tex)
{
	if (tex == nullptr)
		return;
	NGLObjectTexture* texture = static_cast<NGLObjectTexture*>(tex);
	// The name is read from the wrapper before that is released. The caller's pointer is not
	// cleared, so the caller must drop it.
	glDeleteTextures(1, &texture->GLName);
	NGLObjMgr::GetInstance()->ReleaseObject(texture);
}

void NRenderer::HandleDDSTexture(const char* path, void*& tex, int& width, int& height, int& levels, bool& cube)
{
	// Failure values go in first, so every early return leaves a null texture, size 0 and levels
	// -1.
	tex = nullptr;
	width = 0;
	height = 0;
	levels = -1;
	cube = false;

	char* data = nullptr;
	int length = -1;
	if (!RendererReadFile(path, data, length))
	{
		NLogDevErrorf("DDS file '%s' not found", path ? path : "(null)");
		return;
	}
	NDDSHeader info;
	const char* why = "";
	if (!ParseDDSHeader(reinterpret_cast<const uint8_t*>(data), length, info, why))
	{
		NLogDevErrorf("DDS file '%s' refused: %s", path, why);
		delete[] data;
		return;
	}
	NLevelSource source;
	source.Memory = reinterpret_cast<const uint8_t*>(data) + DDSHeaderBytes;
	source.MemoryLeft = static_cast<size_t>(length - DDSHeaderBytes);
	// A separate variable, because BuildTexture sets it even when it fails, and levels must then
	// stay -1.
	int createdLevels = info.Levels;
	if (BuildTexture(info.Width, info.Height, info.Format, info.Levels, tex, createdLevels, source, info.UnitBytes,
	                 info.bCompressed))
	{
		width = info.Width;
		height = info.Height;
		levels = createdLevels;
		cube = info.bCube;
	}
	// Not before BuildTexture returns: the levels are uploaded straight out of this block.
	delete[] data;
}

void NRenderer::CreateCubeMap(int, NTextureFormat, int levels, bool, void*&, int& outLevels)
{
	outLevels = levels;
}

NTexture* NRenderer::loadTexture(const char* path, NHashedString name, void (*filter)(NImage&))
{
	return NTexMgr::GetInstance()->loadTexture(path, name, filter);
}

NTexture* NRenderer::makeTexture(int width, int height, NTextureFormat format, NHashedString name, bool mips, bool flag,
                                 bool cube)
{
	return NTexMgr::GetInstance()->makeTexture(width, height, format, name, mips, flag, cube);
}

NTexture* NRenderer::makeTexture(const NImage& image, NHashedString name, void (*filter)(NImage&))
{
	return NTexMgr::GetInstance()->makeTexture(image, name, filter);
}

void NRenderer::unloadTexture(NHashedString name)
{
	NTexMgr::GetInstance()->unloadTexture(name);
}
