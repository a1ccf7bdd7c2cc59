// The renderer's registries: render groups, named passes, managed quads and post materials.
#include "render/NRenderer.h"

#include <cstdio>

#include "render/NMesh.h"
#include "render/NPostMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderable.h"

namespace
{

// Null covers three cases alike: no entry under the name, an entry holding null, and a pass of
// another class than T.
template <class T> T* FindPass(NUtilMap<NRenderPassInterface*, NHashedString>& map, NHashedString name)
{
	NRenderPassInterface** entry = map(name);
	if (!entry || !*entry)
		return nullptr;
	return Cast<T>(*entry);
}

// Calls visit for every pass reachable from the root pass and every pass of the map.
template <class F> void ForEachPass(NRenderer* renderer, F visit)
{
	// CreateRootPass does not put the root pass in the map, so it needs its own visit. The walk
	// does not descend into sub-pass lists.
	if (renderer->RootPass)
		visit(static_cast<NRenderPassInterface*>(renderer->RootPass));
	for (NUtilMapIter<NRenderPassInterface*, NHashedString> it(renderer->PassMap); it.IsValid(); it.next())
		if (it.GetValue())
			visit(it.GetValue());
}

// Removes a group from every draw-groups pass, so that no pass keeps a pointer to a deleted group.
void DetachGroup(NRenderer* renderer, NRenderGroup* group)
{
	ForEachPass(renderer,
	            [group](NRenderPassInterface* pass)
	            {
		            if (NRenderPass_DrawGroups* draw = Cast<NRenderPass_DrawGroups>(pass))
			            draw->Groups.eraseElement(group);
	            });
}

// Removes a pass from every sub-pass list and unlinks its children, so that nothing keeps a
// pointer to a deleted pass.
void DetachPass(NRenderer* renderer, NRenderPassInterface* target)
{
	ForEachPass(renderer,
	            [target](NRenderPassInterface* pass)
	            {
		            // The target's own list is left alone here; its children are unlinked below.
		            if (pass == target)
			            return;
		            if (NRenderPass_Subpasses* parent = Cast<NRenderPass_Subpasses>(pass))
			            parent->Subpasses.eraseElement(target);
	            });
	// Children are not deleted with their parent, they only lose the link to it. A child whose
	// Parent already names another pass keeps that link.
	if (NRenderPass_Subpasses* subpasses = Cast<NRenderPass_Subpasses>(target))
		for (uint32_t i = 0; i < subpasses->Subpasses.Count; ++i)
			if (subpasses->Subpasses.Data[i] && subpasses->Subpasses.Data[i]->Parent == target)
				subpasses->Subpasses.Data[i]->Parent = nullptr;
}

} // namespace

NRenderGroup* NRenderer::CreateRenderGroup(NHashedString name)
{
	// A name already in use gives back its group, so a second call cannot overwrite the map entry
	// and lose the first group.
	if (NRenderGroup* existing = GetRenderGroup(name))
		return existing;
	NRenderGroup* group = new NRenderGroup(EEnforcement_None, name);
	GroupMap.insert(group, name);
	return group;
}

NRenderGroup* NRenderer::GetRenderGroup(NHashedString name)
{
	NRenderGroup** entry = GroupMap(name);
	return entry ? *entry : nullptr;
}

void NRenderer::DestroyRenderGroup(NHashedString name)
{
	NRenderGroup** entry = GroupMap(name);
	if (!entry)
		return;
	// The pointer is copied out first because entry points at the map's own slot, which must not
	// be read after the removal.
	NRenderGroup* group = *entry;
	GroupMap.remove(name);
	if (group)
	{
		// Must come before the delete: draw-groups passes hold plain pointers, and the next frame
		// walk would follow them.
		DetachGroup(this, group);
		delete group;
	}
}

void NRenderer::AddRenderableToRenderGroup(NRenderableInterface* renderable, NHashedString group)
{
	if (NRenderGroup* g = GetRenderGroup(group))
		g->AddRenderable(renderable);
}

void NRenderer::RemoveRenderableFromRenderGroup(NRenderableInterface* renderable, NHashedString group)
{
	if (NRenderGroup* g = GetRenderGroup(group))
		g->RemoveRenderable(renderable);
}

void NRenderer::RemoveRenderableFromAll(NRenderableInterface* renderable)
{
	for (NUtilMapIter<NRenderGroup*, NHashedString> it(GroupMap); it.IsValid(); it.next())
		if (it.GetValue())
			it.GetValue()->RemoveRenderable(renderable);
}

