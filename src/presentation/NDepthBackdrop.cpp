#include "presentation/NDepthBackdrop.h"

NRenderableInterface* (*NDepthBackdropHooks::GetNewDepthBackdropRenderable)() = nullptr;
NMaterialInterface* (*NDepthBackdropHooks::GetNewDepthBackdropMaterial)() = nullptr;
NHashedString (*NDepthBackdropHooks::GetDefaultBackdropGroupName)() = nullptr;

NRenderableInterface* NDepthBackdropHooks::CallGetNewDepthBackdropRenderable()
{
	return GetNewDepthBackdropRenderable != nullptr ? GetNewDepthBackdropRenderable() : nullptr;
}

NHashedString NDepthBackdropHooks::CallGetDefaultBackdropGroupName()
{
	return GetDefaultBackdropGroupName != nullptr ? GetDefaultBackdropGroupName()
	                                              : NHashedString(DefaultBackdropGroupName);
}

void NDepthBackdropHooks::Reset()
{
	GetNewDepthBackdropRenderable = nullptr;
	GetNewDepthBackdropMaterial = nullptr;
	GetDefaultBackdropGroupName = nullptr;
}

const NEntityTableRow NDepthBackdrop::CreationRow{"NDepthBackdrop", &NEntityTableRow::Construct<NDepthBackdrop>};
