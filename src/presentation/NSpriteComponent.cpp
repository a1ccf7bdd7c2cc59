/*
 * Turns a definition block into one textured sprite and answers the shader queries that place and
 * colour it. ApplyDefinitionData makes the sprite, names this component as its deferred informant
 * and registers it with a render group and, where the entity has one, the renderable component.
 * UploadSubPalAtlas fills the shared SubPalMap, from which TrySubpaletteLookup copies three colour
 * keys; SetParam turns those keys into colours through NSubPalMgr. The atlas has to be loaded
 * before the lookup, because a later upload does not refresh keys already copied.
 */
#include "presentation/NSpriteComponent.h"

#include "core/NEntity.h"
#include "core/NMat4.h"
#include "data/NDefFileNode.h"
#include "entity/NDefaultActionCallbacks.h"
#include "presentation/NGameView.h"
#include "presentation/NPresentationLinks.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NCamera.h"
#include "render/NImage.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NSprite.h"

const NComponentTableRow NSpriteComponent::CreationRow{&NComponentTableRow::Handle<NSpriteComponent>, {"Sprite"}};

NUtilMap<NSubpalette, NHashedString> NSpriteComponent::SubPalMap;

namespace
{

NMat4 Identity()
{
	return CreateScaleMatrix(1.0f);
}

} // namespace

NSpriteComponent::NSpriteComponent(EEnforcement)
    : NSerialComponent(EEnforcement_None), SpriteTemplate("SpriteTemplate"), SpriteMaterial("SpriteMat")
{
}

NSpriteComponent::~NSpriteComponent()
{
	DropOwnSprite();
}

void NSpriteComponent::DropOwnSprite()
{
	if (MySprite == nullptr)
		return;
	// A sprite registered with the renderable component goes with it (it may be gone already); one it
	// never held would stay in its group with this component as a dangling informant.
	if (bSpriteOwnedByRenderables)
	{
		NRenderableComponent* renderables = Owner != nullptr ? Owner->GetComponent<NRenderableComponent>() : nullptr;
		// Only the pointer's value is compared at first. The sprite is touched only if the
		// renderable component still lists it, since otherwise it may already have been deleted.
		if (renderables != nullptr && renderables->GetRenderableByName(gNullStr) == MySprite)
			MySprite->SetDeferredSPI(nullptr);
		MySprite = nullptr;
		return;
	}
	// This component is the sole owner here, so it unhooks itself, empties the groups of the
	// sprite and only then deletes it.
	MySprite->SetDeferredSPI(nullptr);
	NRenderer::GetInstance()->RemoveRenderableFromAll(MySprite);
	delete MySprite;
	MySprite = nullptr;
}

void NSpriteComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& args, bool fromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, args, fromSave);
	block.ReadKey("NoPalette", NoPalette);
	NString name;
	NString sheet;
	block.ReadKey("Name", name);
	block.ReadKey("Sheet", sheet);
	block.ReadKey("SpriteMaterial", SpriteMaterial);
	block.ReadKey("SpriteTemplate", SpriteTemplate);

	// A block without both keys, such as one holding just the names CollateSerialData writes,
	// leaves the current sprite in place.
	if (!sheet.IsEmpty() && !name.IsEmpty())
	{
		if (MySprite != nullptr)
		{
			NRenderer::GetInstance()->RemoveRenderableFromAll(MySprite);
			NRenderableComponent* renderables =
			    Owner != nullptr ? Owner->GetComponent<NRenderableComponent>() : nullptr;
			// The renderable component must not keep the deleted sprite.
			if (renderables != nullptr && renderables->GetRenderableByName(gNullStr) == MySprite)
				renderables->Renderables.remove(gNullStr);
			delete MySprite;
			MySprite = nullptr;
			// The next sprite belongs to this component until AddRenderable takes it. Were the
			// flag left true, DropOwnSprite would merely forget a sprite that has no other owner.
			bSpriteOwnedByRenderables = false;
		}
		NGameView& game = NGameView::Get();
		MySprite = new NSprite(EEnforcement_None);
		MySprite->SetTemplate(game.GetSpriteRenderableTemplate(SpriteTemplate));
		MySprite->Material = game.GetSpriteRenderableMaterial(SpriteMaterial);
		// From here on the sprite holds a raw pointer to this component, which DropOwnSprite has
		// to clear from a sprite that is still alive.
		MySprite->SetDeferredSPI(this);
		// The game's group is the default, used when the block names no "Group".
		NHashedString group = game.GetSpriteRenderableGroupName();
		block.ReadKey("Group", group);
		NRenderer::GetInstance()->AddRenderableToRenderGroup(MySprite, group);
		NRenderableComponent* renderables = Owner != nullptr ? Owner->GetComponent<NRenderableComponent>() : nullptr;
		if (renderables != nullptr)
		{
			renderables->AddRenderable(MySprite, gNullStr);
			bSpriteOwnedByRenderables = true;
			// PrepareTextureForSubpalette rewrites palette entries, so it is passed only for
			// sheets that are recoloured; with NoPalette the sheet keeps its own palette.
			MySprite->LoadTex(sheet, NHashedString(name.getString()),
			                  NoPalette ? nullptr : &PrepareTextureForSubpalette);
		}
	}

	// The saved names are read after this key, so a saved MySubpaletteName takes precedence over
	// "Subpalette".
	block.ReadKey("Subpalette", MySubpaletteName);
	(void)DoEZLoad(block, "MySubpaletteName", MySubpaletteName);
	(void)DoEZLoad(block, "MySubpaletteOverrideName", MySubpaletteOverrideName);
}

