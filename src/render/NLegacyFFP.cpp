#include "render/NRenderer.h"

#include <GL/glew.h>

void NRenderer::clearInternal(bool bColor, bool bDepth, NColor8 colour, float depth)
{
	if (bTrackClears)
	{
		// A part the target already holds everywhere is left out: a clear confined to a viewport
		// smaller than its target is drawn by some GL drivers as a quad with programs of their own,
		// which costs far more than a whole clear. Stencil is only ever written by these clears, so a
		// known depth means a known stencil too.
		NKnownFill* known = FindKnownFill(CurrentTarget);
		if (known != nullptr && bColor && known->bColor && known->Color == colour)
			bColor = false;
		if (known != nullptr && bDepth && known->bDepth && known->Depth == depth)
			bDepth = false;
		if (!bColor && !bDepth)
			return;
		GLint box[4] = {0, 0, 0, 0};
		glGetIntegerv(GL_SCISSOR_BOX, box);
		const bool bWhole =
		    box[0] <= 0 && box[1] <= 0 && box[0] + box[2] >= RenderWidth && box[1] + box[3] >= RenderHeight;
		if (known == nullptr)
		{
			NKnownFill fill;
			fill.Target = CurrentTarget;
			KnownFills.push(fill);
			known = &KnownFills.Data[KnownFills.Count - 1];
		}
		// A whole clear makes the value known; a part of the target cleared to another value leaves
		// the target holding two.
		if (bColor)
		{
			known->bColor = bWhole;
			known->Color = colour;
		}
		if (bDepth)
		{
			known->bDepth = bWhole;
			known->Depth = depth;
		}
	}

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
