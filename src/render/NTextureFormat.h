#pragma once

#include <cstdint>

// Texture formats. The first five are the names render-path definitions use for targets;
// values of 0x1000 and above are block-compressed.
enum NTextureFormat : int32_t
{
	NTF_NONE = 0,
	NTF_XRGB8 = 1,
	NTF_ARGB8 = 2,
	NTF_ARGB16F = 3,
	NTF_ARGB32F = 4,
	NTF_R16F = 5,
	NTF_DXT1 = 0x1001,
	NTF_DXT3 = 0x1002,
	NTF_DXT5 = 0x1003,
};

// Faces of a cube map; cube maps are stubs and no face is ever stored.
enum NCubeFace : int32_t
{
	NCF_POSITIVE_X = 0,
	NCF_NEGATIVE_X = 1,
	NCF_POSITIVE_Y = 2,
	NCF_NEGATIVE_Y = 3,
	NCF_POSITIVE_Z = 4,
	NCF_NEGATIVE_Z = 5,
};
