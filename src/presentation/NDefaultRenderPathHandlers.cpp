/*
 * Turns the nodes of a render-path definition into renderer objects: passes, groups, post quads,
 * post materials and render targets. DefaultHandler looks a node's tag up in a table built on
 * first use and runs the matching handler, which reads the node's keys and returns the asset, or
 * null when it makes none. Passes come from the renderer by name, so a handler changes only what
 * its node states. Order matters: an anchor or a target texture must exist before the node that
 * names it, and a post quad that is not static is sized through the passes around it.
 */
#include "presentation/NDefaultRenderPathHandlers.h"

#include <cmath>
#include <cstdint>

#include "core/NColor.h"
#include "core/NLog.h"
#include "core/NString.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "presentation/NGameView.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NResSensQuad.h"
#include "presentation/NResSensTarget.h"
#include "render/NMesh.h"
#include "render/NPostMaterial.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderViewport.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

NUtilMap<NDefaultRenderPathHandlers::TagHandler, NHashedString> NDefaultRenderPathHandlers::TagMap;

namespace
{

using AssetList = NDefaultRenderPathHandlers::AssetList;

// The keys of the vocabulary, hashed once.
struct NKeys
{
	NHashedString Name{"Name"};
	NHashedString Visible{"Visible"};
	NHashedString Anchor{"Anchor"};
	NHashedString Location{"Location"};
	NHashedString Target{"Target"};
	NHashedString X{"X"};
	NHashedString Y{"Y"};
	NHashedString W{"W"};
	NHashedString H{"H"};
	NHashedString N{"N"};
	NHashedString F{"F"};
	NHashedString Color{"Color"};
	NHashedString Depth{"Depth"};
	NHashedString Static{"Static"};
	NHashedString NonVirtual{"NonVirtual"};
	NHashedString Width{"Width"};
	NHashedString Height{"Height"};
	NHashedString Class{"Class"};
	NHashedString Source{"Source"};
	NHashedString Format{"Format"};
	NHashedString Mips{"Mips"};
	NHashedString DepthStencil{"DepthStencil"};
};

// Built on the first call, not at program load, so the hashing does not depend on the order in
// which other files' globals are set up.
const NKeys& Keys()
{
	static const NKeys keys;
	return keys;
}

NHashedString NameValue(const NDefFileNode& node, const NHashedString& key)
{
	// A missing text becomes the empty string, so the hash is not built from a null pointer.
	const char* text = node.GetKeyValue(key).getString();
	return NHashedString(text != nullptr ? text : "");
}

const char* NameText(NHashedString name)
{
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

// Width or Height text of a size: "100%" when empty or absent.
NString SizeText(const NDefFileNode& node, const NHashedString& key)
{
	const NString& text = node.GetKeyValue(key);
	return text.IsEmpty() ? NString("100%") : text;
}

// Whether value can be a viewport's X, Y, W, H, N or F: finite and within NRenderViewport::MaxFraction;
// a size (W or H) also not below zero, since GL refuses a negative viewport width or height.
bool IsViewportFraction(float value, bool bSize)
{
	// A comparison with NaN is false, so testing for within the limit refuses NaN, where testing
	// for beyond it would let NaN through. A negative value inside the limit passes as X but not
	// as W.
	return std::fabs(value) <= NRenderViewport::MaxFraction && !(bSize && value < 0.0f);
}

bool IsPercentage(const NString& text)
{
	// Trimming first lets "50% " count as a percentage; the length test keeps an empty text from
	// being indexed at -1.
	const NString trimmed = text.Trimmed();
	return trimmed.GetLength() > 0 && trimmed.getString()[trimmed.GetLength() - 1] == '%';
}

void ApplyVisible(NRenderPassInterface* pass, const NDefFileNode& node)
{
	// Without the key the pass keeps its current visibility, which matters when the name belongs
	// to an existing pass.
	if (node.HasKey(Keys().Visible))
		pass->bVisible = node.GetKeyValue(Keys().Visible).GetBool();
}

template <class T> T* FindOrCreatePass(const NDefFileNode& node)
{
	T* pass = NRenderer::GetInstance()->CreateRenderPass<T>(NameValue(node, Keys().Name));
	if (pass != nullptr)
		ApplyVisible(pass, node);
	return pass;
}

// "#RRGGBBAA" with missing pairs read as 0 (alpha 255), or the name of a vector configuration
// variable, "Section.Name" or "Name" in the root section.
NColor8 ParseColor(const NString& text)
{
	if (text.GetLength() > 0 && text.getString()[0] == '#')
	{
		const int length = text.GetLength();
		NColor8 colour(0, 0, 0, 255);
		// Each test asks for both digits of a pair, so a lone digit is dropped: "#FF8040" has
		// length 7 and gives 255, 128, 64 with alpha 255, while "#FF8" has length 4 and gives only
		// red.
		if (length > 2)
			colour.r = static_cast<uint8_t>(text.Mid(1, 2).GetHex());
		if (length > 4)
			colour.g = static_cast<uint8_t>(text.Mid(3, 2).GetHex());
		if (length > 6)
			colour.b = static_cast<uint8_t>(text.Mid(5, 2).GetHex());
		if (length > 8)
			colour.a = static_cast<uint8_t>(text.Mid(7, 2).GetHex());
		return colour;
	}
	NHashedString section = gNullStr;
	NHashedString name;
	// "Sky.Top" is split into section Sky and name Top; a text without a dot keeps gNullStr as its
	// section.
	const int dot = text.Find(NString("."), 0);
	if (dot >= 0)
	{
		section = NHashedString(text.Left(dot).getString());
		name = NHashedString(
		    text.Mid(static_cast<unsigned>(dot + 1), static_cast<unsigned>(text.GetLength())).getString());
	}
	else
	{
		name = NHashedString(text.getString() != nullptr ? text.getString() : "");
	}
	const NVec4 value = NConfigFile::GetInstance()->GetVariableValue_Vector(section, name);
	return NColor8(NColor32f(value.x, value.y, value.z, value.w));
}

// The pass a post quad takes its size from: the innermost enclosing set-target pass, else the first
// one up the Parent links of the outermost enclosing asset. found is false when there is nowhere to
// look (no enclosing asset, or the outermost one is not a pass).
NRenderPass_SetTarget* FindTargetPass(const AssetList& parents, bool& found)
{
	found = true;
	// The last entry is the innermost asset. Counting from Count down to 1 and reading i - 1 keeps
	// the unsigned index from wrapping below zero, also when the list is empty.
	for (uint32_t i = parents.Count; i > 0; --i)
		if (NRenderPass_SetTarget* setter = Cast<NRenderPass_SetTarget>(parents.Data[i - 1]))
			return setter;
	// Handle_Subpasses gives an anchored pass its Parent link, so a quad in such a pass can still
	// find a set-target pass that does not enclose it in the definition.
	NRenderPassInterface* outermost = parents.Count > 0 ? Cast<NRenderPassInterface>(parents.Data[0]) : nullptr;
	if (outermost == nullptr)
	{
		found = false;
		return nullptr;
	}
	// Links are refused when they would close a loop, but the walk stays bounded regardless.
	const uint32_t limit = NRenderer::GetInstance()->PassMap.Count + 2;
	// With 10 passes in the map the walk follows at most 12 links.
	uint32_t steps = 0;
	for (NRenderPassInterface* pass = outermost->Parent; pass != nullptr && steps < limit; pass = pass->Parent, ++steps)
		if (NRenderPass_SetTarget* setter = Cast<NRenderPass_SetTarget>(pass))
			return setter;
	// found stays true here: there was a chain to search but no set-target pass in it, which the
	// caller treats differently from having nowhere to look.
	return nullptr;
}

NMesh* MakeFullscreenMesh(int width, int height)
{
	NMesh* mesh = new NMesh(EEnforcement_None);
	NPrimGen::CreateFullscreenQuad(*mesh, width, height, false);
	return mesh;
}

NTextureFormat FormatFromText(const NString& text)
{
	if (text ^ "XRGB8")
		return NTF_XRGB8;
	if (text ^ "ARGB8")
		return NTF_ARGB8;
	if (text ^ "ARGB16F")
		return NTF_ARGB16F;
	if (text ^ "ARGB32F")
		return NTF_ARGB32F;
	if (text ^ "R16F")
		return NTF_R16F;
	// A text that matches no name is not refused here: the target is made with NTF_NONE.
	return NTF_NONE;
}

void AddTag(const char* tag, NDefaultRenderPathHandlers::TagHandler handler)
{
	const NHashedString name(tag);
	if (NDefaultRenderPathHandlers::TagMap.exists(name))
	{
		NLogDevErrorf("render path: the tag '%s' is defined twice; the first handler is kept", tag);
		return;
	}
	NDefaultRenderPathHandlers::TagMap.insert(handler, name);
}

} // namespace

void NDefaultRenderPathHandlers::TryInitMap()
{
	if (TagMap.Count > 0)
		return;
	AddTag("pass", Handle_Subpasses);
	AddTag("draw", Handle_DrawGroups);
	AddTag("settarget", Handle_SetTarget);
	AddTag("setviewport", Handle_SetViewport);
	AddTag("clear", Handle_Clear);
	AddTag("group", Handle_Group);
	AddTag("renderable", Handle_Renderable);
	AddTag("postquad", Handle_PostQuad);
	AddTag("material", Handle_Material);
	AddTag("postmaterial", Handle_PostMaterial);
	AddTag("rendertarget", Handle_RenderTarget);
}

NRenderPathAsset* NDefaultRenderPathHandlers::DefaultHandler(NHashedString tag, const NDefFileNode& node,
                                                             const AssetList& parents)
{
	TryInitMap();
	// A null answer covers an unknown tag as well as a handler that made nothing; the caller
	// cannot tell them apart from the pointer.
	TagHandler* handler = TagMap(tag);
	if (handler == nullptr || *handler == nullptr)
		return nullptr;
	return (*handler)(node, parents);
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_Subpasses(const NDefFileNode& node, const AssetList&)
{
	NRenderPass_Subpasses* pass = FindOrCreatePass<NRenderPass_Subpasses>(node);
	if (pass == nullptr || !node.HasKey(Keys().Anchor))
		return pass;

	const NHashedString anchorName = NameValue(node, Keys().Anchor);
	// The anchor is looked up now, so it must have been made before this node is applied. Both
	// failures below still return the pass, only without linking it.
	NRenderPass_Subpasses* anchor = NRenderer::GetInstance()->GetRenderPass<NRenderPass_Subpasses>(anchorName);
	if (anchor == nullptr)
	{
		NLogDevErrorf("render path: pass '%s' names the anchor '%s', which is no pass; not anchored",
		              NameText(pass->Name), NameText(anchorName));
		return pass;
	}
	// The frame walk recurses through sub-passes; a pass inside its own tree never ends.
	if (NRenderPathApplicator::WouldCycle(anchor, pass))
	{
		NLogDevErrorf("render path: pass '%s' cannot be anchored into '%s', which it contains; not anchored",
		              NameText(pass->Name), NameText(anchorName));
		return pass;
	}

	const NString& location = node.GetKeyValue(Keys().Location);
	const uint32_t count = anchor->Subpasses.Count;
	uint32_t index = 0;
	if (location ^ "start")
	{
		index = 0;
	}
	else if (location ^ "end")
	{
		index = count;
	}
	else
	{
		const int32_t value = location.GetInt();
		// With 3 sub-passes, 1 puts the pass second and 3 puts it last; -1 and 7 lie outside the
		// list and also put it last, so the index stays within 0 to 3.
		index = value < 0 || static_cast<uint32_t>(value) > count ? count : static_cast<uint32_t>(value);
	}
	// The list entry and the Parent link go together: the list lets the anchor reach this pass,
	// and FindTargetPass climbs Parent.
	anchor->Subpasses.insert(pass, index);
	pass->bAnchored = true;
	pass->Parent = anchor;
	return pass;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_DrawGroups(const NDefFileNode& node, const AssetList&)
{
	return FindOrCreatePass<NRenderPass_DrawGroups>(node);
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_SetTarget(const NDefFileNode& node, const AssetList&)
{
	NRenderPass_SetTarget* pass = FindOrCreatePass<NRenderPass_SetTarget>(node);
	if (pass == nullptr)
		return nullptr;
	const NHashedString targetName = NameValue(node, Keys().Target);
	if (targetName != gNullStr && targetName != gEmptyStr)
	{
		// Only a render target's texture can be drawn into; anything else keeps the current target.
		NTexture* texture = NTexMgr::GetInstance()->get(targetName);
		if (texture != nullptr && texture->Target != nullptr)
			pass->Target = texture->Target;
	}
	return pass;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_SetViewport(const NDefFileNode& node, const AssetList&)
{
	NRenderPass_SetViewport* pass = FindOrCreatePass<NRenderPass_SetViewport>(node);
	if (pass == nullptr)
		return nullptr;
	const NKeys& keys = Keys();
	// Each row binds a key to the viewport field it sets by reference, so one loop checks and
	// writes all six; only W and H carry the size flag.
	const struct
	{
		const NHashedString& Key;
		float& Field;
		bool bSize;
	} fields[] = {{keys.X, pass->Viewport.X, false},    {keys.Y, pass->Viewport.Y, false},
	              {keys.W, pass->Viewport.Width, true}, {keys.H, pass->Viewport.Height, true},
	              {keys.N, pass->Viewport.Near, false}, {keys.F, pass->Viewport.Far, false}};
	for (const auto& field : fields)
	{
		if (!node.HasKey(field.Key))
			continue;
		const NString& text = node.GetKeyValue(field.Key);
		const float value = text.GetPercent();
		// A value refused is passed over as an absent key is, so the pass keeps a viewport it can draw.
		if (!IsViewportFraction(value, field.bSize))
		{
			NLogDevErrorf("\"%s\", viewport \"%s\": %s \"%s\" is no fraction of a target; %s stays %g.",
			              NRenderPathApplicator::ApplyingPath(), NameText(pass->Name), NameText(field.Key),
			              text.getString() != nullptr ? text.getString() : "", NameText(field.Key),
			              static_cast<double>(field.Field));
			continue;
		}
		field.Field = value;
	}
	return pass;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_Clear(const NDefFileNode& node, const AssetList&)
{
	NRenderPass_Clear* pass = FindOrCreatePass<NRenderPass_Clear>(node);
	if (pass == nullptr)
		return nullptr;
	if (node.HasKey(Keys().Color))
	{
		// The clear flags are only switched on in this handler: a node without Color or Depth
		// leaves the pass's earlier setting for it in force.
		pass->bClearColor = true;
		// Read once, now; later changes of a configuration colour reach the pass only through code.
		pass->Color = ParseColor(node.GetKeyValue(Keys().Color));
	}
	if (node.HasKey(Keys().Depth))
	{
		pass->bClearDepth = true;
		pass->Depth = node.GetKeyValue(Keys().Depth).GetPercent();
	}
	return pass;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_Group(const NDefFileNode& node, const AssetList&)
{
	NRenderGroup* group = NRenderer::GetInstance()->CreateRenderGroup(NameValue(node, Keys().Name));
	if (group != nullptr && node.HasKey(Keys().Visible))
		group->bVisible = node.GetKeyValue(Keys().Visible).GetBool();
	return group;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_Renderable(const NDefFileNode&, const AssetList&)
{
	return nullptr;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_Material(const NDefFileNode&, const AssetList&)
{
	return nullptr;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_PostQuad(const NDefFileNode& node, const AssetList& parents)
{
	const NKeys& keys = Keys();
	const bool bStatic = node.GetKeyValue(keys.Static).GetBool();
	const bool bNonVirtual = node.GetKeyValue(keys.NonVirtual).GetBool();

	NMesh* quad = nullptr;
	if (bStatic)
	{
		// A static quad needs no size: the generator makes the same clip-space quad for any.
		quad = MakeFullscreenMesh(0, 0);
	}
	else
	{
		// searched comes back false when there is no pass to start from, which is logged; a null
		// setter with searched true means no set-target pass was found, and the quad is dropped
		// without a message.
		bool searched = false;
		NRenderPass_SetTarget* setter = FindTargetPass(parents, searched);
		if (!searched)
		{
			NLogDevError("render path: a postquad stands outside every pass, so it has no target to size it; "
			             "no quad made");
			return nullptr;
		}
		if (setter == nullptr)
			return nullptr;
		// The scaled target is tested before the plain one, because it is a render target as well
		// and would otherwise get a quad of fixed pixel size instead of one that carries its
		// scales.
		if (NResSensTarget* scaled = Cast<NResSensTarget>(setter->Target))
		{
			quad = new NResSensQuad(EEnforcement_None, scaled->XScale, scaled->YScale, bNonVirtual);
		}
		else if (setter->Target != nullptr)
		{
			quad = MakeFullscreenMesh(setter->Target->Width, setter->Target->Height);
		}
		else
		{
			// The back buffer: the node's own size, both keys or neither.
			NString width("100%"), height("100%");
			// A single key is ignored and both sides stay at 100%, which gives a scaled quad.
			if (node.HasKey(keys.Width) && node.HasKey(keys.Height))
			{
				width = SizeText(node, keys.Width);
				height = SizeText(node, keys.Height);
			}
			const bool widthScaled = IsPercentage(width), heightScaled = IsPercentage(height);
			// Both sides must be of one kind: "50%" by "100%" makes a scaled quad and "640" by
			// "480" a fixed one, while "50%" by "480" makes none.
			if (widthScaled && heightScaled)
				quad = new NResSensQuad(EEnforcement_None, width.GetPercent(), height.GetPercent(), bNonVirtual);
			else if (!widthScaled && !heightScaled)
				quad = MakeFullscreenMesh(width.GetInt(), height.GetInt());
			else
				return nullptr;
		}
	}
	// Reached only with a quad made, since the branches that make none have returned already. The
	// renderer gets the same pointer that is returned.
	NRenderer::GetInstance()->AddManagedQuad(quad);
	return quad;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_PostMaterial(const NDefFileNode& node, const AssetList&)
{
	const NHashedString className = NameValue(node, Keys().Class);
	NPostMaterial* material = NPostMaterialApplicator::ConstructPostMaterial(className, node);
	if (material == nullptr)
	{
		NLogDevErrorf("render path: no post-material handler knows the class '%s'; no material made",
		              NameText(className));
		return nullptr;
	}
	// Handed over only after the null check, so the renderer receives no null material from here.
	NRenderer::GetInstance()->AddManagedMaterial(material);
	// The source is passed on by name, with no texture lookup here.
	material->SourceTexture = NameValue(node, Keys().Source);
	return material;
}

NRenderPathAsset* NDefaultRenderPathHandlers::Handle_RenderTarget(const NDefFileNode& node, const AssetList&)
{
	const NKeys& keys = Keys();
	const NHashedString name = NameValue(node, keys.Name);
	const NTextureFormat format = FormatFromText(node.GetKeyValue(keys.Format));
	const NString width = SizeText(node, keys.Width);
	const NString height = SizeText(node, keys.Height);
	const bool bMips = node.GetKeyValue(keys.Mips).GetBool();
	const bool bDepthStencil = node.GetKeyValue(keys.DepthStencil).GetBool();
	const bool widthScaled = IsPercentage(width), heightScaled = IsPercentage(height);
	// An absent size reads as 100%, so a node with only Width, given in pixels, mixes the two
	// kinds and gets no target.
	if (widthScaled != heightScaled)
		return nullptr;

	const float xScale = width.GetPercent(), yScale = height.GetPercent();
	int pixelsWide = 0, pixelsHigh = 0;
	if (widthScaled)
	{
		// For a scaled target these pixel sizes serve only the size check below, as it is built
		// from its scales; a fixed target is built from the pixels themselves.
		pixelsWide = NResolutionSensitive::ScaleDimension(NGameView::Get().GetRenderWidth(), xScale);
		pixelsHigh = NResolutionSensitive::ScaleDimension(NGameView::Get().GetRenderHeight(), yScale);
	}
	else
	{
		pixelsWide = width.GetInt();
		pixelsHigh = height.GetInt();
	}
	// A side below one pixel becomes one; a target GL cannot hold is not made at all.
	if (!NResSensTarget::FitSize(pixelsWide, pixelsHigh))
	{
		NLogDevErrorf("render path: render target '%s' of %s x %s is larger than the renderer allows (%d); no "
		              "target made",
		              NameText(name), width.getString(), height.getString(),
		              NRenderer::GetInstance()->MaxRenderTargetSize);
		return nullptr;
	}
	// The path's targets are built when first needed: a picture may never draw some of them (the
	// CRT chain's targets in the high-performance picture).
	NRenderer* renderer = NRenderer::GetInstance();
	// The old value is put back afterwards rather than false, so a caller that was already
	// deferring keeps doing so. The flag must be set before the constructor runs, since it covers
	// the construction alone.
	const bool bWasDeferring = renderer->bDeferTargetBuild;
	renderer->bDeferTargetBuild = true;
	NRenderTarget* target =
	    widthScaled ? new NResSensTarget(EEnforcement_None, xScale, yScale, name, format, bMips, bDepthStencil)
	                : new NRenderTarget(EEnforcement_None, name, pixelsWide, pixelsHigh, format, bMips, bDepthStencil);
	renderer->bDeferTargetBuild = bWasDeferring;
	return target;
}
