/*
 * Checks that a file is replaced whole or not at all. WriteWhole sends bytes through a writer:
 * Create opens a temporary beside the target, and Commit flushes and closes it, renames it over
 * the target and syncs the folder. RecordingSteps stands in for the system's steps, noting each
 * and refusing one on request, while FileSizeLimit makes real writes fail. The tests use these to
 * break a write at different points and then look at the files left on disk; the last one does so
 * through the config and pack classes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "data/NConfigFile.h"
#include "data/NPackFile.h"
#include "data/NWholeFileWriter.h"
#include "support/TestSupport.h"

namespace
{
enum class EStep
{
	None,
	Create,
	Flush,
	Close,
	Rename,
	SyncFolder
};

// The system's steps, each recorded as it is taken ("flush", "rename a b"), and one of them refused.
class RecordingSteps : public NWholeFileSteps
{
public:
	// The destructor installs null, not whatever was installed before, so two of these must not be
	// alive at once.
	explicit RecordingSteps(EStep refused = EStep::None) : Refused(refused) { InstallForTests(this); }
	~RecordingSteps() override { InstallForTests(nullptr); }

	FILE* Create(const char* path) override
	{
		Taken.push_back(std::string("create ") + path);
		return Refused == EStep::Create ? nullptr : NWholeFileSteps::Create(path);
	}
	bool Flush(FILE* file) override
	{
		Taken.push_back("flush");
		return Refused != EStep::Flush && NWholeFileSteps::Flush(file);
	}
	bool Close(FILE* file) override
	{
		Taken.push_back("close");
		// The real close comes first in the expression, so the FILE is released even when the step
		// is reported as failed; the other steps skip the real call when refused.
		return NWholeFileSteps::Close(file) && Refused != EStep::Close;
	}
	bool Rename(const char* from, const char* to) override
	{
		Taken.push_back(std::string("rename ") + from + " " + to);
		return Refused != EStep::Rename && NWholeFileSteps::Rename(from, to);
	}
	bool SyncFolder(const char* folder) override
	{
		Taken.push_back(std::string("sync ") + folder);
		return Refused != EStep::SyncFolder && NWholeFileSteps::SyncFolder(folder);
	}

	std::vector<std::string> Taken;

private:
	EStep Refused;
};

// For its lifetime no file of this process may grow past limit bytes (a full disk, as the writes see
// it); a write past it fails instead of stopping the process.
class FileSizeLimit
{
public:
	explicit FileSizeLimit(rlim_t limit)
	{
		// Going past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default; with it ignored
		// the write returns an error instead.
		OldHandler = std::signal(SIGXFSZ, SIG_IGN);
		bSet = getrlimit(RLIMIT_FSIZE, &Old) == 0;
		rlimit small = Old;
		// Only the soft limit is lowered; with the hard limit left as it was, the destructor may
		// raise the soft one again without privileges.
		small.rlim_cur = limit;
		bSet = bSet && setrlimit(RLIMIT_FSIZE, &small) == 0;
	}
	~FileSizeLimit()
	{
		// The limit goes back before the handler, so no write can meet the small limit while the
		// signal would end the process.
		if (bSet)
			setrlimit(RLIMIT_FSIZE, &Old);
		std::signal(SIGXFSZ, OldHandler);
	}
	bool IsSet() const { return bSet; }

private:
	rlimit Old{};
	bool bSet = false;
	void (*OldHandler)(int) = nullptr;
};

bool WriteWhole(const std::string& path, const std::string& bytes)
{
	NWholeFileWriter writer(path.c_str());
	FILE* file = writer.Create();
	if (file == nullptr)
		return false;
	// The count from fwrite is not looked at, so a short write has to show up in Commit's result.
	std::fwrite(bytes.data(), 1, bytes.size(), file);
	return writer.Commit();
}
} // namespace

TEST(WholeFileWriter, TheNewBytesReachTheDiskBeforeTheyReplaceTheTarget)
{
	testsupport::TempDir dir;
	const std::string path = dir.Write("Slot.sav", "old bytes");
	RecordingSteps steps;
	ASSERT_TRUE(WriteWhole(path, "new bytes"));
	EXPECT_EQ(testsupport::ReadFile(path), "new bytes");
	EXPECT_FALSE(testsupport::Exists(path + ".tmp")) << "the temporary became the target";
	const std::vector<std::string> expected = {"create " + path + ".tmp", "flush", "close",
	                                           "rename " + path + ".tmp " + path, "sync " + dir.Path()};
	EXPECT_EQ(steps.Taken, expected) << "flushed to disk, then renamed, then the folder synced";
}

TEST(WholeFileWriter, AWriteThatFailsAtAnyStepLeavesTheOldFileWhole)
{
	// 64 KiB is sixteen times the 4096 bytes allowed in the full-disk case, so the write cannot
	// fit.
	const std::string big(64 * 1024, 'n');
	struct Case
	{
		const char* What;
		EStep Refused;
		bool bDiskFull;          // the file-size limit stands in for a full disk during the writes
		bool bTemporaryIsFolder; // a folder (with a file in it) where the temporary goes
		bool bTargetIsFolder;    // the target is a folder with a file in it: the system refuses the rename
	};
	const Case cases[] = {
	    {"the temporary cannot be created", EStep::Create, false, false, false},
	    {"the system cannot create the temporary", EStep::None, false, true, false},
	    {"the disk is full", EStep::None, true, false, false},
	    {"the flush to disk fails", EStep::Flush, false, false, false},
	    {"the close fails", EStep::Close, false, false, false},
	    {"the rename is refused", EStep::Rename, false, false, false},
	    {"the system refuses the rename over a folder", EStep::None, false, false, true},
	};
	for (const Case& c : cases)
	{
		testsupport::TempDir dir;
		std::string path = dir.File("Target.bin");
		if (c.bTargetIsFolder)
			dir.Write("Target.bin/inside.txt", "old bytes");
		else
			dir.Write("Target.bin", "old bytes");
		if (c.bTemporaryIsFolder)
			dir.Write("Target.bin.tmp/inside.txt", "in the way");
		RecordingSteps steps(c.Refused);
		bool bWritten = false;
		{
			// Scoped to the write alone: the checks below and the test's own output run under the
			// old limit.
			FileSizeLimit limit(c.bDiskFull ? 4096 : RLIM_INFINITY);
			ASSERT_TRUE(limit.IsSet()) << c.What;
			bWritten = WriteWhole(path, big);
		}
		EXPECT_FALSE(bWritten) << c.What << ": the failure is reported";
		const std::string old = c.bTargetIsFolder ? path + "/inside.txt" : path;
		EXPECT_EQ(testsupport::ReadFile(old), "old bytes") << c.What << ": the old file is whole";
		if (c.bTemporaryIsFolder)
			EXPECT_EQ(testsupport::ReadFile(path + ".tmp/inside.txt"), "in the way") << c.What;
		else
			EXPECT_FALSE(testsupport::Exists(path + ".tmp")) << c.What << ": no temporary left";
		// rfind with position 0 matches only at the start, giving 0 for a step that begins with
		// "sync" and npos for the others.
		for (const std::string& step : steps.Taken)
			EXPECT_NE(step.rfind("sync", 0), 0u) << c.What << ": nothing replaced, nothing to sync";
	}
}

TEST(WholeFileWriter, AFolderThatCannotBeSyncedKeepsTheDoneReplacement)
{
	testsupport::TempDir dir;
	const std::string path = dir.Write("Target.bin", "old bytes");
	RecordingSteps steps(EStep::SyncFolder);
	EXPECT_TRUE(WriteWhole(path, "new bytes")) << "the rename happened: the target holds the new bytes";
	EXPECT_EQ(testsupport::ReadFile(path), "new bytes");
}

TEST(WholeFileWriter, AWriterDroppedBeforeItsCommitLeavesNothing)
{
	testsupport::TempDir dir;
	const std::string path = dir.Write("Target.bin", "old bytes");
	{
		NWholeFileWriter writer(path.c_str());
		FILE* file = writer.Create();
		ASSERT_NE(file, nullptr);
		// The block ends without a Commit, so the writer's destructor has to get rid of the
		// half-written temporary.
		std::fputs("half", file);
	}
	EXPECT_EQ(testsupport::ReadFile(path), "old bytes");
	EXPECT_FALSE(testsupport::Exists(path + ".tmp"));

	NWholeFileWriter unnamed(nullptr);
	EXPECT_EQ(unnamed.Create(), nullptr);
	EXPECT_FALSE(unnamed.Commit());
}

TEST(WholeFileWriter, ConfigAndPackKeepTheirOldFileWhenTheFlushToDiskFails)
{
	testsupport::TempDir dir;
	// The settings file.
	const std::string config = dir.Write("Config.ini", "Count: 5\r\n");
	// A fresh instance holds just the variable registered below, so the saved file is exactly one
	// line. Its value 3 against the 5 on disk tells whether the file was replaced.
	NConfigFile::DestroyInstance();
	NConfigFile* settings = NConfigFile::GetInstance();
	settings->RegisterConfigVariable(gNullStr, NHashedString("Count"), 3, nullptr);
	{
		RecordingSteps steps(EStep::Flush);
		settings->SaveConfigFile(config.c_str());
	}
	EXPECT_EQ(testsupport::ReadFile(config), "Count: 5\r\n") << "the settings file";
	EXPECT_FALSE(testsupport::Exists(config + ".tmp"));
	settings->SaveConfigFile(config.c_str());
	EXPECT_EQ(testsupport::ReadFile(config), "Count: 3\r\n") << "written once the flush works";
	NConfigFile::DestroyInstance();

	// A pack: its final rewrite cuts the written pack after its directory.
	const std::string path = dir.File("keep.npk");
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForWrite(path.c_str()));
	ASSERT_TRUE(pack.AddEntryFromData("Kept.txt", "kept", 4));
	{
		// Installed only around Close, so the pack is opened and filled with the real steps and
		// the refused flush hits the final rewrite.
		RecordingSteps steps(EStep::Flush);
		EXPECT_FALSE(pack.Close()) << "the failure is reported";
	}
	EXPECT_FALSE(testsupport::Exists(path + ".tmp"));
	NPackFile reader;
	ASSERT_TRUE(reader.OpenForRead(path.c_str())) << "the pack on disk is whole";
	EXPECT_TRUE(reader.FileExistsP("Kept.txt"));
	EXPECT_TRUE(reader.Close());
}
