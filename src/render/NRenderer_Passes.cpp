// The frame walk over the pass tree, the range drawing of render groups and the draw calls.
#include "render/NRenderer.h"

#include <vector>

#include <GL/glew.h>

#include "core/NColor.h"
#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NStringMgr.h"
#include "render/NDrawStats.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NImage.h"
#include "render/NIndBuf.h"
#include "render/NMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderable.h"
#include "render/NShader.h"
#include "render/NVertBuf.h"

namespace
{

// A renderable whose material is missing or gives no technique cannot be drawn; it is skipped
// and reported once per run so a broken asset does not flood the log.
void ReportUndrawable()
{
	// Shared by both callers, RA_AdvanceSimilarRange and RA_DrawTechPass, so one report covers
	// them together.
	static bool bReported = false;
	if (bReported)
		return;
	bReported = true;
	NLogDevError("A renderable without a material or technique was skipped.");
}

NTechnique* TechniqueOf(NRenderableInterface* r, NHashedString passName)
{
	NMaterialInterface* material = r ? r->GetMaterial() : nullptr;
	return material ? material->GetTechniqueForPass(passName) : nullptr;
}

} // namespace

void NRenderer::RenderAll()
{
	// This flag and the reset of bDumpTargets are what set RenderAll apart from RenderAll_Inner;
	// the walk itself is the same. A requested target dump therefore lasts for one RenderAll.
	bTextQueueConsumed = true;
	RA_ClearRenderCache();
	if (RootPass)
		RA_ActOnPass(RootPass);
	CachedTechniqueHandle = nullptr;
	bDumpTargets = false;
	// What the targets hold is known only within one walk: drawing outside it is not followed.
	bTrackClears = false;
	KnownFills.clear();
}

// Walks the same tree from a fresh cache but leaves the text queue flag and the dump request as
// they are. It resets the shared walk state, so it must not be called from within a running walk.
void NRenderer::RenderAll_Inner()
{
	RA_ClearRenderCache();
	if (RootPass)
		RA_ActOnPass(RootPass);
	CachedTechniqueHandle = nullptr;
	bTrackClears = false;
	KnownFills.clear();
}

void NRenderer::RA_ClearRenderCache()
{
	PassName = gNullStr;
	bTargetDirty = false;
	bViewportDirty = false;
	TargetStack.setNoShrink(true);
	ViewportStack.setNoShrink(true);
	// Null stands for the back buffer. RA_SetTarget returns early when the target is unchanged, so
	// the walk counts on the back buffer being bound when it starts.
	CurrentTarget = nullptr;
	CachedShader = nullptr;
	CachedTechnique = nullptr;
	CachedTechniqueHandle = nullptr;
	LastMaterialTemplate = nullptr;
	LastRenderableTemplate = nullptr;
	CurrentRenderable = nullptr;
	CurrentRenderableTemplate = nullptr;
	CurrentRenderableInstance = nullptr;
	CurrentMaterial = nullptr;
	CurrentMaterialTemplate = nullptr;
	CurrentMaterialInstance = nullptr;
	RangeTechnique = nullptr;
	RangeTechniqueHandle = nullptr;
	RangeShader = nullptr;
	CurrentViewport = NRenderViewport();
	DrawRange = nullptr;
	RangeStart = 0;
	RangeEnd = 0;
	KnownFills.clear();
	// From here to the end of the walk, fills are trusted as known and DrawInsideWalk demands a
	// begun technique pass.
	bTrackClears = true;
}

void NRenderer::RA_IteratePasses(const NUtilVector<NRenderPassInterface*>& passes)
{
	// The count is read again after every pass: passes appended meanwhile are visited too.
	for (uint32_t i = 0; i < passes.Count; ++i)
	{
		NRenderPassInterface* pass = passes.Data[i];
		if (pass && pass->bVisible)
			RA_ActOnPass(pass);
	}
}