void NSpriteComponent::PostLoad(NHandle handle, bool fromSave)
{
	NSerialComponent::PostLoad(handle, fromSave);
	// ApplyDefinitionData only stores the names; the colour keys are fetched here, after loading.
	TrySubpaletteLookup();
}

NHashedString NSpriteComponent::GetSerialDataTag()
{
	static const NHashedString tag("Sprite", false);
	return tag;
}

void NSpriteComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, "MySubpaletteName", MySubpaletteName);
	DoEZSave(block, "MySubpaletteOverrideName", MySubpaletteOverrideName);
}

void NSpriteComponent::TrySubpaletteLookup()
{
	static const NHashedString empty("");
	// The override hides the base name without erasing it, so clearing the override and looking up
	// again brings the base colours back.
	const NHashedString name = (MySubpaletteOverrideName != gNullStr && MySubpaletteOverrideName != empty)
	                               ? MySubpaletteOverrideName
	                               : MySubpaletteName;
	// Indexing the map can add an entry, as UploadSubPalAtlas relies on, so the test keeps unknown
	// names out of the shared atlas.
	if (SubPalMap.exists(name))
		MySubpalette = SubPalMap[name];
}

NVec2 NSpriteComponent::GetTextureDimensions() const
{
	return MySprite != nullptr ? MySprite->GetTextureDimensions() : NVec2();
}

bool NSpriteComponent::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator)
{
	static const NHashedString subR("SubPalColorR");
	static const NHashedString subG("SubPalColorG");
	static const NHashedString subB("SubPalColorB");
	static const NHashedString mirror("bMirror");
	static const NHashedString wvp("wvpMat");
	static const NHashedString uv("uvMat");
	const NHashedString name = mapping->Name;
	NPresentationLinks& links = NPresentationLinks::Get();
	if (name == subR)
	{
		// The three NoPalette answers are pure red, green and blue, the same colours as the
		// markers. Otherwise the key is resolved afresh on each query, so a changed MySubpalette
		// shows without remaking the sprite.
		mapping->SetVectorValue(NoPalette ? NVec4(1, 0, 0, 1)
		                                  : NSubPalMgr::GetInstance()->GetColor(MySubpalette.ColorR));
		return true;
	}
	if (name == subG)
	{
		mapping->SetVectorValue(NoPalette ? NVec4(0, 1, 0, 1)
		                                  : NSubPalMgr::GetInstance()->GetColor(MySubpalette.ColorG));
		return true;
	}
	if (name == subB)
	{
		mapping->SetVectorValue(NoPalette ? NVec4(0, 0, 1, 1)
		                                  : NSubPalMgr::GetInstance()->GetColor(MySubpalette.ColorB));
		return true;
	}
	if (name == mirror)
	{
		mapping->SetFloatValue(links.FacingOppositeSource(Owner) ? 1.0f : 0.0f);
		return true;
	}
	if (name == wvp)
	{
		NMat4 result = Identity();
		NCamera* camera = links.GetCamera(Owner);
		NMat4 anim;
		NMat4 world;
		NMat4 viewProj;
		// The camera is tested first because its position is needed for the world matrix. If any
		// piece is missing the identity is sent, and the query still counts as answered, so the
		// deferred informant is not asked.
		if (camera != nullptr && links.GetAnimWorldMatrix(Owner, anim) &&
		    links.GetWorldMatrixQuantized(Owner, camera->Pos, world) && links.GetModifiedViewProj(Owner, viewProj))
			result = anim * world * viewProj;
		mapping->SetMatrixValue(result);
		return true;
	}
	if (name == uv)
	{
		NMat4 texture;
		mapping->SetMatrixValue(links.GetAnimTextureMatrix(Owner, texture) ? texture : Identity());
		return true;
	}
	return NShaderParamInformant::SetParam(mapping, pass, originator);
}

