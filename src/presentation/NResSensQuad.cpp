/*
 * Keeps a full-screen quad mesh in step with the render size. Both constructors, SetScale and
 * ResolutionChanged end in CreateBuffers, which asks BufferSize for the dimensions and has
 * NPrimGen fill this mesh again. The scales and bNonVirtual must be set before that call, because
 * BufferSize reads them.
 */
#include "presentation/NResSensQuad.h"

#include "core/NHashedString.h"
#include "data/NConfigFile.h"
#include "presentation/NGameView.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NVertBuf.h"

NResSensQuad::NResSensQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	CreateBuffers(NGameView::Get().GetRenderWidth(), NGameView::Get().GetRenderHeight());
}

NResSensQuad::NResSensQuad(EEnforcement, float xScale, float yScale, bool nonVirtual)
    : NMesh(EEnforcement_None), XScale(xScale), YScale(yScale), bNonVirtual(nonVirtual)
{
	CreateBuffers(NGameView::Get().GetRenderWidth(), NGameView::Get().GetRenderHeight());
}

NResSensQuad::~NResSensQuad()
{
	DeleteBuffers();
}

void NResSensQuad::SetScale(float xScale, float yScale)
{
	XScale = xScale;
	YScale = yScale;
	CreateBuffers(NGameView::Get().GetRenderWidth(), NGameView::Get().GetRenderHeight());
}

void NResSensQuad::CreateBuffers(int width, int height)
{
	// The old buffers go first, since the generator puts the new ones on this same mesh.
	DeleteBuffers();
	int quadWidth = 0, quadHeight = 0;
	BufferSize(width, height, quadWidth, quadHeight);
	NPrimGen::CreateFullscreenQuad(*this, quadWidth, quadHeight, false);
}

void NResSensQuad::BufferSize(int width, int height, int& outWidth, int& outHeight) const
{
	if (bNonVirtual)
	{
		static const NHashedString Video("Video");
		static const NHashedString Tate("Tate");
		// The render size arrives already turned for a quarter-turned display; turn it back.
		if (NConfigFile::GetInstance()->GetVariableValue_Int(Video, Tate) % 2 != 0)
		{
			const int swap = width;
			width = height;
			height = swap;
		}
	}
	// XScale applies to the width after the exchange: a 1080 x 1920 render with an odd Tate and
	// both scales 0.5 gives 960 x 540.
	outWidth = ScaleX(width);
	outHeight = ScaleY(height);
}

int NResSensQuad::ScaleX(int n) const
{
	return ScaleDimension(n, XScale);
}

int NResSensQuad::ScaleY(int n) const
{
	return ScaleDimension(n, YScale);
}

void NResSensQuad::ResolutionChanged(int width, int height)
{
	CreateBuffers(width, height);
}
