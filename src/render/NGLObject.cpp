/*
 * Keeps a texture's temporary CPU buffer and translates stream usages into the element size, type,
 * count and normalization of a vertex attribute.
 */
#include "render/NGLObject.h"

NGLObjectTexture::~NGLObjectTexture()
{
	Unlock();
}

uint8_t* NGLObjectTexture::Lock()
{
	// Locks do not nest; a stale buffer is dropped rather than leaked.
	Unlock();
	// The trailing parentheses zero the buffer, so bytes the caller leaves unwritten are 0.
	LockBuffer = new uint8_t[ByteSize > 0 ? ByteSize : 1]();
	return LockBuffer;
}

void NGLObjectTexture::Unlock()
{
	delete[] LockBuffer;
	LockBuffer = nullptr;
}

int GetStreamElementSize(StreamUsage usage)
{
	if (usage < 0 || usage > SU_BLENDWEIGHT)
		return 0;
	if (usage == SU_COLOR || usage == SU_BLENDINDICES)
		return 1;
	return 4;
}

unsigned GetStreamElementType(StreamUsage usage)
{
	if (usage == SU_COLOR || usage == SU_BLENDINDICES)
		return 0x1401; // GL_UNSIGNED_BYTE
	return 0x1406;     // GL_FLOAT
}

int GetStreamElementCount(StreamUsage usage)
{
	if (usage < 0 || usage > SU_BLENDWEIGHT)
		return -1;
	if (usage >= SU_TEXCOORD0 && usage <= SU_TEXCOORD7)
		return 2;
	if (usage == SU_COLOR || usage == SU_BLENDINDICES || usage == SU_BLENDWEIGHT)
		return 4;
	return 3;
}

bool GetStreamElementNormalization(StreamUsage usage)
{
	// Normalized bytes reach the shader as 0 to 1 (255 becomes 1.0); blend indices keep their
	// value, 3 arriving as 3.0.
	return usage == SU_COLOR;
}
