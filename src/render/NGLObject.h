#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "render/NVertStr.h"

class NGLObjectTechniquePass;
class NGLObjectSampler;

// Wrappers of OpenGL objects. The renderer creates them, lists them in NGLObjMgr and hands them
// out as opaque handles; only the renderer looks inside. A wrapper is deleted only through
// NGLObjMgr::ReleaseObject, after the renderer has deleted the GL object itself: no destructor
// here touches the GL.
class NGLObject
{
public:
	NGLObject() = default;
	explicit NGLObject(uint32_t glName) : GLName(glName) {}
	virtual ~NGLObject() = default;

	NGLObject(const NGLObject&) = delete;
	NGLObject& operator=(const NGLObject&) = delete;

	// The GL object name (texture, buffer, framebuffer, renderbuffer or program, by class); the
	// uniform location for parameter handles; 0 where the class wraps no single GL object.
	uint32_t GLName = 0;
};

// A GL 2D texture.
class NGLObjectTexture : public NGLObject
{
public:
	// Frees a lock buffer left behind by a Lock without Unlock.
	~NGLObjectTexture() override;

	// A new buffer of ByteSize bytes, kept as the lock buffer until Unlock. Locks do not nest.
	uint8_t* Lock();
	// Frees the lock buffer; nothing when there is none.
	void Unlock();

	// Size of level 0 in pixels.
	int32_t Width = 0;
	int32_t Height = 0;
	// GL internal format chosen from the NTextureFormat at creation; also the read-back format.
	uint32_t GLFormat = 0;
	// Always GL_UNSIGNED_BYTE.
	uint32_t GLType = 0x1401;
	// Owned while locked, else null.
	uint8_t* LockBuffer = nullptr;
	// Width x Height x 4, the lock buffer's size whatever the format.
	uint32_t ByteSize = 0;
};

// A GL buffer bound at GL_ARRAY_BUFFER.
class NGLObjectVertexBuffer : public NGLObject
{
public:
	// Created with GL_DYNAMIC_DRAW rather than GL_STATIC_DRAW.
	bool bDynamic = false;
};

// A GL buffer bound at GL_ELEMENT_ARRAY_BUFFER.
class NGLObjectIndexBuffer : public NGLObject
{
public:
	bool bDynamic = false;
};

// The stream layout of a vertex buffer; makes no GL object.
class NGLObjectVertexDeclaration : public NGLObject
{
public:
	// Copies of the stream descriptions, in the order given.
	NUtilVector<NVertStr> Streams;
};

// A framebuffer object; GLName is the framebuffer.
class NGLObjectRenderTarget : public NGLObject
{
};

// A 24-bit depth, 8-bit stencil renderbuffer; GLName is the renderbuffer.
class NGLObjectRenderBuffer : public NGLObject
{
};

// One compiled technique: its passes in description order.
class NGLObjectTechnique : public NGLObject
{
public:
	// The technique's "name" attribute as written.
	NString Name;
	NUtilVector<NGLObjectTechniquePass*> Passes;
};

// The compiled form of one shader set: its techniques in description order.
class NGLObjectShader : public NGLObject
{
public:
	NUtilVector<NGLObjectTechnique*> Techniques;
};

// One active uniform of a pass's program. GLName holds the uniform location (never -1 for a
// stored handle).
class NGLObjectShaderParamHandle : public NGLObject
{
public:
	int32_t GetLocation() const { return static_cast<int32_t>(GLName); }

	// Set only for a sampler uniform that a sampler section of the state file describes.
	NGLObjectSampler* Sampler = nullptr;
	// Index among the program's active uniforms.
	int32_t Index = 0;
	// Array length as the GL reports it (1 for a plain uniform).
	int32_t Size = 0;
	// GL type (GL_FLOAT_VEC3, GL_FLOAT_MAT4, GL_SAMPLER_2D ...).
	uint32_t Type = 0;
};

// A texture parameter that one or more sampler sections name as their "Texture". Location, index,
// size and type stay 0: it is no uniform of the program.
class NGLObjectShaderTextureParamHandle : public NGLObjectShaderParamHandle
{
public:
	// The sampler uniforms that read this parameter, in the order their sections were found.
	NUtilVector<NGLObjectShaderParamHandle*> Samplers;
};

// One sampler uniform of a pass.
class NGLObjectSampler : public NGLObject
{
public:
	// -1 until assigned, then the running count of samplers found in the pass (0, 1, 2 ...).
	int32_t TextureUnit = -1;
	// The sampler's state-file section name, which is also the uniform's name.
	NHashedString Name;
};
