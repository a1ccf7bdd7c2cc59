#pragma once

#include <cstdint>
#include <vector>

#include "core/NUtilVector.h"
#include "render/NVertStr.h"

class NIndBuf;
class NMesh;
class NBinaryReader;
class NVertBuf;

// The first 20 bytes of an M3D file.
struct NM3DHeader
{
	char Magic[4] = {'.', 'm', '3', 'd'};
	uint8_t MajorVersion = 2;
	uint8_t MinorVersion = 1;
	uint16_t Reserved = 0;
	uint32_t StreamCount = 0;
	uint32_t VertexCount = 0;
	uint32_t IndexCount = 0;
};

// One vertex stream of a file in memory; the data is not owned.
struct NM3DVertexStreamInfo
{
	StreamUsage Usage = SU_NONE;
	uint32_t ElementSize = 0;
	void* Data = nullptr;
};

// The index array of a file in memory; the data is not owned.
struct NM3DIndexInfo
{
	uint32_t ElementSize = 0;
	void* Data = nullptr;
};

// A whole M3D file in memory. Entries point at data owned by whoever filled them; PrepareM3D
// fills them with copies that this object keeps until it is reset or destroyed.
struct NM3DFileInfo
{
	char Magic[4] = {'.', 'm', '3', 'd'};
	uint8_t MajorVersion = 2;
	uint8_t MinorVersion = 1;
	uint16_t Reserved = 0;
	uint32_t StreamCount = 0;
	uint32_t VertexCount = 0;
	uint32_t IndexCount = 0;
	uint8_t TangentFlag = 0;
	NM3DIndexInfo IndexInfo;
	NUtilVector<NM3DVertexStreamInfo> Streams;
	// Copies made by PrepareM3D while the buffers were mapped.
	std::vector<std::vector<uint8_t>> OwnedData;
};

// An M3D file decoded into owned arrays, ready to become GPU buffers.
struct NM3DContent
{
	uint8_t MajorVersion = 0;
	uint8_t MinorVersion = 0;
	uint8_t TangentFlag = 0;
	uint32_t VertexCount = 0;
	std::vector<uint16_t> Indices;
	// One description per file stream (empty for streams that were skipped), plus the computed
	// tangent stream last when tangents were made.
	std::vector<NVertStr> Descriptions;
	std::vector<std::vector<uint8_t>> Data;
};

// Decodes an M3D file. Files below version 2.0 show "M3D versions below 2.0 are no longer
// supported." (caption "Error") and are read like 2.0. Refused (false): index element sizes
// other than 2, counts larger than the file, vertex counts above 2^31 - 1 and indices naming a
// vertex past the vertex count. Streams of unknown usage or size (zero included) are skipped by
// their bytes; colour and vector streams with an unexpected element size keep the leading bytes
// of each element. Tangents are made only when the first three streams hold positions, normals
// and texture coordinates of the expected sizes.
[[nodiscard]] bool ReadM3D(NBinaryReader& file, NM3DContent& out);

// Loads an M3D file through the stream sources into new vertex and index buffers of the mesh
// (buffers the mesh had are not released). A missing or refused file leaves the mesh unchanged.
void LoadM3D(const char* path, NMesh& mesh);
// Writes info to a file at the path; false when the path is null or the file cannot be written.
[[nodiscard]] bool SaveM3D(const char* path, const NM3DFileInfo& info);
// Fills info from a vertex and index buffer, with copies of their data.
void PrepareM3D(NVertBuf* vertices, NIndBuf* indices, NM3DFileInfo& info);