// Visibility is tested by RA_IteratePasses, not here, so the root pass is walked whatever its
// bVisible says.
void NRenderer::RA_ActOnPass(NRenderPassInterface* pass)
{
	if (!pass)
		return;
	if (pass->IsA(NRenderPass_DrawGroups::StaticGetClassName()))
	{
		// The target and viewport are committed by the first technique pass that draws
		// (RA_DrawTechPass): a target nothing draws into this frame is neither bound nor built.
		NRenderPass_DrawGroups* draw = static_cast<NRenderPass_DrawGroups*>(pass);
		for (uint32_t g = 0; g < draw->Groups.Count; ++g)
		{
			NRenderGroup* group = draw->Groups.Data[g];
			if (group && group->bVisible)
				RA_DrawGroup(group);
		}
	}
	else if (pass->IsA(NRenderPass_SetTarget::StaticGetClassName()))
	{
		NRenderPass_SetTarget* setTarget = static_cast<NRenderPass_SetTarget*>(pass);
		// Pushing only marks the target dirty; the bind waits for a clear or a first draw. With B
		// nested in A the stack goes A, A B, A, and if nothing under B draws or clears, B is never
		// bound.
		TargetStack.push(setTarget->Target);
		bTargetDirty = true;
		RA_IteratePasses(setTarget->Subpasses);
		if (TargetStack.Count > 0)
			TargetStack.setSize(TargetStack.Count - 1);
		// Dirty again after the pop, so that the next draw or clear goes back to the outer target,
		// or to the back buffer when the stack is empty.
		bTargetDirty = true;
	}
	else if (pass->IsA(NRenderPass_SetViewport::StaticGetClassName()))
	{
		NRenderPass_SetViewport* setViewport = static_cast<NRenderPass_SetViewport*>(pass);
		ViewportStack.push(setViewport->Viewport);
		bViewportDirty = true;
		RA_IteratePasses(setViewport->Subpasses);
		if (ViewportStack.Count > 0)
			ViewportStack.setSize(ViewportStack.Count - 1);
		bViewportDirty = true;
	}
	else if (pass->IsA(NRenderPass_Clear::StaticGetClassName()))
	{
		NRenderPass_Clear* clearPass = static_cast<NRenderPass_Clear*>(pass);
		// A clear acts at once on whatever is bound, so the pending target and viewport have to be
		// applied before it.
		RA_CommitChanges();
		if (clearPass->bClearColor && clearPass->bClearDepth)
			clear(clearPass->Color, clearPass->Depth);
		else if (clearPass->bClearColor)
			clearColor(clearPass->Color);
		else if (clearPass->bClearDepth)
			clearDepth(clearPass->Depth);
	}
	else if (pass->IsA(NRenderPass_Subpasses::StaticGetClassName()))
	{
		RA_IteratePasses(static_cast<NRenderPass_Subpasses*>(pass)->Subpasses);
	}
}

void NRenderer::RA_CommitChanges()
{
	if (bTargetDirty)
	{
		if (NCore* core = NCore::GetInstance())
			core->DebuggerHook();
		RA_SetTarget(TargetStack.Count > 0 ? TargetStack.Data[TargetStack.Count - 1] : nullptr);
	}
	// A new target also needs the viewport applied again, even an unchanged one. Both flags are
	// cleared only afterwards because this test still reads bTargetDirty. An empty stack gives the
	// default viewport.
	if (bViewportDirty || bTargetDirty)
		RA_UpdateViewport(ViewportStack.Count > 0 ? ViewportStack.Data[ViewportStack.Count - 1] : NRenderViewport());
	bTargetDirty = false;
	bViewportDirty = false;
}

void NRenderer::RA_SetTarget(NRenderTarget* target)
{
	if (target == CurrentTarget)
		return;
	CurrentTarget = target;
	if (target)
		target->setAsActiveTarget();
	else
		restoreBackBuffer();

	// The dump is taken as the target is bound, so it shows what the target held before the coming
	// draws. The back buffer is never dumped.
	if (bDumpTargets && target && target->Width > 0 && target->Height > 0)
	{
		const int w = target->Width, h = target->Height;
		std::vector<NColor8> pixels((size_t)w * h, NColor8(0, 0, 0, 255));
		target->CopyToBuffer(pixels.data(), (unsigned)(pixels.size() * 4));
		NImage image;
		image.init(w, h, 3, -1);
		// The read-back starts with the bottom row.
		for (int row = 0; row < h; ++row)
			for (int x = 0; x < w; ++x)
				image.setPixel(x, h - 1 - row, pixels[(size_t)row * w + x]);
		if (!image.saveBMP(Text("RENDER_TARGET_OUTPUT_%04d.bmp", DumpCounter)))
			NLogDevErrorf("Could not write RENDER_TARGET_OUTPUT_%04d.bmp", DumpCounter);
		// The number advances even when the write fails, so a failed file leaves a gap in the
		// sequence.
		++DumpCounter;
	}
}

