// M3D meshes read as collision meshes: the collision layer's own loader, then the expansion that
// walks the loaded indices for a point and a sphere mover.
#include "FuzzSupport.h"
#include "physics/NCollisionInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.m3d");
	NCollisionTriMesh mesh(EEnforcement_None);
	mesh.LoadM3D("input.m3d", 1.0f);
	NCollisionPoint point(EEnforcement_None);
	NCollisionSphere sphere(EEnforcement_None);
	sphere.Radius = 1.0f;
	NUtilVector<NCollisionResult> none;
	NUtilVector<NExpandedCollision> features;
	(void)mesh.GatherExpandedGeometry(none, features, &point, &point, NAABB());
	(void)mesh.GatherExpandedGeometry(none, features, &sphere, &sphere, NAABB());
	(void)mesh.GetBoundingAABB();
	return 0;
}
