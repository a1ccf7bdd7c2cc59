#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "render/NRenderPathAsset.h"
#include "render/NTextureFormat.h"

// An off-screen surface: a framebuffer with one colour texture and a depth-stencil renderbuffer. Its colour texture is
// published to the texture manager under the target's name. The renderer lists every built target and, at each reset,
// rebuilds in place those whose size changed.
class NRenderTarget : public NRenderPathAsset
{
	NRTTI_DECLARE(NRenderTarget, NRenderPathAsset)

public:
	// Stores the values and builds the GL objects (initTarget(name, false)).
	NRenderTarget(EEnforcement, NHashedString name, int width, int height, NTextureFormat format, bool mips,
	              bool depthStencil);
	// free(false); the renderer's current target becomes none when it was this one.
	~NRenderTarget() override;

	// The constructor's steps for an object whose base is already built.
	void ConstructExternally(NHashedString name, int width, int height, NTextureFormat format, bool mips,
	                         bool depthStencil);
	// Makes the GL objects; unless rebuilding, joins the renderer's list and takes name (when not
	// null); then publishes the colour texture under the target's name. A first build while the
	// renderer defers targets (NRenderer::bDeferTargetBuild) joins the list and publishes the name
	// with no GL objects yet: BuildIfDeferred makes them when the target is first needed.
	void initTarget(NHashedString name, bool rebuild);
	// Makes the GL objects of a deferred target at its current size and gives its published entry the
	// texture; nothing for a target that is built. The renderer calls it when the target is first drawn into,
	// sampled or read back.
	void BuildIfDeferred();
	// Unloads the texture entry and deletes the GL objects; keep leaves the target in the list.
	// Nothing when the GL objects do not exist.
	void free(bool keep);
	// Binds the target for drawing and marks it drawn into.
	void setAsActiveTarget();
	// Does nothing with the GL; returns name.
	const char* setTargetAsTexture(const char* name);
	// Copies at most min(bytes, Width x Height x 4) bytes of the colour texture, bottom row first
	// (building a deferred target first).
	void CopyToBuffer(NColor8* out, unsigned bytes);
	void CopyToBuffer(NColor32f* out, unsigned bytes);
	void CopyFromBuffer(NColor8* in, unsigned bytes);
	void CopyFromBuffer(NColor32f* in, unsigned bytes);

protected:
	// For derived targets that compute their size before calling ConstructExternally.
	struct NDeferConstruction
	{
	};
	NRenderTarget(EEnforcement, NDeferConstruction);

public:
	int32_t Width = 0;
	int32_t Height = 0;
	NTextureFormat Format = NTF_NONE;
	bool bMips = false;
	// Set whenever the GL objects are made: every target gets a depth-stencil buffer.
	bool bDepthStencil = false;
	// The name the colour texture is cached under; gNullStr for none.
	NHashedString Name;
	// NGLObjectRenderTarget, NGLObjectTexture and NGLObjectRenderBuffer handles.
	void* RenderTarget = nullptr;
	void* Texture = nullptr;
	void* Depth = nullptr;
	// Drawn into since the mip chain was last generated.
	bool bActive = false;
	// The size the GL objects were made at; a reset rebuilds the target only when Width or Height
	// differs from it.
	int32_t BuiltWidth = 0;
	int32_t BuiltHeight = 0;
	// Listed and named, but its GL objects wait for the target's first use.
	bool bDeferred = false;
};
