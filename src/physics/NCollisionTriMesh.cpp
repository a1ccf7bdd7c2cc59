/*
 * Holds a triangle mesh for collision: LoadM3D reads it from an M3D file and
 * GatherExpandedGeometry hands it out as shapes that a moving point can be swept against. The
 * instance owns the vertex and index arrays, and a load frees the old ones before it reads. A load
 * that gets as far as the header ends in MakeAABB, which measures the box that GetBoundingAABB
 * later returns or turns with the controller. Hits are found by sweeping the gathered shapes, so
 * Intersects itself reports none.
 */
#include <cstdint>

#include "core/NLog.h"
#include "core/NMat4.h"
#include "core/NMessageBox.h"
#include "data/NBinaryReader.h"
#include "data/NStreamMgr.h"
#include "physics/NCollisionInterface.h"

NCollisionTriMesh::NCollisionTriMesh(EEnforcement) : NCollisionInstance(EEnforcement_None) {}

NCollisionTriMesh::~NCollisionTriMesh()
{
	FreeArrays();
}

// Nulls the pointers and zeroes the counts as well as freeing, so a second call does no harm and
// loops over the mesh find nothing to visit.
void NCollisionTriMesh::FreeArrays()
{
	delete[] Vertices;
	delete[] Indices;
	Vertices = nullptr;
	Indices = nullptr;
	VertexCount = 0;
	IndexCount = 0;
}

// Rotates first, then scales along the world axes, then moves. With no rotation, vertex (1, 2, 3),
// scale (2, 2, 2) and position (10, 0, 0) give (12, 4, 6).
NVec3 NCollisionTriMesh::PlaceVertex(const NVec3& v, const NVec3& position, const NVec3& scale,
                                     const NMat4& rotation) const
{
	return (v * rotation) * scale + position;
}

// Pushes one triangle per mesh triangle for a point mover, and seven shapes for a sphere: the
// lifted face, three corner spheres and three edge cylinders. Growing the mesh by the sphere's
// radius lets the sphere's centre be swept as a point. Other movers add nothing to out, and the
// return value is true in each case.
bool NCollisionTriMesh::GatherExpandedGeometry(const NUtilVector<NCollisionResult>&,
                                               NUtilVector<NExpandedCollision>& out, NCollisionInterface* mover,
                                               NCollisionInterface*, const NAABB&)
{
	if (mover == nullptr || Vertices == nullptr || Indices == nullptr)
		return true;
	const bool bSphere = mover->IsA(NCollisionSphere::StaticGetClassName());
	if (!bSphere && !mover->IsA(NCollisionPoint::StaticGetClassName()))
		return true;
	NVec3 position;
	NVec3 scale(1.0f, 1.0f, 1.0f);
	// A scale matrix of 1 is the identity, so a mesh without a controller is used in its own
	// coordinates.
	NMat4 rotation = CreateScaleMatrix(1.0f);
	if (Controller != nullptr)
	{
		position = Controller->GetPosition();
		scale = Controller->GetScale();
		rotation = Controller->GetRotation().toMatrix(false);
	}
	float rs = 0.0f;
	if (bSphere)
	{
		NCollisionInterfaceController* moverController = mover->GetController();
		float smallest = 1.0f;
		if (moverController != nullptr)
		{
			const NVec3 s = moverController->GetScale();
			// A sphere stays round, so an uneven scale is reduced to its smallest component: scale
			// (2, 3, 1.5) with Radius 4 gives rs = 6.
			smallest = s.x < s.y ? s.x : s.y;
			smallest = smallest < s.z ? smallest : s.z;
		}
		rs = smallest * static_cast<NCollisionSphere*>(mover)->Radius;
	}
	// A partial last triangle, and triangles naming a vertex the mesh lacks, are left out.
	for (int32_t i = 0; i + 2 < IndexCount; i += 3)
	{
		const int32_t i0 = Indices[i];
		const int32_t i1 = Indices[i + 1];
		const int32_t i2 = Indices[i + 2];
		if (i0 >= VertexCount || i1 >= VertexCount || i2 >= VertexCount)
			continue;
		const NVec3 w0 = PlaceVertex(Vertices[i0], position, scale, rotation);
		const NVec3 w1 = PlaceVertex(Vertices[i1], position, scale, rotation);
		const NVec3 w2 = PlaceVertex(Vertices[i2], position, scale, rotation);
		if (!bSphere)
		{
			out.push(NExpandedCollision::MakeTriangle(w0, w1, w2));
			continue;
		}
		// The vertex order decides which way the normal points. The face is lifted to that side
		// only, and the triangle's sweep stops only motion that runs against the normal.
		const NVec3 n = Normalize(Normalize(w1 - w0).cross(Normalize(w2 - w0)));
		const NVec3 lift = n * rs;
		out.push(NExpandedCollision::MakeTriangle(w0 + lift, w1 + lift, w2 + lift));
		// The lifted face ends above the triangle's edges; the spheres and cylinders round off the
		// border between it and the corners and edges.
		out.push(NExpandedCollision::MakeSphere(w0, rs));
		out.push(NExpandedCollision::MakeSphere(w1, rs));
		out.push(NExpandedCollision::MakeSphere(w2, rs));
		out.push(NExpandedCollision::MakeCylinder(w0, w1, rs));
		out.push(NExpandedCollision::MakeCylinder(w1, w2, rs));
		out.push(NExpandedCollision::MakeCylinder(w2, w0, rs));
	}
	return true;
}

