#include "presentation/NRenderableComponent.h"

#include "data/NDefFileNode.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"

const NComponentTableRow NRenderableComponent::CreationRow{&NComponentTableRow::Handle<NRenderableComponent>,
                                                           {"Renderable", "Render"}};

namespace
{
const NHashedString& PreservedVisKey()
{
	static const NHashedString Key("bPreservedVis", false);
	return Key;
}

// Takes the renderable out of every render group. Without a renderer no group exists to hold it,
// and asking for the renderer would make one (an entity may outlive it at shutdown).
void LeaveAllGroups(NRenderableInterface* renderable)
{
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromAll(renderable);
}
} // namespace

NRenderableComponent::NRenderableComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NRenderableComponent::~NRenderableComponent()
{
	DeleteRenderables();
}

void NRenderableComponent::AddRenderable(NRenderableInterface* renderable, NHashedString name)
{
	Renderables[name] = renderable;
}

NRenderableInterface* NRenderableComponent::GetRenderableByName(NHashedString name) const
{
	NRenderableInterface* const* entry = Renderables(name);
	return entry != nullptr ? *entry : nullptr;
}

NHashedString NRenderableComponent::GetNameByRenderable(NRenderableInterface* renderable) const
{
	for (NUtilMapIter<NRenderableInterface*, NHashedString> it(Renderables); it.IsValid(); it.next())
		if (it.GetValue() == renderable)
			return it.GetKey();
	return gNullStr;
}

void NRenderableComponent::SetVisibility(bool visible)
{
	bPreservedVis = visible;
	for (NUtilMapIter<NRenderableInterface*, NHashedString> it(Renderables); it.IsValid(); it.next())
		if (it.GetValue() != nullptr)
			it.GetValue()->bVisible = visible;
}

bool NRenderableComponent::GetVisibility() const
{
	for (NUtilMapIter<NRenderableInterface*, NHashedString> it(Renderables); it.IsValid(); it.next())
		if (it.GetValue() != nullptr && it.GetValue()->bVisible)
			return true;
	return false;
}

void NRenderableComponent::FlushParams()
{
	for (NUtilMapIter<NRenderableInterface*, NHashedString> it(Renderables); it.IsValid(); it.next())
		if (it.GetValue() != nullptr)
			it.GetValue()->FlushParams();
}

void NRenderableComponent::RemoveRenderables()
{
	for (NUtilMapIter<NRenderableInterface*, NHashedString> it(Renderables); it.IsValid(); it.next())
		if (it.GetValue() != nullptr)
			LeaveAllGroups(it.GetValue());
	Renderables.clear();
}

void NRenderableComponent::DeleteRenderables()
{
	// One renderable may sit under several names; it is deleted once. The distinct ones are
	// gathered before any is deleted, so no comparison reads a freed pointer.
	NUtilVector<NRenderableInterface*> distinct;
	for (NUtilMapIter<NRenderableInterface*, NHashedString> it(Renderables); it.IsValid(); it.next())
		if (it.GetValue() != nullptr)
			distinct.pushUniqueElement(it.GetValue());
	// Forgotten first: a renderable's destructor that reaches back here finds none of them.
	Renderables.clear();
	for (uint32_t i = 0; i < distinct.Count; ++i)
	{
		LeaveAllGroups(distinct.Data[i]);
		delete distinct.Data[i];
	}
}

void NRenderableComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                               bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(block, strings, bFromSave);
	// A missing key keeps the visibility recorded so far.
	(void)DoEZLoad(block, PreservedVisKey(), bPreservedVis);
}

void NRenderableComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	SetVisibility(bPreservedVis);
}

NHashedString NRenderableComponent::GetSerialDataTag()
{
	static const NHashedString StdTagRenderable("Renderable", false);
	return StdTagRenderable;
}

void NRenderableComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	if (bPreservedVis)
		return;
	DoEZSave(block, PreservedVisKey(), false);
}

namespace
{
// "render" entity enable|disable: the entity's renderables shown or hidden; another word does nothing.
void Act_Render(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NRenderableComponent* renderables = NLogicCore::ResolveFromToken<NRenderableComponent>(tokens.Data[1], self, other);
	if (renderables == nullptr)
		return;
	if (tokens.Data[2] ^ "enable")
		renderables->SetVisibility(true);
	else if (tokens.Data[2] ^ "disable")
		renderables->SetVisibility(false);
}
} // namespace

void NRenderableComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("render", Act_Render);
}
