#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NTickable.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "render/NFontGlyphFile.h"
#include "render/NMesh.h"

// What callers fill for NFont::DrawText and NFont::MeasureText.
struct NFontParams
{
	NString Text;
	// Bytes to use; negative means the whole of Text.
	int32_t Length = -1;
	// Top-left corner in pixels, y growing downwards.
	float X = 0.0f;
	float Y = 0.0f;
	float ScaleX = 1.0f;
	float ScaleY = 1.0f;
	NColor8 TopColor = NColor8(255, 255, 255, 255);
	NColor8 BottomColor = NColor8(255, 255, 255, 255);
	// When false TopColor is used for all four vertices.
	bool bGradient = false;
	// Wrap box in pixels from (X, Y); wrapping is on when either is above 0.
	float WrapWidth = 0.0f;
	float WrapHeight = 0.0f;
	// Measuring only: turn the delimiter before each wrapped word into a line feed.
	bool bInsertBreaks = false;
	// Read by nothing.
	float Unused = 1.0f;
	// Line advance as a multiple of the line height.
	float LineSpacing = 1.0f;
	// Drop-shadow offset in pixels; none when its squared length is at most 0.0001.
	float ShadowOffsetX = 0.0f;
	float ShadowOffsetY = 0.0f;
	// Not read by the font: the shadow colour comes from the text colours.
	NColor8 UnusedShadowColor = NColor8(0, 0, 0, 255);
};

// The decoded form of an inline image code (0x7F, set id, glyph id, flags).
struct NInlinedImage
{
	NHashedString SetName;
	NHashedString GlyphName;
	bool bNoOverride = false;
};

// Bitmap text. Callers queue strings during a frame; when the renderer draws the font's render
// group the font lays them out as one quad per character (and hands inline image codes to
// glyph sets) and empties its queue. The engine tick's commit also empties the queue, so text
// is queued after the tick and before the group is drawn.
class NFont : public NMesh, public NTickableEngine
{
	NRTTI_DECLARE(NFont, NMesh)

public:
	// A string queued this frame; Text points into FrameText.
	struct QueuedString
	{
		const char* Text = nullptr;
		// Bytes of the copy (without its terminating zero).
		int32_t Length = 0;
		float X = 0.0f;
		float Y = 0.0f;
		float ScaleX = 1.0f;
		float ScaleY = 1.0f;
		float WrapWidth = 0.0f;
		float WrapHeight = 0.0f;
		float LineSpacing = 1.0f;
		NColor8 TopColor;
		NColor8 BottomColor;
	};

	static constexpr int FrameTextSize = 8192;
	static constexpr int MaxVertices = 2048;

	// Registers for engine ticks, then RenewDynamic (needs a current GL context).
	explicit NFont(EEnforcement);
	~NFont() override;

	// Reads a ".uv" glyph file through the stream sources into HeaderWords and Glyphs; a missing,
	// short or oversized file changes nothing.
	void LoadMapping(const char* path);

	// Queues len bytes of text (nothing for len < 1 or null text). With reuse and the same
	// pointer as the last copied text, the last copy is queued again without copying.
	void DrawText_Legacy(const char* text, int len, float x, float y, float scaleX, float scaleY, NColor8 top,
	                     NColor8 bottom, bool gradient, float wrapWidth, float wrapHeight, float lineSpacing,
	                     bool reuse);
	// Queues a shadow (colours reduced to their alpha) at the offset, then the text over it.
	void DrawShadowedText_Legacy(const char* text, int len, float x, float y, float scaleX, float scaleY, NColor8 top,
	                             NColor8 bottom, bool gradient, float wrapWidth, float wrapHeight, float lineSpacing,
	                             float shadowX, float shadowY);
	void DrawText(const NFontParams& params);
	// Measures at most len characters; returns the first byte not measured. With insertBreaks
	// the delimiter before each wrapped word is overwritten with a line feed.
	const char* MeasureText_Legacy(const char* text, int len, float& width, float& height, float scaleX, float scaleY,
	                               float wrapWidth, float wrapHeight, float lineSpacing, bool insertBreaks);
	const char* MeasureText(const NFontParams& params, float& width, float& height);

	// Draws the queue in batches of MaxVertices / 4 characters and empties it.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	// True while nothing is queued (or there is no vertex buffer).
	bool DrawsNothing(NRenderableInst* instance) override;
	void ReleaseDynamic() override;
	void RenewDynamic() override;
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Empties the queue and the frame text.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Word 0 is the line height in pixels.
	int32_t HeaderWords[14] = {};
	NUtilMap<NFontMapping, unsigned short> Glyphs;
	// Glyph-set name to the variant this font draws with.
	NUtilMap<NHashedString, NHashedString> GlyphSetVariants;
	// Inline glyphs ignore the text colours (drawn white, or black in an opaque-black shadow).
	bool bUntintedGlyphs = false;
	NUtilVector<QueuedString> QueuedStrings;
	int32_t LastTextSize = 0;
	const char* LastText = nullptr;
	char FrameText[FrameTextSize] = {};
	int32_t FrameTextUsed = 0;

private:
	// Finds the glyph set of an image code after overrides and the font's variant; null when
	// none is registered.
	class NGlyphSet* ResolveImage(const unsigned char* code, NInlinedImage& image);
	// Width in pixels of the word starting at p (up to the next delimiter or end).
	float WordWidth(const unsigned char* p, const unsigned char* end, float scaleX);
	float LineHeight() const { return (float)HeaderWords[0]; }
};