bool NCollisionTriMesh::Intersects(NCollisionInterface*, const NVec3&, NCollisionInterface*,
                                   NUtilVector<NCollisionResult>&)
{
	return false;
}

NAABB NCollisionTriMesh::GetBoundingAABB()
{
	// A box that MakeAABB measured with the transform already applied must not be turned a second
	// time.
	if (bAABBTransformed || Controller == nullptr)
		return BoundingBox;
	const NVec3 scale = Controller->GetScale();
	// Turning Min and Max alone would not bound the rotated box, so all eight corners are turned
	// and measured again. The controller's position is not added.
	const NVec3 lo = BoundingBox.Min * scale;
	const NVec3 hi = BoundingBox.Max * scale;
	const NMat4 rotation = Controller->GetRotation().toMatrix(false);
	NAABB box;
	for (int corner = 0; corner < 8; ++corner)
	{
		// The three bits of corner choose the x, y and z sides: corner 5 (binary 101) takes hi.x,
		// lo.y and hi.z.
		const NVec3 v((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
		const NVec3 r = v * rotation;
		if (corner == 0)
		{
			box.Min = r;
			box.Max = r;
			continue;
		}
		box.Min = NVec3(r.x < box.Min.x ? r.x : box.Min.x, r.y < box.Min.y ? r.y : box.Min.y,
		                r.z < box.Min.z ? r.z : box.Min.z);
		box.Max = NVec3(r.x > box.Max.x ? r.x : box.Max.x, r.y > box.Max.y ? r.y : box.Max.y,
		                r.z > box.Max.z ? r.z : box.Max.z);
	}
	return box;
}

// Measures the box over the vertices, in mesh coordinates or with the controller's scale and
// rotation, and records which in bAABBTransformed so that GetBoundingAABB knows whether to turn
// it.
void NCollisionTriMesh::MakeAABB(bool transformed)
{
	bAABBTransformed = transformed;
	NVec3 scale(1.0f, 1.0f, 1.0f);
	NMat4 rotation = CreateScaleMatrix(1.0f);
	if (transformed && Controller != nullptr)
	{
		scale = Controller->GetScale();
		rotation = Controller->GetRotation().toMatrix(false);
	}
	NVec3 lo(10000.0f, 10000.0f, 10000.0f);
	NVec3 hi(-10000.0f, -10000.0f, -10000.0f);
	for (int32_t i = 0; Vertices != nullptr && i < VertexCount; ++i)
	{
		const NVec3 v = transformed ? (Vertices[i] * scale) * rotation : Vertices[i];
		lo = NVec3(v.x < lo.x ? v.x : lo.x, v.y < lo.y ? v.y : lo.y, v.z < lo.z ? v.z : lo.z);
		hi = NVec3(v.x > hi.x ? v.x : hi.x, v.y > hi.y ? v.y : hi.y, v.z > hi.z ? v.z : hi.z);
	}
	// Without vertices lo is still 10000 and hi -10000; putting each pair in order makes that a
	// box from -10000 to 10000 on each axis, with Min never above Max.
	BoundingBox.Min = NVec3(lo.x < hi.x ? lo.x : hi.x, lo.y < hi.y ? lo.y : hi.y, lo.z < hi.z ? lo.z : hi.z);
	BoundingBox.Max = NVec3(lo.x > hi.x ? lo.x : hi.x, lo.y > hi.y ? lo.y : hi.y, lo.z > hi.z ? lo.z : hi.z);
}

// Replaces the mesh with the file's, multiplying positions by scale. The old arrays go first, so a
// load that fails early leaves an empty mesh.
void NCollisionTriMesh::LoadM3D(const char* path, float scale)
{
	FreeArrays();
	if (path == nullptr || !NStreamMgr::GetInstance()->FileExistsS(path, 3))
		return;
	NBinaryReader file;
	if (!file.Open(path, 3))
		return;
	char magic[4];
	uint8_t version = 0;
	uint8_t minor = 0;
	uint16_t reserved = 0;
	uint32_t streamCount = 0;
	uint32_t vertexCount = 0;
	uint32_t indexCount = 0;
	if (!file.ReadBytes(magic, 4) || !file.ReadU8(version) || !file.ReadU8(minor) || !file.ReadU16LE(reserved) ||
	    !file.ReadU32LE(streamCount) || !file.ReadU32LE(vertexCount) || !file.ReadU32LE(indexCount))
	{
		NLogDevErrorf("Collision mesh \"%s\": the 20-byte header is cut short.", path);
		MakeAABB(false);
		return;
	}
	if (version < 2)
		NMessageBox::Show("M3D versions below 2.0 are no longer supported.", "Error", NMessageBoxStyle_Error);
	uint8_t tangentFlag = 0;
	// The flag byte exists only from version 2 on with a nonzero minor version. Its value is not
	// used, but it must be read to bring the file to the index size.
	if (version >= 2 && minor != 0 && !file.ReadU8(tangentFlag))
	{
		MakeAABB(false);
		return;
	}
	uint32_t indexSize = 0;
	if (!file.ReadU32LE(indexSize))
	{
		MakeAABB(false);
		return;
	}
	// The index array holds 16-bit indices: any other element size would not fit it.
	if (indexSize != 2)
	{
		NLogDevErrorf("Collision mesh \"%s\": index size %u, expected 2; the mesh stays empty.", path, indexSize);
		MakeAABB(false);
		return;
	}
	// Counts beyond what the file holds are cut to what it holds, so a damaged count allocates
	// no more than the file's size.
	const int64_t indexRoom = file.Remaining() / 2;
	// With 50 bytes left, a header count of 100 becomes 25 indices.
	const uint32_t indicesToRead =
	    static_cast<int64_t>(indexCount) > indexRoom ? static_cast<uint32_t>(indexRoom) : indexCount;
	uint16_t* indices = indicesToRead > 0 ? new uint16_t[indicesToRead] : nullptr;
	for (uint32_t i = 0; i < indicesToRead; ++i)
	{
		if (!file.ReadU16LE(indices[i]))
			indices[i] = 0;
	}
	NVec3* vertices = nullptr;
	int32_t verticesRead = 0;
	// Stops at the end of the file too, so a huge stream count cannot keep the loop running.
	for (uint32_t s = 0; s < streamCount && file.Remaining() > 0; ++s)
	{
		int32_t usage = 0;
		uint32_t elementSize = 0;
		if (!file.ReadI32LE(usage) || !file.ReadU32LE(elementSize))
			break;
		int64_t skip = 0;
		if (usage == 0)
		{
			// A position is three 4-byte floats: with 30 bytes left at most 2 vertices are read.
			const int64_t room = file.Remaining() / 12;
			const uint32_t count = static_cast<int64_t>(vertexCount) > room ? static_cast<uint32_t>(room) : vertexCount;
			// A later position stream replaces an earlier one, whose array has to be freed here.
			delete[] vertices;
			vertices = count > 0 ? new NVec3[count] : nullptr;
			verticesRead = static_cast<int32_t>(count);
			for (uint32_t v = 0; v < count; ++v)
			{
				float x = 0.0f;
				float y = 0.0f;
				float z = 0.0f;
				if (!file.ReadF32LE(x) || !file.ReadF32LE(y) || !file.ReadF32LE(z))
					break;
				vertices[v] = NVec3(x * scale, y * scale, z * scale);
			}
			continue;
		}
		// Streams other than positions are stepped over, with the bytes per vertex taken from the
		// usage: 100 vertices of usage 5 skip 800 bytes. The 64-bit product keeps a large vertex
		// count from overflowing.
		if (usage >= 1 && usage <= 3)
			skip = static_cast<int64_t>(vertexCount) * 12;
		else if (usage == 4)
			skip = static_cast<int64_t>(vertexCount) * 4;
		else if (usage >= 5 && usage <= 12)
			skip = static_cast<int64_t>(vertexCount) * 8;
		if (!file.Skip(skip))
			break;
	}
	file.Close();
	// The instance takes ownership of both arrays here; FreeArrays deletes them.
	Vertices = vertices;
	VertexCount = vertices != nullptr ? verticesRead : 0;
	Indices = indices;
	IndexCount = static_cast<int32_t>(indicesToRead);
	MakeAABB(false);
}
