/*
 * Decodes M3D mesh files into memory and GPU buffers, and turns such buffers back into files.
 * Loading runs from LoadM3D through ReadM3D, which checks each count against the bytes left before
 * allocating for it, to a new vertex and index buffer on the mesh. Saving takes two calls:
 * PrepareM3D copies the mapped buffers into an NM3DFileInfo, then SaveM3D writes that out. ReadM3D
 * and SaveM3D must agree on field order and widths, so a change to one needs the same change in
 * the other.
 */
#include "render/NM3D.h"

#include <cstdio>
#include <cstring>

#include "core/NColor.h"
#include "core/NLog.h"
#include "core/NMessageBox.h"
#include "core/NVector.h"
#include "data/NBinaryReader.h"
#include "data/NLittleEndian.h"
#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NTangentStreams.h"
#include "render/NVertBuf.h"

namespace
{

// Reads count elements of elementSize bytes, keeping the first min(elementSize, keep) bytes of
// each in an array of keep-byte entries (initialised by the caller) so later streams stay aligned.
bool ReadElements(NBinaryReader& file, uint8_t* out, uint32_t count, uint32_t elementSize, uint32_t keep)
{
	if (elementSize == keep)
		return file.ReadBytes(out, (int64_t)count * keep);
	// With keep 12, a 16-byte element has 12 bytes read and 4 skipped; an 8-byte element has 8
	// read, and its last 4 bytes keep the caller's fill.
	const uint32_t take = elementSize < keep ? elementSize : keep;
	for (uint32_t v = 0; v < count; ++v)
	{
		if (!file.ReadBytes(out + (size_t)v * keep, take))
			return false;
		if (elementSize > take && !file.Skip(elementSize - take))
			return false;
	}
	return true;
}

} // namespace

