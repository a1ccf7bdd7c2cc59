/*
 * Queues text during a frame, draws the queue as textured quads, and measures text for layout.
 * Drawing calls copy each string into the fixed FrameText buffer and push an entry that points
 * into it; RenderWith later walks the entries, wraps them and writes four vertices per character,
 * drawing whenever the vertex buffer fills. Inline image codes in the text are resolved to glyph
 * sets, which measure and draw themselves. Because entries point into FrameText, a string must
 * stay there until its entry has been rendered or cleared.
 */
#include "render/NFont.h"

#include <cstring>

#include "core/NLog.h"
#include "core/NMessageBox.h"
#include "core/NStringMgr.h"
#include "core/NTickableManager.h"
#include "data/NBinaryReader.h"
#include "render/NGlyphSet.h"
#include "render/NGlyphSetHost.h"
#include "render/NGlyphSetMgr.h"
#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NTextQuads.h"
#include "render/NVertBuf.h"

namespace
{

bool IsSkippedHigh(unsigned char c)
{
	// Callers test only the byte where a character starts. The same values can occur inside a
	// multi-byte UTF-8 sequence, which is stepped over as a whole.
	return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Bytes that end a word for wrapping.
bool IsDelimiter(unsigned char c)
{
	// Zero counts as a delimiter too, which is what ends WordWidth when it is given no end
	// pointer.
	return c <= 0x20 || IsSkippedHigh(c);
}

// Whether an image code starting at p lies wholly before end (null end: unbounded).
bool ImageCodeFits(const unsigned char* p, const unsigned char* end)
{
	return !end || end - p >= NString::ImageCodeBytes;
}

const NColor8 OpaqueBlack(0, 0, 0, 255);
const NColor8 OpaqueWhite(255, 255, 255, 255);

} // namespace

NFont::NFont(EEnforcement) : NMesh(EEnforcement_None)
{
	QueuedStrings.setNoShrink(true);
	// Creates the buffers and registers the font with the renderer, so the renderer must exist
	// before any font does.
	RenewDynamic();
}

NFont::~NFont()
{
	ReleaseDynamic();
	// Without this the renderer would keep a pointer to a destroyed font.
	NRenderer::GetInstance()->UnregisterDynamicResource(this);
	QueuedStrings.free();
	GlyphSetVariants.clear();
	Glyphs.clear();
}

void NFont::LoadMapping(const char* path)
{
	NBinaryReader file;
	if (!file.Open(path))
		return;
	NFontGlyphFile content;
	// The file is read into a local first, so a short one leaves the header words and glyphs as
	// they were.
	if (!ReadFontGlyphFile(file, content))
	{
		NLogDevErrorf("Font glyph file %s is shorter than its header and records.", path);
		return;
	}
	memcpy(HeaderWords, content.HeaderWords, sizeof(HeaderWords));
	// A record replaces an earlier one with the same code; glyphs from a previous load that this
	// file does not name stay.
	for (const NFontGlyphRecord& record : content.Records)
		Glyphs[record.Code] = record.Mapping;
}

void NFont::DrawText_Legacy(const char* text, int len, float x, float y, float scaleX, float scaleY, NColor8 top,
                            NColor8 bottom, bool gradient, float wrapWidth, float wrapHeight, float lineSpacing,
                            bool reuse)
{
	if (len < 1 || !text)
		return;
	QueuedString s;
	s.X = x;
	s.Y = y;
	s.ScaleX = scaleX;
	s.ScaleY = scaleY;
	s.WrapWidth = wrapWidth;
	s.WrapHeight = wrapHeight;
	s.LineSpacing = lineSpacing;
	s.TopColor = top;
	// Without a gradient the bottom colour is replaced by the top one, so rendering needs no
	// separate case.
	s.BottomColor = gradient ? bottom : top;
	// Reuse compares the pointer, not the characters, so the caller must not have changed the text
	// since the last call. The earlier copy is the last thing in the buffer: for a 4-character
	// string stored at offset 20, FrameTextUsed is 25 and LastTextSize 5, which leads back to 20.
	// The length also comes from that copy, not from len.
	if (text == LastText && reuse && LastTextSize > 0 && FrameTextUsed >= LastTextSize)
	{
		s.Text = FrameText + FrameTextUsed - LastTextSize;
		s.Length = LastTextSize - 1;
		QueuedStrings.push(s);
		return;
	}
	// The sum is taken in 64 bits so a very large len cannot overflow past the check. Text that
	// does not fit is dropped whole.
	if ((int64_t)FrameTextUsed + len + 1 > FrameTextSize)
	{
		NMessageBox::Show("Font rendering exceeded maximum characters per frame.", "Dev Error", 1);
		return;
	}
	LastText = text;
	LastTextSize = len + 1;
	memcpy(FrameText + FrameTextUsed, text, (size_t)len);
	FrameText[FrameTextUsed + len] = 0;
	s.Text = FrameText + FrameTextUsed;
	s.Length = len;
	QueuedStrings.push(s);
	FrameTextUsed += len + 1;
}

void NFont::DrawShadowedText_Legacy(const char* text, int len, float x, float y, float scaleX, float scaleY,
                                    NColor8 top, NColor8 bottom, bool gradient, float wrapWidth, float wrapHeight,
                                    float lineSpacing, float shadowX, float shadowY)
{
	const NColor8 shadowTop(0, 0, 0, top.a);
	const NColor8 shadowBottom(0, 0, 0, bottom.a);
	// The queue length before the shadow shows afterwards whether the shadow was accepted.
	const uint32_t queued = QueuedStrings.Count;
	// The shadow is queued first so the text is drawn over it. It makes a fresh copy of the
	// string, which the text then shares through reuse, so the pair takes buffer space only once.
	DrawText_Legacy(text, len, x + shadowX, y + shadowY, scaleX, scaleY, shadowTop, shadowBottom, false, wrapWidth,
	                wrapHeight, lineSpacing, false);
	// A refused shadow means the text would be refused too (unless it can share an earlier copy):
	// one string, one message.
	if (QueuedStrings.Count == queued && text != LastText)
		return;
	DrawText_Legacy(text, len, x, y, scaleX, scaleY, top, bottom, gradient, wrapWidth, wrapHeight, lineSpacing, true);
}

void NFont::DrawText(const NFontParams& params)
{
	const char* text = params.Text.getString();
	if (!text)
		return;
	// A negative length stands for the whole string.
	const int len = params.Length < 0 ? params.Text.GetLength() : params.Length;
	// Compares squared distances: a shadow offset no longer than 0.01 units counts as no shadow.
	if (params.ShadowOffsetX * params.ShadowOffsetX + params.ShadowOffsetY * params.ShadowOffsetY > 0.0001f)
		DrawShadowedText_Legacy(text, len, params.X, params.Y, params.ScaleX, params.ScaleY, params.TopColor,
		                        params.BottomColor, params.bGradient, params.WrapWidth, params.WrapHeight,
		                        params.LineSpacing, params.ShadowOffsetX, params.ShadowOffsetY);
	else
		DrawText_Legacy(text, len, params.X, params.Y, params.ScaleX, params.ScaleY, params.TopColor,
		                params.BottomColor, params.bGradient, params.WrapWidth, params.WrapHeight, params.LineSpacing,
		                false);
}

// Reads an image code of one marker byte, two 4-byte name ids and, at offset 9, a flag that turns
// the name overrides off. The result can be null, which the callers check before using it.
NGlyphSet* NFont::ResolveImage(const unsigned char* code, NInlinedImage& image)
{
	// After its marker byte the code holds the two names' ids, little-endian; callers checked that
	// the whole code lies within the text, so the reads cannot fail.
	int32_t setId = 0, glyphId = 0;
	NBinaryReader ids;
	const bool whole = ids.OpenMemory(code + 1, 8) && ids.ReadI32LE(setId) && ids.ReadI32LE(glyphId);
	(void)whole;
	image.SetName = NHashedString::FromID(setId);
	image.GlyphName = NHashedString::FromID(glyphId);
	image.bNoOverride = code[9] != 0;
	NGlyphSetMgr* mgr = NGlyphSetMgr::GetInstance();
	if (!image.bNoOverride)
	{
		NGlyphSetHost::CallOverrideInputGlyphSetName(image.SetName);
		mgr->OverrideGlyphSetName(image.SetName);
	}
	// The variant is looked up after the overrides, under the set name they leave behind.
	const NHashedString variant = GlyphSetVariants[image.SetName];
	return mgr->GetGlyphSet(image.SetName, variant);
}

// Adds up the width from p to the next delimiter or the end. On a delimiter the result is 0, so a
// space does not by itself push the text onto a new line while the line still fits.
float NFont::WordWidth(const unsigned char* p, const unsigned char* end, float scaleX)
{
	const float lh = LineHeight();
	float width = 0.0f;
	while ((!end || p < end) && !IsDelimiter(*p))
	{
		if (*p == NString::ImageCodeByte)
		{
			if (!ImageCodeFits(p, end))
			{
				++p;
				continue;
			}
			// An image counts as part of the word it touches, so the two wrap together. Stepping
			// over the whole code keeps its id bytes, which can hold any value, from being read as
			// delimiters or characters.
			NInlinedImage image;
			if (NGlyphSet* set = ResolveImage(p, image))
			{
				float unusedHeight = 0.0f;
				set->MeasureGlyph(image.GlyphName, lh, width, unusedHeight, scaleX, 1.0f, 0.0f, 0.0f, 0.0f);
			}
			p += NString::ImageCodeBytes;
			continue;
		}
		int count = 0;
		const uint16_t code = NUTF8Helper::GetCodePoint(p, &count);
		if (count > 0)
			if (const NFontMapping* m = Glyphs(code))
				width += (m->PreSpacing + m->Width + m->PostSpacing) * scaleX;
		// At least one byte is consumed even when no character could be decoded, so the loop
		// cannot stall.
		p += count > 0 ? count : 1;
	}
	return width;
}

// Returns the position where measuring stopped, so a caller can carry on from there with the text
// that did not fit the box.
const char* NFont::MeasureText_Legacy(const char* text, int len, float& width, float& height, float scaleX,
                                      float scaleY, float wrapWidth, float wrapHeight, float lineSpacing,
                                      bool insertBreaks)
{
	const float lh = LineHeight();
	const float advance = lh * scaleY * lineSpacing;
	// One positive side turns on both limits. A caller that passes only a width therefore gets a
	// box of height 0, which the first line already exceeds.
	const bool wrapping = wrapWidth > 0.0f || wrapHeight > 0.0f;
	width = 0.0f;
	height = lh * scaleY;
	if (!text)
		return text;
	float lineWidth = 0.0f;
	int n = 0;
	unsigned char* p = (unsigned char*)text;
	// n counts steps through the text, not bytes: an image code or a multi-byte character is one
	// step. A line wrap does not count.
	while (*p != 0 && n < len)
	{
		if (wrapping)
		{
			const float word = WordWidth(p, nullptr, scaleX);
			// The height already includes the line about to be filled, so a line that does not fit
			// is taken off again. With a line height and advance of 20 and a box of 50, the height
			// goes 20, 40, 60 and is then reported as 40.
			if (height > wrapHeight)
			{
				height = height - advance > 0.0f ? height - advance : 0.0f;
				break;
			}
			// At each character only the rest of its word is measured, which together with the
			// line so far gives the same total throughout the word. A word wider than the box adds
			// empty lines until the height check above ends the loop.
			if (lineWidth + word > wrapWidth)
			{
				width = width > lineWidth ? width : lineWidth;
				lineWidth = 0.0f;
				height += advance;
				// Overwrites the byte before the word, usually its space, in the caller's own
				// text, which must therefore be writable. The byte is already behind p, so the new
				// break is not counted a second time.
				if (insertBreaks && p != (unsigned char*)text)
					p[-1] = '\n';
				// Without a positive line advance the height never passes the box: stop here.
				if (advance <= 0.0f)
					break;
				continue;
			}
		}
		const unsigned char c = *p;
		if (c == '\n')
		{
			width = width > lineWidth ? width : lineWidth;
			lineWidth = 0.0f;
			height += advance;
			++p;
		}
		else if (c < 0x20 || IsSkippedHigh(c))
			++p;
		else if (c == NString::ImageCodeByte)
		{
			NInlinedImage image;
			if (NGlyphSet* set = ResolveImage(p, image))
			{
				// The glyph's height goes to a local that is thrown away, so an image widens the
				// line but does not make it taller.
				float unusedHeight = height;
				set->MeasureGlyph(image.GlyphName, lh, lineWidth, unusedHeight, scaleX, scaleY, 0.0f, 0.0f,
				                  lineSpacing);
			}
			p += NString::ImageCodeBytes;
		}
		else
		{
			int count = 0;
			const uint16_t code = NUTF8Helper::GetCodePoint(p, &count);
			if (count > 0)
				if (const NFontMapping* m = Glyphs(code))
					lineWidth += (m->PreSpacing + m->Width + m->PostSpacing) * scaleX;
			p += count > 0 ? count : 1;
		}
		++n;
	}
	// The last line has no break after it, so its width is compared here.
	width = width > lineWidth ? width : lineWidth;
	return (const char*)p;
}

const char* NFont::MeasureText(const NFontParams& params, float& width, float& height)
{
	const char* text = params.Text.getString();
	const int len = params.Length < 0 ? params.Text.GetLength() : params.Length;
	// With bInsertBreaks set, the line breaks are written straight into the text that getString
	// returned.
	return MeasureText_Legacy(text, len, width, height, params.ScaleX, params.ScaleY, params.WrapWidth,
	                          params.WrapHeight, params.LineSpacing, params.bInsertBreaks);
}

bool NFont::DrawsNothing(NRenderableInst*)
{
	return QueuedStrings.Count == 0 || VertBuf == nullptr;
}

void NFont::RenderWith(NRenderer* renderer, NRenderableInst*)
{
	if (QueuedStrings.Count > 0 && VertBuf && renderer)
	{
		const float lh = LineHeight();
		NTextQuadWriter writer(VertBuf);
		writer.Lock();
		int vertices = 0;
		// The buffer has to be unlocked before it is drawn, and it is locked again only when more
		// quads may follow. Each quad has four vertices and two triangles, so 400 vertices are
		// drawn as 200 triangles.
		auto flush = [&](bool more)
		{
			writer.Unlock();
			if (vertices > 0)
			{
				renderer->setVertexBuffer(VertBuf);
				renderer->setIndexBuffer(IndBuf);
				renderer->render(vertices / 2);
			}
			vertices = 0;
			if (more)
				writer.Lock();
		};
		for (uint32_t si = 0; si < QueuedStrings.Count; ++si)
		{
			const QueuedString& s = QueuedStrings.Data[si];
			const unsigned char* p = (const unsigned char*)s.Text;
			const unsigned char* end = p + s.Length;
			const float sx = s.ScaleX, sy = s.ScaleY;
			const float advance = lh * sy * s.LineSpacing;
			const bool wrapping = s.WrapWidth > 0.0f || s.WrapHeight > 0.0f;
			// String positions grow downward while the pen's y grows upward, so y is negated and
			// each new line subtracts the advance.
			float penX = s.X, penY = -s.Y;
			for (;;)
			{
				// The end of the string reads as a zero byte, which lets one test below handle
				// both the length limit and a terminator inside the text.
				const unsigned char c = p < end ? *p : 0;
				if (wrapping && c != '\n')
				{
					// Stops once the bottom of the current line would fall below the box. With Y =
					// 10, a box height of 50 and lines of 20, the pen starts lines at -10 and -30;
					// at -50 the bottom would be -70, past the limit of -60.
					if (penY - lh * sy < -(s.Y + s.WrapHeight))
						break;
					if (penX + WordWidth(p, end, sx) > s.X + s.WrapWidth)
					{
						// A word that does not fit a fresh line never will: each further line only
						// moves down until the box is left, so the rest of the string is dropped now.
						if (penX == s.X)
							break;
						penX = s.X;
						penY -= advance;
						continue;
					}
				}
				if (c == 0)
					break;
				if (c == '\n')
				{
					penX = s.X;
					penY -= advance;
					++p;
				}
				else if (c < 0x20 || IsSkippedHigh(c))
					++p;
				else if (c == NString::ImageCodeByte)
				{
					if (!ImageCodeFits(p, end))
					{
						++p;
						continue;
					}
					NInlinedImage image;
					if (NGlyphSet* set = ResolveImage(p, image))
					{
						NColor8 top = s.TopColor, bottom = s.BottomColor;
						if (bUntintedGlyphs)
						{
							// Untinted images keep their own colours by being drawn in white.
							// Opaque black at both top and bottom marks a shadow, which stays
							// black.
							const bool shadow = top == OpaqueBlack && bottom == OpaqueBlack;
							top = bottom = shadow ? OpaqueBlack : OpaqueWhite;
						}
						set->DrawGlyph(image.GlyphName, lh, penX, penY, sx, sy, top, bottom, true, s.WrapWidth,
						               s.WrapHeight, s.LineSpacing);
					}
					p += NString::ImageCodeBytes;
				}
				else
				{
					int count = 0;
					const uint16_t code = NUTF8Helper::GetCodePoint(p, &count);
					const NFontMapping* m = count > 0 ? Glyphs(code) : nullptr;
					if (m)
					{
						const float left = penX + m->PreSpacing * sx;
						// Half the difference between line height and glyph width, as a fraction
						// of the line height: a glyph 16 wide on a line of 32 gives 16 / 64 =
						// 0.25. A zero line height gives 0 instead of dividing by it.
						const float a = lh != 0.0f ? (lh - m->Width) / (2.0f * lh) : 0.0f;
						writer.Quad(vertices, left, penY, m->Width * sx, lh * sy, m->U0, m->V0, m->U1, m->V1, a,
						            s.TopColor, s.BottomColor);
						vertices += 4;
						penX = left + (m->Width + m->PostSpacing) * sx;
					}
					p += count > 0 ? count : 1;
				}
				// At most one quad is added between two of these tests, so the buffer is drawn as
				// soon as it is full. This relies on MaxVertices being a multiple of four;
				// otherwise the last quad would run past the end.
				if (vertices > MaxVertices - 1)
					flush(true);
			}
		}
		flush(false);
	}
	FrameTextUsed = 0;
	// The copies are gone, so a later reuse request must copy again.
	LastText = nullptr;
	LastTextSize = 0;
	// Without the flag the entries stay queued until a later render that has it set, or until
	// Tick_CommitUpdate clears them.
	if (renderer && renderer->bTextQueueConsumed)
		QueuedStrings.clear();
}

void NFont::ReleaseDynamic()
{
	DeleteBuffers();
}

void NFont::RenewDynamic()
{
	FrameTextUsed = 0;
	// Existing buffers are kept, so calling this again does not leak them. The index buffer is
	// sized in quads, one for every four vertices.
	if (!VertBuf)
		VertBuf = CreateTextVertexBuffer(MaxVertices);
	if (!IndBuf)
		IndBuf = CreateTextIndexBuffer(MaxVertices / 4);
	NRenderer::GetInstance()->RegisterDynamicResource(this);
}

void NFont::Tick_CalcUpdate(float, unsigned char) {}

void NFont::Tick_CommitUpdate(float, unsigned char)
{
	// Drops whatever is still queued, rendered or not. The buffer position, the queue and the
	// reuse record are reset together, because entries and reuse both refer to text in FrameText
	// that new strings will overwrite.
	FrameTextUsed = 0;
	QueuedStrings.clear();
	LastText = nullptr;
	LastTextSize = 0;
}
