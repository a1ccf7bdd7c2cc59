#include "BenchRoom.h"

#include "entity/NDefinedComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace benchroom
{

NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, std::string>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name, false);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first, false), key.second.c_str());
	return node;
}

NDefFileNode Vector(const NVec3& v)
{
	return Block("Vector", {{"X", std::to_string(v.x)}, {"Y", std::to_string(v.y)}, {"Z", std::to_string(v.z)}});
}

// An entity with a spatial component at position and one box of the given half extents.
std::unique_ptr<NEntity> BoxEntity(const NVec3& position, const NVec3& extents, bool blocker, bool physics)
{
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	MakeBoxEntity(entity.get(), position, extents, blocker, physics);
	return entity;
}

void MakeBoxEntity(NEntity* entity, const NVec3& position, const NVec3& extents, bool blocker, bool physics)
{
	NDefFileNode spatial = Block("Spatial");
	NDefFileNode place = Block("Position");
	place.AddChild(Vector(position));
	spatial.AddChild(place);
	NDefFileNode collision = Block("Collision", {{"Blocker", blocker ? "True" : "False"}});
	NDefFileNode primitive = Block("Primitive", {{"Name", "Body"}, {"Type", "Box"}, {"Default", "True"}});
	NDefFileNode size = Block("Extents");
	size.AddChild(Vector(extents));
	primitive.AddChild(size);
	collision.AddChild(primitive);

	const NUtilVector<NString> noTemplates;
	NDefinedComponent* spatialComponent = NSpatialComponent::CreationRow.Make(entity);
	NDefinedComponent* collisionComponent = NCollisionComponent::CreationRow.Make(entity);
	NDefinedComponent* physicsComponent = physics ? NPhysicsComponent::CreationRow.Make(entity) : nullptr;
	spatialComponent->ApplyDefinitionData(spatial, noTemplates, false);
	collisionComponent->ApplyDefinitionData(collision, noTemplates, false);
	if (physicsComponent != nullptr)
	{
		NDefFileNode block = Block("Physics");
		NDefFileNode constants =
		    Block("Constants", {{"FootSpeed", "60"}, {"JumpTime", "0.3"}, {"ShortJumpScalar", "0.5"}});
		constants.AddChild(Block("Jump", {{"Height", "32"}}));
		constants.AddChild(Block("Jump", {{"Height", "16"}}));
		block.AddChild(constants);
		physicsComponent->ApplyDefinitionData(block, noTemplates, false);
	}
}

} // namespace benchroom