// Works on a local content and moves it to out only at the end, so a false return leaves out as it
// was, though the file position has advanced.
bool ReadM3D(NBinaryReader& file, NM3DContent& out)
{
	uint8_t magic[4];
	uint8_t major = 0, minor = 0;
	uint16_t reserved = 0;
	uint32_t streamCount = 0, vertexCount = 0, indexCount = 0;
	if (!file.ReadBytes(magic, 4) || !file.ReadU8(major) || !file.ReadU8(minor) || !file.ReadU16LE(reserved) ||
	    !file.ReadU32LE(streamCount) || !file.ReadU32LE(vertexCount) || !file.ReadU32LE(indexCount))
		return false;

	// Vertex buffers count vertices in an int.
	if (vertexCount > (uint32_t)INT32_MAX)
		return false;

	NM3DContent content;
	content.MajorVersion = major;
	content.MinorVersion = minor;
	content.VertexCount = vertexCount;
	// Below major version 2 no flag byte is read, whatever the minor version; from 2 on it is
	// present only when the minor version is nonzero.
	if (major < 2)
	{
		NMessageBox::Show("M3D versions below 2.0 are no longer supported.", "Error", 1);
		content.TangentFlag = 0;
	}
	else if (minor != 0)
	{
		if (!file.ReadU8(content.TangentFlag))
			return false;
	}

	uint32_t indexSize = 0;
	if (!file.ReadU32LE(indexSize))
		return false;
	// The index array holds 16-bit entries; any other width cannot be read into it.
	if (indexSize != 2)
		return false;
	// Tested before the resize so that a damaged count cannot force a huge allocation. The product
	// is 64-bit because a count of 0x80000000 doubled would wrap to 0 in 32 bits.
	if ((int64_t)indexCount * 2 > file.Remaining())
		return false;
	content.Indices.resize(indexCount);
	for (uint32_t i = 0; i < indexCount; ++i)
	{
		if (!file.ReadU16LE(content.Indices[i]))
			return false;
		// Drawing fetches every indexed vertex from the streams; one past their end is damage.
		if (content.Indices[i] >= vertexCount)
			return false;
	}

	// Every stream needs at least its 8-byte header.
	if ((int64_t)streamCount * 8 > file.Remaining())
		return false;
	const bool tangents = content.TangentFlag == 1;
	// The extra slot at index streamCount is for the computed tangents; file stream j always keeps
	// slot j.
	content.Descriptions.resize(streamCount + (tangents ? 1 : 0));
	content.Data.resize(content.Descriptions.size());
	for (uint32_t j = 0; j < streamCount; ++j)
	{
		int32_t usage = 0;
		uint32_t elementSize = 0;
		if (!file.ReadI32LE(usage) || !file.ReadU32LE(elementSize))
			return false;
		// Cannot overflow: the vertex count is below 2^31 and the element size below 2^32, so the
		// product stays below 2^63.
		const int64_t bytes = (int64_t)vertexCount * elementSize;
		if (bytes > file.Remaining())
			return false;
		NVertStr& d = content.Descriptions[j];
		std::vector<uint8_t>& data = content.Data[j];
		// A zero element size is an unknown size: such a stream holds no bytes, so nothing bounds
		// the vertex count it would be widened to.
		if (elementSize == 0)
			continue;
		if (usage >= SU_POSITION && usage <= SU_BINORMAL)
		{
			// Short elements are widened to 12 bytes with zeros. The element size is at least 1
			// here, so the array is at most 12 times the bytes already known to be in the file.
			data.assign((size_t)vertexCount * 12, 0);
			if (!ReadElements(file, data.data(), vertexCount, elementSize, 12))
				return false;
			d.ElementSize = 12;
		}
		else if (usage == SU_COLOR)
		{
			data.resize((size_t)vertexCount * 4);
			// Bytes the file does not supply keep this fill: a 3-byte element ends up with 0xff as
			// its fourth byte.
			for (uint32_t v = 0; v < vertexCount; ++v)
				memcpy(&data[(size_t)v * 4], "\0\0\0\xff", 4);
			if (!ReadElements(file, data.data(), vertexCount, elementSize, 4))
				return false;
			d.ElementSize = 4;
		}
		else if (usage >= SU_TEXCOORD0 && usage <= SU_TEXCOORD7 && (elementSize == 8 || elementSize == 4))
		{
			data.assign((size_t)bytes, 0);
			if (!file.ReadBytes(data.data(), bytes))
				return false;
			d.ElementSize = elementSize;
		}
		else
		{
			// Unknown usage or size: step over its bytes so the streams after it stay aligned.
			if (!file.Skip(bytes))
				return false;
			// The slot stays in place with empty data, so later streams keep their file positions
			// in both arrays.
			continue;
		}
		d.Usage = (StreamUsage)usage;
		d.bDynamic = false;
	}

	if (tangents)
	{
		// The casts below read 12-byte entries from slots 0 and 1 and 8-byte entries from slot 2,
		// so 4-byte texture coordinates rule tangents out.
		const bool inputs = streamCount >= 3 && content.Descriptions[0].ElementSize == 12 &&
		                    content.Descriptions[1].ElementSize == 12 && content.Descriptions[2].ElementSize == 8;
		if (inputs)
		{
			std::vector<uint8_t>& tangentData = content.Data[streamCount];
			tangentData.assign((size_t)vertexCount * 12, 0);
			// FillTangentStreams writes binormals too, but they are dropped at the end of this
			// block; only the tangents become a stream.
			std::vector<NVec3> binormals(vertexCount);
			FillTangentStreams((int)vertexCount, (int)indexCount, content.Indices.data(),
			                   reinterpret_cast<NVec3*>(content.Data[0].data()),
			                   reinterpret_cast<NVec3*>(content.Data[1].data()),
			                   reinterpret_cast<NVec2*>(content.Data[2].data()),
			                   reinterpret_cast<NVec3*>(tangentData.data()), binormals.data());
			NVertStr& d = content.Descriptions[streamCount];
			d.ElementSize = 12;
			d.Usage = SU_TANGENT;
			d.bDynamic = false;
		}
		else
		{
			// Without positions, normals and texture coordinates first there is nothing to
			// compute tangents from.
			content.Descriptions.pop_back();
			// Both arrays shrink together because the loops below index them in parallel.
			content.Data.pop_back();
			content.TangentFlag = 0;
		}
	}
	// Skipped streams get a null pointer, as does every stream when the vertex count is 0.
	for (size_t j = 0; j < content.Descriptions.size(); ++j)
		content.Descriptions[j].Data = content.Data[j].empty() ? nullptr : content.Data[j].data();
	out = std::move(content);
	// Set again after the move so that the descriptions point into out's own arrays.
	for (size_t j = 0; j < out.Descriptions.size(); ++j)
		out.Descriptions[j].Data = out.Data[j].empty() ? nullptr : out.Data[j].data();
	return true;
}

void LoadM3D(const char* path, NMesh& mesh)
{
	if (!path)
		return;
	NBinaryReader file;
	if (!file.Open(path))
		return;
	NM3DContent content;
	if (!ReadM3D(file, content))
	{
		NLogDevErrorf("M3D file %s is damaged or uses a form that cannot be read.", path);
		return;
	}
	// ReadM3D has limited the vertex count to the int range, so the cast keeps its value. Both
	// buffers are built before the mesh is touched, and the mesh's destructor does not delete
	// them.
	NVertBuf* vertices =
	    new NVertBuf(content.Descriptions.data(), (int)content.Descriptions.size(), (int)content.VertexCount, false);
	NIndBuf* indices = new NIndBuf(content.Indices.data(), (int)content.Indices.size(), false);
	mesh.VertBuf = vertices;
	mesh.IndBuf = indices;
}

