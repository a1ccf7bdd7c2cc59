/*
 * Sizes a render target from the render resolution. The constructor and ResolutionChanged both go
 * through ScaledSize, which scales each side and lets FitSize clamp the result. The constructor
 * then builds the target, while a later change only writes Width and Height.
 */
#include "presentation/NResSensTarget.h"

#include "core/NLog.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"

namespace
{

// The scaled render size, fitted; a cut is reported once per target made or resized.
void ScaledSize(const NResSensTarget& target, NHashedString name, int width, int height, int& outWidth, int& outHeight)
{
	outWidth = target.ScaleX(width);
	outHeight = target.ScaleY(height);
	// FitSize overwrites both sides in place, so the message scales them again to show the size
	// before the cut.
	if (!NResSensTarget::FitSize(outWidth, outHeight))
		NLogDevErrorf(
		    "render target '%s': %d x %d of the render size is larger than the renderer allows; cut to %d x %d",
		    name != gNullStr ? name.getString() : "(unnamed)", target.ScaleX(width), target.ScaleY(height), outWidth,
		    outHeight);
}

} // namespace

NResSensTarget::NResSensTarget(EEnforcement, NHashedString name, NTextureFormat format, bool mips, bool depthStencil)
    : NResSensTarget(EEnforcement_None, 1.0f, 1.0f, name, format, mips, depthStencil)
{
}

// The base is constructed deferred because the size depends on XScale and YScale, which are
// initialised after it; ConstructExternally finishes the job.
NResSensTarget::NResSensTarget(EEnforcement, float xScale, float yScale, NHashedString name, NTextureFormat format,
                               bool mips, bool depthStencil)
    : NRenderTarget(EEnforcement_None, NDeferConstruction()), XScale(xScale), YScale(yScale)
{
	int width = 0, height = 0;
	ScaledSize(*this, name, NGameView::Get().GetRenderWidth(), NGameView::Get().GetRenderHeight(), width, height);
	ConstructExternally(name, width, height, format, mips, depthStencil);
}

int NResSensTarget::ScaleX(int n) const
{
	return ScaleDimension(n, XScale);
}

int NResSensTarget::ScaleY(int n) const
{
	return ScaleDimension(n, YScale);
}

void NResSensTarget::ResolutionChanged(int width, int height)
{
	ScaledSize(*this, Name, width, height, Width, Height);
}

bool NResSensTarget::FitSize(int& width, int& height)
{
	// GL refuses a framebuffer without pixels; the smallest target is one pixel.
	if (width < 1)
		width = 1;
	if (height < 1)
		height = 1;
	const int limit = NRenderer::GetInstance()->MaxRenderTargetSize;
	if (limit <= 0)
		return true;
	// Each side is cut on its own, so the proportions can change: with a limit of 4096, 8192 x
	// 1024 becomes 4096 x 1024 and the result is false. Raising a side to 1 does not count as a
	// cut.
	bool fits = true;
	if (width > limit)
	{
		width = limit;
		fits = false;
	}
	if (height > limit)
	{
		height = limit;
		fits = false;
	}
	return fits;
}

bool NResSensTarget::WithinLimit(int width, int height)
{
	const int limit = NRenderer::GetInstance()->MaxRenderTargetSize;
	return limit <= 0 || (width <= limit && height <= limit);
}
