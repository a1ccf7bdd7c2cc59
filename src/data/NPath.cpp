/*
 * Turns path texts into lists of nodes, edits the lists and joins them back into text. The
 * resolving operations share three steps: BuildPathNodes splits, ResolvePathNodes drops redundant
 * nodes, and JoinPathNodes puts the separators back and, on request, creates folders. The root
 * marker carries a leading '/' from the first step to the second, which would otherwise drop it as
 * an empty node.
 */
#include "data/NPath.h"

#include <string>

#include "data/NFileIO.h"

namespace
{
const char* const RootMarker = "$ROOT$";

bool IsAnchor(const NString& node)
{
	if ((node ^ "~") || (node ^ RootMarker))
		return true;
	const int length = node.GetLength();
	return length > 0 && node.getString()[length - 1] == ':';
}
} // namespace

NString NPath::NormalizePath(const NString& path)
{
	// A std::string must not be built from a null pointer, so a string without text counts as
	// empty.
	std::string text = path.getString() != nullptr ? path.getString() : "";
	for (char& c : text)
	{
		if (c == '\\')
			c = '/';
	}
	return NString(text.c_str());
}

NUtilVector<NString> NPath::BuildPathNodes(const NString& path)
{
	NUtilVector<NString> nodes;
	// An empty path names nothing; splitting it would give one empty node, read as the root.
	if (path.GetLength() <= 0)
		return nodes;
	NormalizePath(path).Split(NString("/"), nodes);
	if (nodes.Count > 0 && nodes.Data[0].GetLength() == 0)
		nodes.Data[0] = RootMarker;
	return nodes;
}

void NPath::ResolvePathNodes(NUtilVector<NString>& nodes)
{
	uint32_t position = 0;
	while (position < nodes.Count)
	{
		const NString& node = nodes.Data[position];
		if (node.GetLength() <= 0 || node == ".")
		{
			nodes.erase(position, 1);
			continue;
		}
		if (IsAnchor(node))
		{
			nodes.erase(0, position);
			// The root joins as an empty first node, which gives the leading '/'.
			if (nodes.Data[0] ^ RootMarker)
				nodes.Data[0] = "";
			// For the nodes a, $ROOT$, b this leaves an empty node and b, which join to "/b". The
			// scan goes on at 1 because a second look at the empty node would erase it and make
			// the path relative.
			position = 1;
			continue;
		}
		if (node == ".." && position > 0 && nodes.Data[position - 1] != "..")
		{
			// Both nodes go, and the scan steps back to the one that slid into their place: a, b,
			// .., c at position 2 becomes a, c at position 1.
			nodes.erase(position - 1, 2);
			--position;
			continue;
		}
		++position;
	}
}

NString NPath::JoinPathNodes(const NUtilVector<NString>& nodes, EPathTarget target, bool create)
{
	std::string joined;
	for (uint32_t i = 0; i < nodes.Count; ++i)
	{
		if (i > 0)
		{
			joined += '/';
			// The text so far ends in '/', so parents are created before their children, and the
			// last node of a file path is not created here.
			if (create)
				XCreateFolder(joined.c_str());
		}
		if (nodes.Data[i].getString() != nullptr)
			joined += nodes.Data[i].getString();
	}
	// The root alone joins to no separator at all; it still names "/".
	if (nodes.Count == 1 && nodes.Data[0].GetLength() <= 0)
		return NString("/");
	const bool bFolder =
	    target == PATH_TARGET_FOLDER || (target == PATH_TARGET_UNKNOWN && FolderExists(joined.c_str()));
	if (bFolder)
	{
		joined += '/';
		if (create)
			XCreateFolder(joined.c_str());
	}
	return NString(joined.c_str());
}

NString NPath::ResolvePath(const NString& path, EPathTarget target, bool create)
{
	NUtilVector<NString> nodes = BuildPathNodes(path);
	ResolvePathNodes(nodes);
	return JoinPathNodes(nodes, target, create);
}

NString NPath::ConcatPaths(const NString& first, const NString& second, EPathTarget target, bool create)
{
	NUtilVector<NString> nodes = BuildPathNodes(first);
	nodes.append(BuildPathNodes(second));
	ResolvePathNodes(nodes);
	return JoinPathNodes(nodes, target, create);
}

NString NPath::AbsolutePath(const NString& path, EPathTarget target, bool create)
{
	if (IsPathAbsolute(path))
		return ResolvePath(path, target, create);
	// A drive path such as "C:/x" also comes here, as IsPathAbsolute does not count it; its anchor
	// then drops the working folder.
	return ConcatPaths(GetCurrDir(), path, target, create);
}

NString NPath::DiffPaths(const NString& from, const NString& to, EPathTarget target, bool create)
{
	const NUtilVector<NString> fromNodes = BuildPathNodes(AbsolutePath(from, PATH_TARGET_UNKNOWN, false));
	const NUtilVector<NString> toNodes = BuildPathNodes(AbsolutePath(to, PATH_TARGET_UNKNOWN, false));

	// From "/a/b" to "/a/c/d" the root and a are common, b gives one "..", and c and d follow:
	// "../c/d".
	uint32_t common = 0;
	while (common < fromNodes.Count && common < toNodes.Count && (fromNodes.Data[common] ^ toNodes.Data[common]))
		++common;

	NUtilVector<NString> result;
	for (uint32_t i = common; i < fromNodes.Count; ++i)
		result.push(NString(".."));
	for (uint32_t i = common; i < toNodes.Count; ++i)
		result.push(toNodes.Data[i]);
	ResolvePathNodes(result);
	return JoinPathNodes(result, target, create);
}

bool NPath::IsPathAbsolute(const NString& path)
{
	const NUtilVector<NString> nodes = BuildPathNodes(path);
	if (nodes.Count == 0)
		return false;
	return (nodes.Data[0] ^ RootMarker) || (nodes.Data[0] ^ "~");
}

bool NPath::IsPathRelative(const NString& path)
{
	return !IsPathAbsolute(path);
}

NString NPath::GetExtension(const NString& path)
{
	const NUtilVector<NString> nodes = BuildPathNodes(path);
	if (nodes.Count == 0)
		return NString();
	const std::string last = nodes.Data[nodes.Count - 1].getString();
	// Searching the last node alone keeps a dot in a folder name out: "dir.d/file" has no
	// extension, "a.tar.gz" gives "gz".
	const size_t dot = last.rfind('.');
	if (dot == std::string::npos)
		return NString();
	return NString(last.c_str() + dot + 1);
}