void NRenderer::RA_UpdateViewport(NRenderViewport viewport)
{
	const NViewportPixels pixels = viewport.ToPixels(RenderWidth, RenderHeight);
	glViewport(pixels.Left, pixels.Bottom, pixels.Width, pixels.Height);
	// glViewport does not limit clears; the scissor rectangle does while the scissor test is on,
	// so it is kept equal to the viewport.
	glScissor(pixels.Left, pixels.Bottom, pixels.Width, pixels.Height);
	glDepthRange(viewport.Near, viewport.Far);
	CurrentViewport = viewport;
}

void NRenderer::RA_DrawGroup(NRenderGroup* group)
{
	if (!group)
		return;
	// Sorting for this pass name brings renderables of one technique together, which keeps the
	// number of ranges low. With techniques A A B the loop below handles 0 to 1, then 2.
	group->SortRenderableList(PassName);
	DrawRange = &group->Renderables;
	RangeStart = 0;
	RangeEnd = 0;
	while (DrawRange && RangeStart < (int)DrawRange->Count)
		RA_AdvanceSimilarRange();
}

// Draws one range and moves RangeStart past it. RangeStart must grow on each call or the loop in
// RA_DrawGroup would not end: a skipped renderable adds one, and a range holds at least its first
// renderable.
void NRenderer::RA_AdvanceSimilarRange()
{
	NRenderableInterface* first = DrawRange->Data[RangeStart];
	CurrentRenderable = first;
	CurrentMaterial = first ? first->GetMaterial() : nullptr;
	NTechnique* technique = CurrentMaterial ? CurrentMaterial->GetTechniqueForPass(PassName) : nullptr;
	if (!technique)
	{
		ReportUndrawable();
		++RangeStart;
		return;
	}
	RangeTechnique = technique;
	RangeTechniqueHandle = static_cast<NGLObjectTechnique*>(technique->Handle);
	RangeShader = technique->Shader;

	// Technique, pass and material parameters belong to the old shader, so a shader change drops
	// them together.
	if (RangeShader != CachedShader)
	{
		CachedShader = RangeShader;
		CurrentShaderSet = RangeShader ? RangeShader->Handle : nullptr;
		CurrentTechnique = nullptr;
		CurrentPass = nullptr;
		CachedTechnique = nullptr;
		CachedTechniqueHandle = nullptr;
		LastMaterialTemplate = nullptr;
	}
	if (RangeTechniqueHandle != CachedTechniqueHandle || CachedTechnique != RangeTechnique)
	{
		CachedTechniqueHandle = RangeTechniqueHandle;
		CurrentTechnique = RangeTechniqueHandle;
		CachedTechnique = RangeTechnique;
		CurrentPass = nullptr;
		// A technique without a handle has zero passes: its range is stepped over and nothing is
		// drawn.
		PassCount = RangeTechniqueHandle ? RangeTechniqueHandle->Passes.Count : 0;
	}

	// The range ends after the last renderable from the start on that uses the cached technique;
	// after sorting these lie together.
	RangeEnd = (int)DrawRange->Count;
	// The scan does not stop at the first mismatch. Sorted A A B ends the range at 2; unsorted A B
	// A ends it at 3, with B inside.
	for (int i = RangeStart; i < (int)DrawRange->Count; ++i)
		if (TechniqueOf(DrawRange->Data[i], PassName) == CachedTechnique)
			RangeEnd = i + 1;

	// The whole range is drawn with one technique pass before the next pass starts, which saves
	// switching programs per renderable.
	for (unsigned p = 0; p < PassCount; ++p)
		RA_DrawTechPass(p);
	RangeStart = RangeEnd;
}

