#include "render/NRenderTarget.h"

#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

NRenderTarget::NRenderTarget(EEnforcement, NHashedString name, int width, int height, NTextureFormat format, bool mips,
                             bool depthStencil)
    : NRenderPathAsset(EEnforcement_None)
{
	ConstructExternally(name, width, height, format, mips, depthStencil);
}

NRenderTarget::NRenderTarget(EEnforcement, NDeferConstruction) : NRenderPathAsset(EEnforcement_None) {}

NRenderTarget::~NRenderTarget()
{
	free(false);
	// The renderer keeps the last frame's target after the frame; a reader between frames (a pipeline
	// switch that draws and then restores it) must not find a deleted one.
	if (NRenderer* renderer = NRenderer::Instance; renderer != nullptr && renderer->CurrentTarget == this)
		renderer->CurrentTarget = nullptr;
}

void NRenderTarget::ConstructExternally(NHashedString name, int width, int height, NTextureFormat format, bool mips,
                                        bool depthStencil)
{
	Name = gNullStr;
	bActive = false;
	Width = width;
	Height = height;
	Format = format;
	bMips = mips;
	bDepthStencil = depthStencil;
	initTarget(name, false);
}

void NRenderTarget::initTarget(NHashedString name, bool rebuild)
{
	// The name is taken first so that a report about the new framebuffer can name the target.
	if (!rebuild && name != gNullStr)
		Name = name;
	NRenderer* renderer = NRenderer::GetInstance();
	if (!rebuild && renderer->bDeferTargetBuild)
	{
		// Published without a texture, so the name finds the target before its surface exists.
		bDeferred = true;
		renderer->RenderTargets.push(this);
		if (Name != gNullStr)
			NTexMgr::GetInstance()->registerRenderTargetTexture(nullptr, Name, this);
		return;
	}
	renderer->initRenderTarget(this, RenderTarget, Texture, Depth, rebuild);
	if (Name != gNullStr)
		NTexMgr::GetInstance()->registerRenderTargetTexture(Texture, Name, this);
}

void NRenderTarget::BuildIfDeferred()
{
	if (!bDeferred)
		return;
	bDeferred = false;
	// Already listed: built as a rebuild. The entry published for it takes the texture in place, so a
	// caller holding that entry (a texture lock, a parameter's binding) goes on with it.
	NRenderer::GetInstance()->initRenderTarget(this, RenderTarget, Texture, Depth, true);
	if (Name == gNullStr)
		return;
	NTexMgr* textures = NTexMgr::GetInstance();
	NTexture* published = textures->get(Name);
	if (published == nullptr)
		textures->registerRenderTargetTexture(Texture, Name, this);
	else if (published->Target == this)
		published->Texture = Texture;
}

void NRenderTarget::free(bool keep)
{
	if (bDeferred)
	{
		// Never built: only the published name and the list membership go.
		if (!keep)
		{
			bDeferred = false;
			NTexMgr::GetInstance()->unloadTexture(Name);
			NRenderer::GetInstance()->RenderTargets.eraseElement(this);
		}
		return;
	}
	if (RenderTarget == nullptr && Texture == nullptr && Depth == nullptr)
	{
		// Already freed (a reset in progress, or a second free): only the list membership changes.
		if (!keep)
			NRenderer::GetInstance()->RenderTargets.eraseElement(this);
		return;
	}
	NTexMgr::GetInstance()->unloadTexture(Name);
	NRenderer::GetInstance()->freeRenderTarget(this, RenderTarget, Texture, Depth, keep);
}

void NRenderTarget::setAsActiveTarget()
{
	NRenderer::GetInstance()->setRenderTarget(this);
	bActive = true;
}

const char* NRenderTarget::setTargetAsTexture(const char* name)
{
	NRenderer::GetInstance()->setTextureToTarget(name, RenderTarget);
	return name;
}

void NRenderTarget::CopyToBuffer(NColor8* out, unsigned bytes)
{
	BuildIfDeferred();
	NRenderer::GetInstance()->CopySurfaceToBuffer(Texture, out, bytes);
}

void NRenderTarget::CopyToBuffer(NColor32f* out, unsigned bytes)
{
	NRenderer::GetInstance()->CopySurfaceToBuffer(Texture, out, bytes);
}

void NRenderTarget::CopyFromBuffer(NColor8* in, unsigned bytes)
{
	NRenderer::GetInstance()->CopyBufferToSurface(Texture, in, bytes);
}

void NRenderTarget::CopyFromBuffer(NColor32f* in, unsigned bytes)
{
	NRenderer::GetInstance()->CopyBufferToSurface(Texture, in, bytes);
}
