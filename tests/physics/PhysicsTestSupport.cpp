#include "PhysicsTestSupport.h"

#include <cmath>
#include <string>

#include "core/NTickableManager.h"
#include "entity/EntityTestSupport.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NPusherComponent.h"
#include "physics/NSpatialComponent.h"
#include "physics/NSurfaceOverrideComponent.h"

namespace physicstest
{

void PhysicsTest::SetUp()
{
	NPhysicsGlobals::WorldUp = NVec3(0.0f, 0.0f, 1.0f);
	NPhysicsGlobals::SlideAlphaHorizontal = 0.0f;
	NPhysicsGlobals::SlideAlphaVertical = 0.0f;
	NFacingHost::Install(nullptr);
	NDeathHost::Install(nullptr);
	NSpatialComponent::OnGlobalCollision.Functions.free();
	NPhysicsClock::Installed = &Clock;
	NTickableManager::DestroyInstance();
}

void PhysicsTest::TearDown()
{
	NPhysicsGlobals::WorldUp = NVec3(0.0f, 0.0f, 1.0f);
	NPhysicsGlobals::SlideAlphaHorizontal = 0.0f;
	NPhysicsGlobals::SlideAlphaVertical = 0.0f;
	NFacingHost::Install(nullptr);
	NDeathHost::Install(nullptr);
	NSpatialComponent::OnGlobalCollision.Functions.free();
	NPhysicsClock::Installed = nullptr;
	EXPECT_EQ(NCollisionSpace::GetInstance()->GetPrimitiveCount(), 0u) << "every primitive of the test was destroyed";
	NTickableManager::DestroyInstance();
}

NDefFileNode Vector(float x, float y, float z)
{
	const std::string xs = std::to_string(x);
	const std::string ys = std::to_string(y);
	const std::string zs = std::to_string(z);
	return entitytest::Node("Vector", {{"X", xs.c_str()}, {"Y", ys.c_str()}, {"Z", zs.c_str()}});
}

NDefFileNode SpatialBlock(const NVec3& position)
{
	return entitytest::With(
	    entitytest::Node("Spatial"),
	    {entitytest::With(entitytest::Node("Position"), {Vector(position.x, position.y, position.z)})});
}

NDefFileNode BoxPrimitive(const char* name, const NVec3& extents,
                          std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode block = entitytest::Node("Primitive", {{"Name", name}, {"Type", "Box"}});
	for (const auto& key : keys)
		block.SetKeyValue(NHashedString(key.first, false), key.second);
	block.AddChild(entitytest::With(entitytest::Node("Extents"), {Vector(extents.x, extents.y, extents.z)}));
	return block;
}

NDefFileNode CollisionBlock(std::initializer_list<std::pair<const char*, const char*>> keys,
                            std::initializer_list<NDefFileNode> primitives)
{
	NDefFileNode block = entitytest::Node("Collision", keys);
	for (const NDefFileNode& primitive : primitives)
		block.AddChild(primitive);
	return block;
}

namespace
{
NDefinedComponent* ComponentFor(NEntity* entity, const NHashedString& tag)
{
	const NComponentTableRow* rows[] = {&NSpatialComponent::CreationRow,         &NCollisionComponent::CreationRow,
	                                    &NPusherComponent::CreationRow,          &NBasingComponent::CreationRow,
	                                    &NSurfaceOverrideComponent::CreationRow, &NAttachmentComponent::CreationRow,
	                                    &NPhysicsComponent::CreationRow};
	for (const NComponentTableRow* row : rows)
	{
		for (const char* rowTag : row->Tags)
		{
			if (rowTag != nullptr && NHashedString(rowTag, false) == tag)
				return row->Make(entity);
		}
	}
	return nullptr;
}
} // namespace

void ApplyBlocks(NEntity* entity, const std::vector<NDefFileNode>& blocks)
{
	std::vector<NDefinedComponent*> components;
	for (const NDefFileNode& block : blocks)
		components.push_back(ComponentFor(entity, block.Name));
	const NUtilVector<NString> noTemplates;
	for (size_t i = 0; i < blocks.size(); ++i)
	{
		if (components[i] != nullptr)
			components[i]->ApplyDefinitionData(blocks[i], noTemplates, false);
	}
}

std::unique_ptr<NEntity> BuildEntity(const std::vector<NDefFileNode>& blocks)
{
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	ApplyBlocks(entity.get(), blocks);
	return entity;
}

std::unique_ptr<NEntity> BuildEntity(std::initializer_list<NDefFileNode> blocks)
{
	return BuildEntity(std::vector<NDefFileNode>(blocks));
}

std::unique_ptr<NEntity> BlockerBox(const NVec3& position, const NVec3& extents)
{
	return BuildEntity({SpatialBlock(position),
	                    CollisionBlock({{"Blocker", "True"}}, {BoxPrimitive("Body", extents, {{"Default", "True"}})})});
}

std::unique_ptr<NEntity> MoverBox(const NVec3& position, const NVec3& extents,
                                  std::initializer_list<NDefFileNode> moreBlocks)
{
	std::vector<NDefFileNode> blocks = {SpatialBlock(position),
	                                    CollisionBlock({}, {BoxPrimitive("Body", extents, {{"Default", "True"}})})};
	for (const NDefFileNode& block : moreBlocks)
		blocks.push_back(block);
	return BuildEntity(blocks);
}

NSpatialComponent* Spatial(const std::unique_ptr<NEntity>& entity)
{
	return entity->GetComponent<NSpatialComponent>();
}

NCollisionComponent* Collision(const std::unique_ptr<NEntity>& entity)
{
	return entity->GetComponent<NCollisionComponent>();
}

LinePrimitive::LinePrimitive(const NVec3& start, const NVec3& end)
    : NCollisionInstance(EEnforcement_None), Start(start), End(end)
{
	SetController(&Place);
}

bool LinePrimitive::GatherExpandedGeometry(const NUtilVector<NCollisionResult>&, NUtilVector<NExpandedCollision>& out,
                                           NCollisionInterface*, NCollisionInterface*, const NAABB&)
{
	NExpandedCollision line = NExpandedCollision::MakeLine(Start, End);
	line.Surface = Surface;
	out.push(line);
	return true;
}

bool LinePrimitive::Intersects(NCollisionInterface*, const NVec3&, NCollisionInterface*, NUtilVector<NCollisionResult>&)
{
	return false;
}

NAABB LinePrimitive::GetBoundingAABB()
{
	NAABB box;
	box.Min = NVec3(std::fmin(Start.x, End.x), std::fmin(Start.y, End.y), std::fmin(Start.z, End.z));
	box.Max = NVec3(std::fmax(Start.x, End.x), std::fmax(Start.y, End.y), std::fmax(Start.z, End.z));
	return box;
}

bool AnswerTrue(NCollisionInterface*, NCollisionInterface*)
{
	return true;
}

bool AnswerFalse(NCollisionInterface*, NCollisionInterface*)
{
	return false;
}

void MakeBlocking(NCollisionInstance& primitive)
{
	primitive.dIBlockOther.Functions.push(&AnswerTrue);
	primitive.dIRespondTo.Functions.push(&AnswerTrue);
}

void MakePingOnly(NCollisionInstance& primitive)
{
	primitive.dIBlockOther.Functions.push(&AnswerFalse);
	primitive.dIRespondTo.Functions.push(&AnswerTrue);
}

} // namespace physicstest