void NRenderer::RA_DrawTechPass(unsigned passIndex)
{
	// The pass begins (its target bound, its program built and used, its states set) only at the first
	// renderable that draws: a range that draws nothing this frame costs no program, no state change
	// and no target. Renderables met before that which draw nothing are still told to draw, so they
	// drop what they had queued as they always do; they issue no draw call.
	bool bBegun = false;
	for (int i = RangeStart; i < RangeEnd; ++i)
	{
		NRenderableInterface* r = DrawRange->Data[i];
		if (!r)
			continue;
		CurrentRenderable = r;
		CurrentRenderableTemplate = r->GetTemplate();
		CurrentRenderableInstance = r->GetInstance();
		CurrentMaterial = r->GetMaterial();
		CurrentMaterialTemplate = CurrentMaterial ? CurrentMaterial->GetTemplate() : nullptr;
		CurrentMaterialInstance = CurrentMaterial ? CurrentMaterial->GetInstance() : nullptr;

		// In an unsorted group a renderable that cannot be drawn may stand inside a range.
		if (!CurrentMaterial || !CurrentMaterial->GetTechniqueForPass(PassName))
		{
			ReportUndrawable();
			continue;
		}
		// Visibility is asked of the renderable, its template and its instance, and one hidden
		// level is enough to skip it. A missing instance is allowed, a missing template is not.
		if (!r->bVisible || !CurrentRenderableTemplate || !CurrentRenderableTemplate->bVisible)
			continue;
		if (CurrentRenderableInstance && !CurrentRenderableInstance->bVisible)
			continue;
		if (!bBegun)
		{
			if (CurrentRenderableTemplate->DrawsNothing(CurrentRenderableInstance))
			{
				CurrentRenderableTemplate->RenderWith(this, CurrentRenderableInstance);
				continue;
			}
			// Target and viewport go first, so that the pass begins with the target it will draw
			// into already bound.
			RA_CommitChanges();
			beginPass(passIndex);
			// Attribute locations belong to the program just put in use, so even the same vertex
			// buffer must be set up again. The template caches are emptied likewise, so this pass
			// gets its own parameters.
			BoundVertexBuffer = nullptr;
			LastMaterialTemplate = nullptr;
			LastRenderableTemplate = nullptr;
			bBegun = true;
			// A pass whose program failed to build is never drawn.
			if (!CurrentPass)
				return;
		}

		bool assigned = false;
		if (RangeShader)
		{
			// Template parameters are assigned only when the template differs from the last one,
			// instance parameters for each renderable. Three renderables sharing one material
			// template cost one PS_MATERIAL assignment and three PS_MATINST ones.
			if (CurrentMaterialTemplate != LastMaterialTemplate)
			{
				LastMaterialTemplate = CurrentMaterialTemplate;
				RangeShader->AssignParams(PS_MATERIAL, CurrentMaterialTemplate, PassName, assigned, CurrentPass);
			}
			assigned = false;
			// Without an instance the template supplies the instance parameters, so values from
			// the previous renderable do not stay in force.
			NMaterialInterface* matInst = CurrentMaterialInstance
			                                  ? static_cast<NMaterialInterface*>(CurrentMaterialInstance)
			                                  : CurrentMaterialTemplate;
			RangeShader->AssignParams(PS_MATINST, matInst, PassName, assigned, CurrentPass);
			if (CurrentRenderableTemplate != LastRenderableTemplate)
			{
				LastRenderableTemplate = CurrentRenderableTemplate;
				assigned = false;
				RangeShader->AssignParams(PS_RENDERABLE, CurrentRenderableTemplate, PassName, assigned, CurrentPass);
			}
			assigned = false;
			NRenderableInterface* rendInst = CurrentRenderableInstance
			                                     ? static_cast<NRenderableInterface*>(CurrentRenderableInstance)
			                                     : static_cast<NRenderableInterface*>(CurrentRenderableTemplate);
			RangeShader->AssignParams(PS_RENDINST, rendInst, PassName, assigned, CurrentPass);
		}
		// The template does the drawing and gets the instance, which may be null, as its data.
		CurrentRenderableTemplate->RenderWith(this, CurrentRenderableInstance);
	}
	if (bBegun)
		endPass();
}

