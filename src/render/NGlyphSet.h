#pragma once

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "render/NMesh.h"

// One named picture of a glyph set. Sizes and offsets are in line heights of the font that
// queues the glyph; texture values are fractions of the atlas.
struct NGlyph
{
	float U = 0.0f;
	float V = 0.0f;
	float UWidth = 0.0f;
	float VHeight = 0.0f;
	// Drawn size; WidthScale is also the pen advance.
	float WidthScale = 0.0f;
	float HeightScale = 0.0f;
	// Offset from the pen, to the right and downwards.
	float OffsetX = 0.0f;
	float OffsetY = 0.0f;
};

// A renderable holding named pictures on one atlas, drawn inline with text. Fonts queue glyphs
// on it while they draw; the set draws its queue when its own render group is drawn.
class NGlyphSet : public NMesh
{
	NRTTI_DECLARE(NGlyphSet, NMesh)

public:
	// A glyph queued since the set last drew.
	struct QueuedGlyph
	{
		NGlyph Glyph;
		// Pen position in pixels, y growing downwards.
		float X = 0.0f;
		float Y = 0.0f;
		float ScaleX = 1.0f;
		float ScaleY = 1.0f;
		// Stored, not used in drawing.
		float WrapWidth = 0.0f;
		float WrapHeight = 0.0f;
		float LineSpacing = 1.0f;
		NColor8 TopColor;
		NColor8 BottomColor;
		// Line height in pixels of the font that queued the glyph.
		float LineHeight = 0.0f;
	};

	// Vertices of the set's buffer: at most MaxVertices / 4 glyphs are drawn per draw.
	static constexpr int MaxVertices = 1024;

	// Empty table and queue, then RenewDynamic (needs a current GL context).
	explicit NGlyphSet(EEnforcement);
	// Deletes the buffers and unregisters from the renderer's dynamic resources.
	~NGlyphSet() override;

	// Adds the glyph under name; a name already present keeps its first glyph.
	void AddGlyph(const NGlyph& glyph, NHashedString name);
	// A copy of the glyph, or an all-zero glyph when the name is absent.
	NGlyph GetGlyph(NHashedString name);
	// Adds lineHeight x WidthScale x scaleX to width when the name is present.
	void MeasureGlyph(NHashedString name, float lineHeight, float& width, float& height, float scaleX, float scaleY,
	                  float wrapWidth, float wrapHeight, float lineSpacing);
	// Queues the glyph at the pen (penY is the font's vertex y, minus pixels downwards) and moves
	// penX by its advance; nothing when the name is absent.
	void DrawGlyph(NHashedString name, float lineHeight, float& penX, float& penY, float scaleX, float scaleY,
	               NColor8 top, NColor8 bottom, bool gradient, float wrapWidth, float wrapHeight, float lineSpacing);
	// Draws the first MaxVertices / 4 queued glyphs in one call and empties the queue while the
	// renderer consumes queued draws.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	// True while no glyph is queued (or there is no vertex buffer).
	bool DrawsNothing(NRenderableInst* instance) override;
	void ReleaseDynamic() override;
	void RenewDynamic() override;
	// Removes every glyph.
	void Clear();

	NUtilMap<NGlyph, NHashedString> Glyphs;
	NUtilVector<QueuedGlyph> QueuedGlyphs;
};