// Three vertices in one 12-byte stream with three 16-bit indices give 25 bytes up to the indices,
// 6 of indices, 8 of stream header and 36 of data: 75 in all. Single writes are not checked, since
// the stream's error flag stays set until the end.
bool SaveM3D(const char* path, const NM3DFileInfo& info)
{
	if (!path)
		return false;
	FILE* f = fopen(path, "wb");
	if (!f)
		return false;
	fwrite(info.Magic, 1, 4, f);
	NLittleEndian::WriteU8(f, info.MajorVersion);
	NLittleEndian::WriteU8(f, info.MinorVersion);
	NLittleEndian::WriteU16(f, info.Reserved);
	NLittleEndian::WriteU32(f, info.StreamCount);
	NLittleEndian::WriteU32(f, info.VertexCount);
	NLittleEndian::WriteU32(f, info.IndexCount);
	NLittleEndian::WriteU8(f, info.TangentFlag);
	NLittleEndian::WriteU32(f, info.IndexInfo.ElementSize);
	// Null data is written as zeros of the full size, so whatever follows stays where a reader
	// expects it.
	auto writeData = [f](const void* data, size_t bytes)
	{
		if (data)
			fwrite(data, 1, bytes, f);
		else
			for (size_t i = 0; i < bytes; ++i)
				fputc(0, f);
	};
	writeData(info.IndexInfo.Data, (size_t)info.IndexCount * info.IndexInfo.ElementSize);
	// The header carries info.StreamCount while this loop uses Streams.Count; the two must be
	// equal for the file to read back.
	for (uint32_t j = 0; j < info.Streams.Count; ++j)
	{
		const NM3DVertexStreamInfo& s = info.Streams.Data[j];
		NLittleEndian::WriteI32(f, s.Usage);
		NLittleEndian::WriteU32(f, s.ElementSize);
		writeData(s.Data, (size_t)info.VertexCount * s.ElementSize);
	}
	bool ok = ferror(f) == 0;
	// fclose comes first so that the file is closed even after a write error; it can fail itself
	// when flushing the last bytes.
	return fclose(f) == 0 && ok;
}

// The Data pointers lead into info.OwnedData, so a plain copy of info would still point at the
// original's arrays.
void PrepareM3D(NVertBuf* vertices, NIndBuf* indices, NM3DFileInfo& info)
{
	memcpy(info.Magic, ".m3d", 4);
	info.MajorVersion = 2;
	// SaveM3D writes a tangent flag byte, and ReadM3D expects one only when the minor version is
	// nonzero.
	info.MinorVersion = 1;
	info.Reserved = 0;
	info.StreamCount = 0;
	info.VertexCount = 0;
	info.IndexCount = 0;
	// With 0, a later ReadM3D computes no tangents; the file holds just the streams the buffer
	// has.
	info.TangentFlag = 0;
	info.IndexInfo = NM3DIndexInfo();
	info.Streams.clear();
	info.OwnedData.clear();

	// The buffers are copied while mapped: a mapping's pointer is not valid after its unlock.
	info.IndexInfo.ElementSize = 2;
	if (indices)
	{
		info.IndexCount = (uint32_t)indices->Count;
		info.OwnedData.emplace_back((size_t)info.IndexCount * 2, 0);
		// If the mapping fails, the copy keeps its zeros and the count stands, so the file layout
		// is still consistent.
		if (const void* mapped = indices->lock())
		{
			memcpy(info.OwnedData.back().data(), mapped, info.OwnedData.back().size());
			indices->unlock();
		}
		info.IndexInfo.Data = info.OwnedData.back().data();
	}
	if (!vertices)
		return;
	info.StreamCount = (uint32_t)vertices->StreamCount;
	info.VertexCount = (uint32_t)vertices->VertexCount;
	info.Streams.setSize(info.StreamCount);
	// Room for all the streams up front, so OwnedData does not regrow while pointers into its
	// entries are being stored.
	info.OwnedData.reserve(info.OwnedData.size() + info.StreamCount);
	for (int j = 0; j < vertices->StreamCount; ++j)
	{
		NM3DVertexStreamInfo& s = info.Streams.Data[j];
		s.Usage = vertices->Usages[j];
		s.ElementSize = (uint32_t)vertices->ElementSizes[j];
		info.OwnedData.emplace_back((size_t)info.VertexCount * s.ElementSize, 0);
		if (const void* mapped = vertices->lockStream(j, false, true))
		{
			memcpy(info.OwnedData.back().data(), mapped, info.OwnedData.back().size());
			vertices->unlockStream(j);
		}
		s.Data = info.OwnedData.back().data();
	}
}
