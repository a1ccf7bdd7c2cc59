/*
 * Builds, selects, reads back and tears down off-screen render targets. A target is three GL
 * objects, a colour texture, a depth-stencil renderbuffer and the framebuffer joining them, each
 * held in a wrapper entered in NGLObjMgr and handed to the caller as a void pointer. RenderTargets
 * lists the targets made. To rebuild one in place, free it with keep and initialise it with
 * rebuild, so that its list entry neither vanishes nor doubles.
 */
#include "render/NRenderer.h"

#include <GL/glew.h>

#include <cstring>

#include "core/NLog.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NRenderTarget.h"

void NRenderer::initRenderTarget(NRenderTarget* target, void*& renderTarget, void*& texture, void*& depth, bool rebuild)
{
	int levels = 0;
	// A null file and 0 levels make BuildTexture allocate level 0 alone, with no pixels uploaded.
	CreateTexture(target->Width, target->Height, target->Format, 0, true, texture, levels, nullptr, 0, false);

	GLuint framebuffer = 0;
	glGenFramebuffers(1, &framebuffer);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
	NGLObjectRenderTarget* framebufferObject = new NGLObjectRenderTarget();
	framebufferObject->GLName = framebuffer;
	NGLObjMgr::GetInstance()->Objects.push(framebufferObject);

	// Every target gets a depth-stencil buffer, whatever it asked for: the software rasterizer the
	// tests and headless machines run on (llvmpipe) takes a faster path for framebuffers of colour
	// alone, and that path swaps colour channels when it copies between these textures.
	target->bDepthStencil = true;

	GLuint renderbuffer = 0;
	glGenRenderbuffers(1, &renderbuffer);
	NGLObjectRenderBuffer* renderbufferObject = new NGLObjectRenderBuffer();
	renderbufferObject->GLName = renderbuffer;
	NGLObjMgr::GetInstance()->Objects.push(renderbufferObject);
	depth = renderbufferObject;

	glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->Width, target->Height);
	// Bound as the draw framebuffer above; GL_FRAMEBUFFER attaches to the draw binding.
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
	glBindRenderbuffer(GL_RENDERBUFFER, 0);
	const GLuint colour = texture != nullptr ? static_cast<NGLObject*>(texture)->GLName : 0;
	glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);

	// An incomplete framebuffer is only logged: the handles are still stored and the target still
	// listed, so freeRenderTarget can clean up as usual.
	const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
	if (status != GL_FRAMEBUFFER_COMPLETE)
	{
		const char* name = target->Name != gNullStr ? target->Name.getString() : "(unnamed)";
		NLogDevErrorf("render target '%s' (%dx%d, format %d) is incomplete: framebuffer status 0x%04x",
		              name ? name : "", target->Width, target->Height, static_cast<int>(target->Format),
		              static_cast<unsigned>(status));
	}

	// Ends on the default framebuffer, not on the one bound before, so a caller drawing elsewhere
	// must select its target again.
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	renderTarget = framebufferObject;
	target->BuiltWidth = target->Width;
	target->BuiltHeight = target->Height;
	if (!rebuild)
		RenderTargets.push(target);
}

void NRenderer::freeRenderTarget(NRenderTarget* target, void*& renderTarget, void*& texture, void*& depth, bool keep)
{
	NGLObjMgr* manager = NGLObjMgr::GetInstance();
	if (texture != nullptr)
		FreeTexture(texture);
	if (depth != nullptr)
	{
		NGLObject* renderbuffer = static_cast<NGLObject*>(depth);
		glDeleteRenderbuffers(1, &renderbuffer->GLName);
		manager->ReleaseObject(renderbuffer);
	}
	if (renderTarget != nullptr)
	{
		NGLObject* framebuffer = static_cast<NGLObject*>(renderTarget);
		glDeleteFramebuffers(1, &framebuffer->GLName);
		manager->ReleaseObject(framebuffer);
	}
	// FreeTexture leaves the pointer as it was; clearing all three here makes a second call skip
	// the GL deletes.
	renderTarget = nullptr;
	texture = nullptr;
	depth = nullptr;
	if (!keep)
		RenderTargets.eraseElement(target);
}

void NRenderer::setRenderTarget(NRenderTarget* target)
{
	// Null keeps the current target; it does not select the default framebuffer.
	if (target == nullptr)
		return;
	// Comes before RenderTarget is read, since a build through initRenderTarget replaces that
	// handle and ends on framebuffer 0.
	target->BuildIfDeferred();
	const GLuint framebuffer =
	    target->RenderTarget != nullptr ? static_cast<NGLObject*>(target->RenderTarget)->GLName : 0;
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
	RenderWidth = target->Width;
	RenderHeight = target->Height;
	glViewport(0, 0, target->Width, target->Height);
	glScissor(0, 0, target->Width, target->Height);
}

void NRenderer::DestroyAllRenderTargets()
{
	// Each destructor's free(false) takes its target out of the list.
	while (RenderTargets.Count > 0)
	{
		NRenderTarget* target = RenderTargets.Data[0];
		// Should a destructor leave the list untouched, the entry is dropped by hand, or the loop
		// would never end.
		const uint32_t before = RenderTargets.Count;
		delete target;
		if (RenderTargets.Count == before)
			RenderTargets.erase(0, 1);
	}
	RenderTargets.clear();
}

void NRenderer::CopySurfaceToBuffer(void* texture, NColor8* out, unsigned bytes)
{
	if (texture == nullptr || out == nullptr)
		return;
	NGLObjectTexture* object = static_cast<NGLObjectTexture*>(texture);
	uint8_t* buffer = object->Lock();
	glBindTexture(GL_TEXTURE_2D, object->GLName);
	// Reads all of level 0 whatever bytes says, at four bytes a pixel: a 64x64 surface fills
	// 16384, so a request for 20000 copies 16384 and one for 1000 copies 1000.
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
	glBindTexture(GL_TEXTURE_2D, 0);
	// Never more than the surface holds.
	const unsigned available = object->ByteSize;
	memcpy(out, buffer, bytes < available ? bytes : available);
	object->Unlock();
}
