#include "render/NRenderer.h"

#include <GL/glew.h>

void NRenderer::clearInternal(bool bColor, bool bDepth, NColor8 colour, float depth)
{
	// Stencil always goes with depth.
	GLbitfield mask = 0;
	if (bColor)
		mask |= GL_COLOR_BUFFER_BIT;
	if (bDepth)
		mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

	GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
	GLboolean depthMask = GL_TRUE;
	GLint stencilMask = ~0;
	glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
	glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);

	glDepthMask(GL_TRUE);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	const NColor32f c(colour);
	glClearColor(c.r, c.g, c.b, c.a);
	glClearDepth(depth);
	glClearStencil(0);
	// The stencil write mask is left as it is: the clear writes only the bits it allows.
	if (mask != 0)
		glClear(mask);

	glDepthMask(depthMask);
	glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
	glStencilMask(static_cast<GLuint>(stencilMask));
}

void NRenderer::clear(NColor8 colour, float depth)
{
	clearInternal(true, true, colour, depth);
}

void NRenderer::clearColor(NColor8 colour)
{
	clearInternal(true, false, colour, 1.0f);
}

void NRenderer::clearDepth(float depth)
{
	clearInternal(false, true, NColor8(0, 0, 0, 255), depth);
}
