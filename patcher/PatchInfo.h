#pragma once

#include "PatchFileInfo.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

// The "patchinfo" settings of a patch list.
struct PatchSettings
{
	// The game's program file name; also the module name the patcher waits for.
	NString Exe;
	// The server folder of this patch.
	NString RemotePath;
	// The folder made current before the downloads; the program path's prefix.
	NString LocalPath;

	// Whether all three are set.
	bool IsComplete() const { return !Exe.IsEmpty() && !RemotePath.IsEmpty() && !LocalPath.IsEmpty(); }
};

// Reads a patch list (XML text of length bytes, ending with a zero byte, which the reader may change)
// into settings and files: of the top-level elements, every "patchinfo" sets the attributes it carries
// (a later one wins), every "patchfile" with a non-empty "local" and "remote" appends a new entry whose
// row is the count before it. Names are compared exactly; an attribute with an empty value ends its
// element's attributes. The caller owns the new entries. Returns false, with settings and files
// untouched, when the text is no XML: it does not begin with a tag (white space and a byte-order mark
// aside) or holds no element.
[[nodiscard]] bool ReadPatchInfo(char* text, int length, PatchSettings& settings, NUtilVector<PatchFileInfo*>& files);
