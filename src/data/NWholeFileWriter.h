#pragma once

#include <cstdio>
#include <string>

// The file-system steps of a whole-file write, one method each. Writers use the system's steps unless a
// test installed others (to refuse one chosen step).
class NWholeFileSteps
{
public:
	virtual ~NWholeFileSteps() = default;
	// Opens path empty for writing ("wb"); null when it cannot.
	virtual FILE* Create(const char* path);
	// Writes the file's buffered bytes and has the system put them on disk; false when either fails.
	virtual bool Flush(FILE* file);
	// Closes the file (it is closed whatever the result); false when the close reported an error.
	virtual bool Close(FILE* file);
	// Renames from over to in one step; false when the system refuses.
	virtual bool Rename(const char* from, const char* to);
	// Puts the folder's entries (a rename in it) on disk; true where the system has no such step.
	virtual bool SyncFolder(const char* folder);

	// The steps every writer uses now: the system's, or the ones a test installed.
	static NWholeFileSteps& Current();
	// Test-only: writers use steps (null: the system's again) until the next call. The caller keeps steps
	// alive while installed.
	static void InstallForTests(NWholeFileSteps* steps);
};

// Writes a file whole. The caller writes into a temporary file beside the target (the target's path and
// ".tmp"); Commit flushes it to disk, renames it over the target and syncs the target's folder, so a
// failed write, a full disk or a power cut leaves either the old file or the new one whole, never a short
// one. Until Commit succeeds the target is untouched; a writer that is destroyed without a successful
// Commit closes and removes its temporary.
class NWholeFileWriter
{
public:
	explicit NWholeFileWriter(const char* path);
	~NWholeFileWriter();
	NWholeFileWriter(const NWholeFileWriter&) = delete;
	NWholeFileWriter& operator=(const NWholeFileWriter&) = delete;

	// Creates the temporary (emptying a leftover one) and returns it for the caller's writes; the writer
	// owns and closes it. Null when it cannot be created (or the path is null or empty).
	[[nodiscard]] FILE* Create();
	// The temporary's path (empty for a null path).
	const char* TemporaryPath() const { return Temporary.c_str(); }
	// Flushes the temporary to disk, closes it, renames it over the target and syncs the folder. True when
	// the target holds the new bytes. False when a write to the temporary failed (its error flag is set) or
	// any step before the rename did: the temporary is removed and the target left as it was. A folder that
	// cannot be synced after the rename does not undo it: the target holds the new bytes.
	[[nodiscard]] bool Commit();

private:
	void Discard();

	std::string Target;
	std::string Temporary;
	FILE* File = nullptr;
};