void NSpriteComponent::UploadSubPalAtlas(const NDefFileNode& definitions, const NImage& atlas)
{
	// Cleared before the block is looked for, so definitions without "Subpalettes" leave the atlas
	// empty. Sprites keep the keys they have already copied.
	SubPalMap.clear();
	const NDefFileNode& atlasBlock = definitions.GetChildByName("Subpalettes");
	if (atlasBlock.IsDummy)
		return;
	for (NDefFileNodeIterator it = atlasBlock.IterBegin("Subpalette"); it; it.Advance())
	{
		const NDefFileNode& entry = it.Get();
		if (!entry.HasKey("Name") || !entry.HasKey("X") || !entry.HasKey("Y"))
			continue;
		const int x = entry.GetKeyValue("X").GetInt();
		const int y = entry.GetKeyValue("Y").GetInt();
		NSubpalette keys;
		// An entry at X 3, Y 2 reads pixels (3, 2), (4, 2) and (5, 2). GetColorKey leaves the top
		// byte 0, so these keys cannot be mistaken for the 0xFF00000n defaults of NSubpalette.
		keys.ColorR = NSubPalMgr::GetColorKey(atlas.getPixel(x, y));
		keys.ColorG = NSubPalMgr::GetColorKey(atlas.getPixel(x + 1, y));
		keys.ColorB = NSubPalMgr::GetColorKey(atlas.getPixel(x + 2, y));
		// A repeated name replaces the earlier entry.
		SubPalMap[NHashedString(entry.GetKeyValue("Name").getString())] = keys;
	}
}

void NSpriteComponent::PrepareTextureForSubpalette(NImage& image)
{
	static const uint8_t markers[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
	for (int i = 0; i < 3; ++i)
	{
		// The entries are visited in rising order, so a short palette ends the loop: with 20
		// entries, 0 and 16 are written and 32 is not.
		const int entry = i * 16;
		if (image.Palette == nullptr || entry >= image.getPaletteEntries())
			return;
		// Each entry takes four bytes with blue first, hence the reversed marker indices; entry 16
		// starts at byte 64. The fourth byte is left as it was.
		uint8_t* bgrx = image.Palette + entry * 4;
		bgrx[0] = markers[i][2];
		bgrx[1] = markers[i][1];
		bgrx[2] = markers[i][0];
	}
}

namespace
{
// "setpal" name ["override"]: self's sprite takes the sub-palette name, or with "override" the override
// name (the other name is kept), and looks its colours up again.
void Act_SetPalette(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	if (tokens.Count < 2)
		return;
	NSpriteComponent* sprite = Resolve<NSpriteComponent>(self.Get());
	if (sprite == nullptr)
		return;
	const NHashedString name(tokens.Data[1].getString(), false);
	if (tokens.Count > 2 && (tokens.Data[2] ^ "override"))
		sprite->MySubpaletteOverrideName = name;
	else
		sprite->MySubpaletteName = name;
	// While an override is set, a new base name is stored but the colours remain those of the
	// override.
	sprite->TrySubpaletteLookup();
}
} // namespace

void NSpriteComponent::AddActionRows()
{
	// Both action names run the same handler.
	NDefaultActionCallbacks::AddRow("setpal", Act_SetPalette);
	NDefaultActionCallbacks::AddRow("setsubpal", Act_SetPalette);
}
