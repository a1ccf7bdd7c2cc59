#include "render/NRenderer.h"

#include <GL/glew.h>

#include "core/NLog.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"

// Makes one GL buffer of size bytes at target and returns its name; no buffer stays bound.
static GLuint MakeBuffer(GLenum target, unsigned size, bool dynamic)
{
	GLuint name = 0;
	glGenBuffers(1, &name);
	glBindBuffer(target, name);
	glBufferData(target, size, nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
	glBindBuffer(target, 0);
	return name;
}

// Maps a whole buffer; a failed map is logged and answered with null so that callers skip the copy.
static void* MapBuffer(GLenum target, GLuint name, GLenum access)
{
	glBindBuffer(target, name);
	void* memory = glMapBuffer(target, access);
	glBindBuffer(target, 0);
	if (memory == nullptr)
		NLogDevError("could not map a GL buffer");
	return memory;
}

static void UnmapBuffer(GLenum target, GLuint name)
{
	glBindBuffer(target, name);
	glUnmapBuffer(target);
	glBindBuffer(target, 0);
}

void NRenderer::CreateVertexBuffer(unsigned size, bool dynamic, bool, void*& out)
{
	NGLObjectVertexBuffer* buffer = new NGLObjectVertexBuffer();
	buffer->GLName = MakeBuffer(GL_ARRAY_BUFFER, size, dynamic);
	buffer->bDynamic = dynamic;
	NGLObjMgr::GetInstance()->Objects.push(buffer);
	out = buffer;
}

void* NRenderer::LockVertexBuffer(void* vb, unsigned, unsigned, bool writeOnly, bool)
{
	if (vb == nullptr)
		return nullptr;
	return MapBuffer(GL_ARRAY_BUFFER, static_cast<NGLObject*>(vb)->GLName, writeOnly ? GL_WRITE_ONLY : GL_READ_WRITE);
}

void NRenderer::UnlockVertexBuffer(void* vb)
{
	if (vb != nullptr)
		UnmapBuffer(GL_ARRAY_BUFFER, static_cast<NGLObject*>(vb)->GLName);
}

void NRenderer::FreeVertexBuffer(void*& vb)
{
	if (vb == nullptr)
		return;
	NGLObject* buffer = static_cast<NGLObject*>(vb);
	glDeleteBuffers(1, &buffer->GLName);
	NGLObjMgr::GetInstance()->ReleaseObject(buffer);
	// The attribute arrays pointing into the deleted buffer read nothing now; a vertex buffer made
	// later at the same address must set them again.
	BoundVertexBuffer = nullptr;
}

void NRenderer::CreateIndexBuffer(unsigned size, bool, bool dynamic, void*& out)
{
	NGLObjectIndexBuffer* buffer = new NGLObjectIndexBuffer();
	buffer->GLName = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, size, dynamic);
	// Making, mapping and deleting an index buffer leave no element buffer bound: the next draw binds
	// its own again (a draw with none bound reads its indices from address zero).
	BoundIndexBuffer = nullptr;
	buffer->bDynamic = dynamic;
	NGLObjMgr::GetInstance()->Objects.push(buffer);
	out = buffer;
}

void* NRenderer::LockIndexBuffer(void* ib, unsigned, unsigned)
{
	if (ib == nullptr)
		return nullptr;
	BoundIndexBuffer = nullptr;
	return MapBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<NGLObject*>(ib)->GLName, GL_READ_WRITE);
}

void NRenderer::UnlockIndexBuffer(void* ib)
{
	if (ib == nullptr)
		return;
	UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<NGLObject*>(ib)->GLName);
	BoundIndexBuffer = nullptr;
}

void NRenderer::FreeIndexBuffer(void*& ib)
{
	if (ib == nullptr)
		return;
	NGLObject* buffer = static_cast<NGLObject*>(ib);
	glDeleteBuffers(1, &buffer->GLName);
	NGLObjMgr::GetInstance()->ReleaseObject(buffer);
	BoundIndexBuffer = nullptr;
}

void NRenderer::CreateVertexDeclaration(NVertStr* streams, int count, void*& out)
{
	NGLObjectVertexDeclaration* declaration = new NGLObjectVertexDeclaration();
	for (int i = 0; i < count; ++i)
		declaration->Streams.push(streams[i]);
	NGLObjMgr::GetInstance()->Objects.push(declaration);
	out = declaration;
}

void NRenderer::FreeVertexDeclaration(void*& decl)
{
	if (decl != nullptr)
		NGLObjMgr::GetInstance()->ReleaseObject(static_cast<NGLObject*>(decl));
}
