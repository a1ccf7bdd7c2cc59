/*
 * Collects inline pictures as text is drawn and later draws them as one batch of textured quads.
 * DrawGlyph copies the looked-up glyph and its pen state into QueuedGlyphs; RenderWith turns that
 * queue into vertices and may then empty it. RenewDynamic creates the buffers, without which
 * nothing is drawn.
 */
#include "render/NGlyphSet.h"

#include <cstring>

#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NTextQuads.h"
#include "render/NVertBuf.h"

NGlyphSet::NGlyphSet(EEnforcement) : NMesh(EEnforcement_None)
{
	QueuedGlyphs.setNoShrink(true);
	RenewDynamic();
}

NGlyphSet::~NGlyphSet()
{
	DeleteBuffers();
	NRenderer::GetInstance()->UnregisterDynamicResource(this);
	Glyphs.clear();
	QueuedGlyphs.free();
}

void NGlyphSet::AddGlyph(const NGlyph& glyph, NHashedString name)
{
	if (!Glyphs.exists(name))
		Glyphs.insert(glyph, name);
}

NGlyph NGlyphSet::GetGlyph(NHashedString name)
{
	NGlyph* glyph = Glyphs(name);
	return glyph ? *glyph : NGlyph();
}

void NGlyphSet::MeasureGlyph(NHashedString name, float lineHeight, float& width, float&, float scaleX, float, float,
                             float, float)
{
	// Uses the same product as the pen advance in DrawGlyph, so measured and drawn widths agree:
	// 20 x 1.5 x 2 adds 60. Change both together.
	if (NGlyph* glyph = Glyphs(name))
		width += lineHeight * glyph->WidthScale * scaleX;
}

void NGlyphSet::DrawGlyph(NHashedString name, float lineHeight, float& penX, float& penY, float scaleX, float scaleY,
                          NColor8 top, NColor8 bottom, bool gradient, float wrapWidth, float wrapHeight,
                          float lineSpacing)
{
	NGlyph* glyph = Glyphs(name);
	if (!glyph)
		return;
	QueuedGlyph queued;
	// Held by value, so a later Clear of the table leaves queued glyphs drawable.
	queued.Glyph = *glyph;
	queued.X = penX;
	queued.Y = -penY;
	queued.ScaleX = scaleX;
	queued.ScaleY = scaleY;
	queued.WrapWidth = wrapWidth;
	queued.WrapHeight = wrapHeight;
	queued.LineSpacing = lineSpacing;
	queued.TopColor = top;
	queued.BottomColor = gradient ? bottom : top;
	queued.LineHeight = lineHeight;
	QueuedGlyphs.push(queued);
	penX += lineHeight * glyph->WidthScale * scaleX;
}

bool NGlyphSet::DrawsNothing(NRenderableInst*)
{
	return QueuedGlyphs.Count == 0 || VertBuf == nullptr;
}

void NGlyphSet::RenderWith(NRenderer* renderer, NRenderableInst*)
{
	if (!VertBuf || !renderer)
		return;
	NTextQuadWriter writer(VertBuf);
	int vertices = 0;
	// Each quad takes four vertices, so the last one to fit starts at 1020 and the loop ends after
	// 256 glyphs.
	for (uint32_t i = 0; i < QueuedGlyphs.Count && vertices <= MaxVertices - 1; ++i)
	{
		const QueuedGlyph& q = QueuedGlyphs.Data[i];
		const NGlyph& g = q.Glyph;
		const float lh = q.LineHeight;
		const float left = q.X + lh * q.ScaleX * g.OffsetX;
		// DrawGlyph negated penY and this restores its sign: penY -30 is stored as 30, and line
		// height 20, ScaleY 1 and OffsetY 0.1 give -32.
		const float top = -q.Y - lh * q.ScaleY * g.OffsetY;
		const float w = lh * q.ScaleX * g.WidthScale;
		const float h = lh * q.ScaleY * g.HeightScale;
		writer.Quad(vertices, left, top, w, h, g.U, g.V, g.U + g.UWidth, g.V + g.VHeight, 0.0f, q.TopColor,
		            q.BottomColor);
		vertices += 4;
	}
	writer.Unlock();
	if (QueuedGlyphs.Count > 0 && vertices > 0)
	{
		renderer->setVertexBuffer(VertBuf);
		renderer->setIndexBuffer(IndBuf);
		// Two triangles per four-vertex quad: 12 vertices give 6.
		renderer->render(vertices / 2);
	}
	// Otherwise the queue stays and the next call draws the same glyphs again.
	if (renderer->bTextQueueConsumed)
		QueuedGlyphs.clear();
}

void NGlyphSet::ReleaseDynamic()
{
	DeleteBuffers();
}

void NGlyphSet::RenewDynamic()
{
	if (!VertBuf)
		VertBuf = CreateTextVertexBuffer(MaxVertices);
	if (!IndBuf)
		IndBuf = CreateTextIndexBuffer(MaxVertices / 4);
	NRenderer::GetInstance()->RegisterDynamicResource(this);
}

void NGlyphSet::Clear()
{
	Glyphs.clear();
}