NRenderableInterface* NRenderer::ExpectSingleItemInGroup(NHashedString group)
{
	NRenderGroup* g = GetRenderGroup(group);
	if (!g || g->Renderables.Count == 0)
		return nullptr;
	// A group with several renderables is not refused: the first in the list's current order is
	// returned, and sorting for drawing may change that order.
	return g->Renderables.Data[0];
}

void NRenderer::AddGroupToRenderPass(NHashedString group, NHashedString pass)
{
	// An unknown group, an unknown pass or a pass that does not draw groups makes the call do
	// nothing, without a log line. Adding the same group twice keeps one entry, so it is not drawn
	// twice by this pass.
	NRenderGroup* g = GetRenderGroup(group);
	NRenderPass_DrawGroups* p = FindPass<NRenderPass_DrawGroups>(PassMap, pass);
	if (g && p)
		p->Groups.pushUniqueElement(g);
}

void NRenderer::RemoveGroupFromRenderPass(NHashedString group, NHashedString pass)
{
	NRenderGroup* g = GetRenderGroup(group);
	NRenderPass_DrawGroups* p = FindPass<NRenderPass_DrawGroups>(PassMap, pass);
	if (g && p)
		p->Groups.eraseElement(g);
}

uint32_t NRenderer::AutoPassNameCounter = 0;

NRenderPassInterface* NRenderer::FindRenderPass(NHashedString name)
{
	NRenderPassInterface** entry = PassMap(name);
	return entry ? *entry : nullptr;
}

bool NRenderer::PassIsA(NRenderPassInterface* pass, NHashedString className)
{
	return pass != nullptr && pass->IsA(className);
}

NHashedString NRenderer::MakeAutoPassName()
{
	char text[64];
	// The counter is written as eight hex digits: 26 gives "__Vorn_AUTO_PASS_0000001a", 25
	// characters, well inside the array. The counter is static, so renderers share one sequence.
	snprintf(text, sizeof(text), "__Vorn_AUTO_PASS_%08x", AutoPassNameCounter);
	++AutoPassNameCounter;
	return NHashedString(text);
}

void NRenderer::DestroyRenderPass(NHashedString name)
{
	NRenderPassInterface** entry = PassMap(name);
	if (!entry)
		return;
	NRenderPassInterface* pass = *entry;
	PassMap.remove(name);
	if (pass)
	{
		DetachPass(this, pass);
		delete pass;
	}
}

void NRenderer::DestroyAllRenderPasses()
{
	for (NUtilMapIter<NRenderPassInterface*, NHashedString> it(PassMap); it.IsValid(); it.next())
	{
		// The root pass outlives the map's passes only when deleted later; it must not list them.
		if (RootPass && it.GetValue())
			RootPass->Subpasses.eraseElement(it.GetValue());
		// Values are deleted and nulled during the iteration, while the entries stay until the
		// clear after the loop, so the iterator keeps walking an unchanged map. The root pass
		// itself is not deleted here.
		delete it.GetValue();
		it.GetValue() = nullptr;
	}
	PassMap.clear();
}

void NRenderer::DestroyAllRenderGroups()
{
	for (NUtilMapIter<NRenderGroup*, NHashedString> it(GroupMap); it.IsValid(); it.next())
	{
		// Passes may outlive the groups, so each group is taken out of them first.
		// DestroyAllAssets destroys the passes earlier, which leaves nothing to detach from.
		if (it.GetValue())
			DetachGroup(this, it.GetValue());
		delete it.GetValue();
		it.GetValue() = nullptr;
	}
	GroupMap.clear();
}

void NRenderer::AddManagedQuad(NMesh* quad)
{
	// The list owns its quads: DestroyAllManagedAssets deletes each entry, so a quad listed twice
	// would be deleted twice.
	ManagedQuads.pushUniqueElement(quad);
}

void NRenderer::AddManagedMaterial(NPostMaterial* material)
{
	ManagedMaterials.pushUniqueElement(material);
}

void NRenderer::RemoveManagedQuad(NMesh* quad)
{
	// Only the entry goes; the quad is not deleted, and freeing it falls to the caller from then
	// on. RemoveManagedMaterial works the same way.
	ManagedQuads.eraseElement(quad);
}

void NRenderer::RemoveManagedMaterial(NPostMaterial* material)
{
	ManagedMaterials.eraseElement(material);
}
