#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"

// What a joined path names, and so whether it ends in '/'.
enum EPathTarget
{
	// Ends in '/' only when FolderExists says so, which it never does.
	PATH_TARGET_UNKNOWN = 0,
	// Never ends in '/'.
	PATH_TARGET_FILE = 1,
	// Always ends in '/'.
	PATH_TARGET_FOLDER = 2,
};

// Path operations on plain texts with '/' as the separator. A path is split into nodes, the parts
// between separators; "$ROOT$" stands first for a path that began with '/', and "~" or a node
// ending in ':' (a drive) also anchor a path: everything before an anchor is dropped.
// With create set, the joining operations create every folder along the result.
class NPath
{
public:
	// Every '\' becomes '/'.
	static NString NormalizePath(const NString& path);
	// The normalised path split at every '/', empty parts kept, an empty first part replaced by
	// "$ROOT$". The empty path has no nodes.
	static NUtilVector<NString> BuildPathNodes(const NString& path);
	// Drops empty and "." nodes, applies anchors, and removes each ".." with the node before it
	// (a ".." right after the root removes the root as well); a leading ".." stays.
	static void ResolvePathNodes(NUtilVector<NString>& nodes);
	// The nodes joined with '/' and ended by target.
	static NString JoinPathNodes(const NUtilVector<NString>& nodes, EPathTarget target, bool create);
	// The path's nodes resolved and joined.
	static NString ResolvePath(const NString& path, EPathTarget target, bool create);
	// Both paths' nodes in sequence, resolved and joined; an anchored second path replaces the first.
	static NString ConcatPaths(const NString& first, const NString& second, EPathTarget target, bool create);
	// An absolute path resolved; a relative one resolved after the current working folder.
	static NString AbsolutePath(const NString& path, EPathTarget target, bool create);
	// The relative path that leads from the folder from to to (nodes compared ignoring case).
	static NString DiffPaths(const NString& from, const NString& to, EPathTarget target, bool create);
	// Whether the first node is the root marker or "~" (ignoring case).
	static bool IsPathAbsolute(const NString& path);
	static bool IsPathRelative(const NString& path);
	// The text after the last '.' of the last node; empty when that node has no '.'.
	static NString GetExtension(const NString& path);
	// The current working folder without a trailing '/'; empty when it cannot be read.
	static NString GetCurrDir();
	// The program's own folder with a trailing '/'; empty when it cannot be read.
	static NString GetExecDir();
};