// Asked by the draw calls just before they issue GL work. Outside a walk it lets them through.
// Inside one it refuses a draw without a current pass, and otherwise forgets the target's known
// fill, since the draw may change its contents.
bool NRenderer::DrawInsideWalk()
{
	if (!bTrackClears)
		return true;
	// Within a frame walk a draw belongs to a begun technique pass: without one the program and
	// states in use are whatever the last pass left.
	if (CurrentPass == nullptr)
	{
		static bool bReported = false;
		if (!bReported)
			NLogDevError("A draw call outside a technique pass was skipped.");
		bReported = true;
		return false;
	}
	ForgetKnownFill(CurrentTarget);
	return true;
}

const NRenderer::NKnownFill* NRenderer::DrawTargetKnownFill() const
{
	if (!bTrackClears)
		return nullptr;
	// The top of the stack is used rather than CurrentTarget because the bind is lazy: before the
	// first draw the coming target may not be bound yet. Null matches the back buffer's entry.
	const NRenderTarget* target = TargetStack.Count > 0 ? TargetStack.Data[TargetStack.Count - 1] : nullptr;
	for (uint32_t i = 0; i < KnownFills.Count; ++i)
		if (KnownFills.Data[i].Target == target)
			return &KnownFills.Data[i];
	return nullptr;
}

// False means either another colour or that the contents are not known, so callers may only rely
// on true.
bool NRenderer::IsDrawTargetFilledWith(NColor8 colour) const
{
	const NKnownFill* fill = DrawTargetKnownFill();
	return fill != nullptr && fill->bColor && fill->Color == colour;
}

bool NRenderer::IsDrawTargetDepthFilledWith(float depth) const
{
	const NKnownFill* fill = DrawTargetKnownFill();
	return fill != nullptr && fill->bDepth && fill->Depth == depth;
}

bool NRenderer::IsTargetFilled(const NRenderTarget* target, NColor8& colour) const
{
	// A null target stands for the back buffer in the known fills.
	if (!bTrackClears || target == nullptr)
		return false;
	for (uint32_t i = 0; i < KnownFills.Count; ++i)
		if (KnownFills.Data[i].Target == target)
		{
			// On each false return colour keeps the caller's value.
			if (!KnownFills.Data[i].bColor)
				return false;
			colour = KnownFills.Data[i].Color;
			return true;
		}
	return false;
}

NRenderer::NKnownFill* NRenderer::FindKnownFill(const NRenderTarget* target)
{
	// The result points into KnownFills and holds only until that list changes.
	for (uint32_t i = 0; i < KnownFills.Count; ++i)
		if (KnownFills.Data[i].Target == target)
			return &KnownFills.Data[i];
	return nullptr;
}

void NRenderer::ForgetKnownFill(const NRenderTarget* target)
{
	for (uint32_t i = 0; i < KnownFills.Count; ++i)
		if (KnownFills.Data[i].Target == target)
		{
			// Stops at the first match, so it relies on the list having one entry per target. It
			// also must not go on, as the erase shifts the later entries.
			KnownFills.erase(i, 1);
			return;
		}
}

void NRenderer::setVertexBuffer(NVertBuf* vb)
{
	static NUtilVector<int> DebugAttrLocs;
	// A null or empty buffer leaves the previous one bound, along with its vertex count.
	if (!vb || vb->VertexCount <= 0 || vb == BoundVertexBuffer)
		return;
	BoundVertexBuffer = vb;
	DebugAttrLocs.clear();
	NGLObjectTechniquePass* pass = CurrentPass;
	// The declaration is optional: element sizes come from it where it has a stream j, and from
	// the vertex buffer's own sizes otherwise.
	const NGLObjectVertexDeclaration* decl = static_cast<const NGLObjectVertexDeclaration*>(vb->Declaration);
	for (int j = 0; pass && j < vb->StreamCount; ++j)
	{
		const StreamUsage usage = vb->Usages[j];
		const NHashedString* attribute = pass->Attributes(usage);
		if (!attribute)
			continue;
		const NGLObject* buffer = static_cast<const NGLObject*>(vb->Buffers[j]);
		if (!buffer)
			continue;
		glBindBuffer(GL_ARRAY_BUFFER, buffer->GLName);
		const GLint location = glGetAttribLocation(pass->GLName, attribute->getString());
		// GL answers -1 when the program has no active attribute of that name; such a stream is
		// not needed and is passed over.
		if (location != -1)
		{
			DebugAttrLocs.push(location);
			glEnableVertexAttribArray((GLuint)location);
			int elementSize =
			    (decl && (int)decl->Streams.Count > j) ? (int)decl->Streams.Data[j].ElementSize : vb->ElementSizes[j];
			// Colours and blend indices take one component per byte, so 4 bytes give 4. The other
			// listed usages take one per four bytes, so a 12-byte position gives 3.
			int components = -1;
			if (usage == SU_COLOR || usage == SU_BLENDINDICES)
				components = elementSize;
			else if (usage >= SU_POSITION && usage <= SU_BLENDWEIGHT)
				components = elementSize / 4;
			glVertexAttribPointer((GLuint)location, components, GetStreamElementType(usage),
			                      GetStreamElementNormalization(usage) ? GL_TRUE : GL_FALSE, 0, nullptr);
		}
		// Unbinding is harmless here: glVertexAttribPointer has already recorded the buffer for
		// this attribute.
		glBindBuffer(GL_ARRAY_BUFFER, 0);
	}
	// Arrays left enabled by an earlier buffer would still be read by the next draw, so the
	// locations not set above are switched off.
	for (int location = 0; location < 16; ++location)
	{
		bool used = false;
		for (uint32_t k = 0; k < DebugAttrLocs.Count; ++k)
			used = used || DebugAttrLocs.Data[k] == location;
		if (!used)
			glDisableVertexAttribArray((GLuint)location);
	}
	BoundVertexCount = vb->VertexCount;
}

void NRenderer::setIndexBuffer(NIndBuf* ib)
{
	// An unchanged buffer is not bound again. The buffer functions that disturb the element
	// binding reset BoundIndexBuffer so that this test does not skip a needed bind.
	if (!ib || ib->Count <= 0 || ib == BoundIndexBuffer)
		return;
	BoundIndexBuffer = ib;
	const NGLObject* buffer = static_cast<const NGLObject*>(ib->Handle);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer ? buffer->GLName : 0);
	BoundIndexCount = ib->Count;
}

void NRenderer::render(int triangles)
{
	if (BoundIndexCount <= 0)
		return;
	// Minus one draws the whole index buffer. With 36 indices bound, 10 triangles read 30, while
	// 20 would need 60 and are cut to 36.
	int count = triangles == -1 ? BoundIndexCount : 3 * triangles;
	// Never read past the bound index buffer.
	if (count > BoundIndexCount)
		count = BoundIndexCount;
	if (!DrawInsideWalk())
		return;
	// Recorded after the walk check, so a skipped draw does not show up in the statistics.
	NDrawStats::Record(count);
	glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
}

void NRenderer::renderLines(int lines)
{
	if (BoundIndexCount <= 0)
		return;
	// Each line takes its own two indices; lines do not share end points as in a strip.
	int count = lines == -1 ? BoundIndexCount : 2 * lines;
	// Never read past the bound index buffer.
	if (count > BoundIndexCount)
		count = BoundIndexCount;
	if (!DrawInsideWalk())
		return;
	NDrawStats::Record(count);
	glDrawElements(GL_LINES, count, GL_UNSIGNED_SHORT, nullptr);
}

void NRenderer::renderPoints(int points)
{
	if (BoundIndexCount <= 0)
		return;
	// Minus one starts from the vertex count, yet points are still fetched through the index
	// buffer. 100 vertices with 60 indices therefore draw 60 points.
	int count = points == -1 ? BoundVertexCount : points;
	// Never read past the bound index buffer.
	if (count > BoundIndexCount)
		count = BoundIndexCount;
	if (!DrawInsideWalk())
		return;
	NDrawStats::Record(count);
	glDrawElements(GL_POINTS, count, GL_UNSIGNED_SHORT, nullptr);
}

namespace
{
bool bDrawStatsOn = false;
std::vector<int> DrawStatCalls;
} // namespace

void NDrawStats::Enable(bool on)
{
	bDrawStatsOn = on;
}

void NDrawStats::Reset()
{
	// Empties the record but leaves recording switched on or off as it was.
	DrawStatCalls.clear();
}

void NDrawStats::Record(int indexCount)
{
	if (bDrawStatsOn)
		DrawStatCalls.push_back(indexCount);
}

const std::vector<int>& NDrawStats::Calls()
{
	// This is the live list, not a copy: later draws add to it and Reset empties it.
	return DrawStatCalls;
}
