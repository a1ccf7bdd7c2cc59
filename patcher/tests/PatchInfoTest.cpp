// The patch list reader, the credentials, the pending-move list and the console's texts: each as the run
// uses it, without a server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PatchInfo.h"
#include "PatcherConsole.h"
#include "PatcherCredentials.h"
#include "PendingFileMove.h"
#include "core/NMessageBox.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

// One reading of a list text, with what came out of it. It owns the entries the reader created, so
// a test can drop it without cleaning up.
struct NReadList
{
	PatchSettings Settings;
	NUtilVector<PatchFileInfo*> Files;
	bool bReadable = false;

	explicit NReadList(const std::string& text)
	{
		// The reader wants writable characters, so it gets a copy. That copy is gone when the
		// constructor ends, while the tests look at settings and entries later: these must hold
		// their own text, not point into the list.
		std::string copy = text;
		bReadable = ReadPatchInfo(copy.data(), static_cast<int>(copy.size()), Settings, Files);
	}
	~NReadList()
	{
		// The vector holds plain pointers, so the entries are deleted one by one.
		for (uint32_t i = 0; i < Files.Count; ++i)
			delete Files.Data[i];
	}
	// "local|remote|checksum" per entry, in row order, each checked against its row.
	std::vector<std::string> Entries() const
	{
		std::vector<std::string> out;
		for (uint32_t i = 0; i < Files.Count; ++i)
		{
			const PatchFileInfo* file = Files.Data[i];
			// Checked here so that each test comparing entries also proves that the rows run 0, 1,
			// 2 without gaps and that reading leaves the size at -1.
			EXPECT_EQ(file->Row, static_cast<int32_t>(i));
			EXPECT_EQ(file->Size, -1);
			// A checksum that was not given has a null string, which must not reach std::string;
			// it shows as nothing behind the last bar, as in "a|ra|".
			out.push_back(std::string(file->Local.getString()) + "|" + file->Remote.getString() + "|" +
			              (file->Checksum.getString() != nullptr ? file->Checksum.getString() : ""));
		}
		return out;
	}
};

// Turns the null of an unset string into "", so that a failed comparison reports a difference
// instead of building a std::string from null.
std::string Text(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

// A list text and the entries expected from it, in the form NReadList::Entries gives.
struct NListCase
{
	const char* Name;
	const char* Text;
	std::vector<std::string> Entries;
};

TEST(PatchInfo, EntriesTakeTheirRowsInFileOrder)
{
	// A dropped entry uses up no row: with 'a' lacking its remote, 'b' gets row 0. The first case
	// also mixes single quotes, double quotes, a bare value and an element that is never closed.
	const std::vector<NListCase> cases = {
	    {"three entries",
	     "<patchfile local='a' remote='ra'/><patchfile local='b' remote='rb' checksum='0000abcd'/>"
	     "<patchfile local=\"c\" remote=rc>",
	     {"a|ra|", "b|rb|0000abcd", "c|rc|"}},
	    {"no remote: dropped, the next takes its row",
	     "<patchfile local='a'/><patchfile local='b' remote='rb'/>",
	     {"b|rb|"}},
	    {"no local: dropped", "<patchfile remote='ra'/><patchfile local='b' remote='rb'/>", {"b|rb|"}},
	    {"empty remote: dropped", "<patchfile local='a' remote=''/>", {}},
	    {"empty checksum before local ends the attributes: dropped",
	     "<patchfile checksum='' local='a' remote='ra'/><patchfile local='b' remote='rb'/>",
	     {"b|rb|"}},
	    {"empty checksum after them: kept without one", "<patchfile local='a' remote='ra' checksum=''/>", {"a|ra|"}},
	    {"names compared exactly", "<PatchFile local='a' remote='ra'/><patchfile Local='b' remote='rb'/>", {}},
	    {"nested entries ignored", "<patches><patchfile local='a' remote='ra'/></patches>", {}},
	    {"declarations and comments skipped",
	     "<?xml version='1.0'?><!-- <patchfile local='x' remote='y'/> --><patchfile local='a' remote='ra'/>",
	     {"a|ra|"}},
	    {"no character references decoded", "<patchfile local='a&amp;b' remote='r'/>", {"a&amp;b|r|"}},
	    {"empty text", "", {}},
	    {"a later attribute of the same name wins", "<patchfile local='a' local='b' remote='r'/>", {"b|r|"}},
	};
	for (const NListCase& c : cases)
	{
		// Each case reads into fresh settings and a fresh list, so rows start at 0 again.
		NReadList list(c.Text);
		EXPECT_EQ(list.Entries(), c.Entries) << c.Name;
	}
}

TEST(PatchInfo, LaterSettingsWinAttributeByAttribute)
{
	// The third element replaces the first one's exe and the second its remotepath, while
	// localpath survives from the first because no later element names it.
	NReadList list("<patchinfo exe='Old.exe' remotepath='p1/' localpath='C:\\Game\\'/>\n"
	               "<patchinfo remotepath='p2/'/>\n<patchinfo exe='Tavrin.exe'/>");
	EXPECT_EQ(Text(list.Settings.Exe), "Tavrin.exe");
	EXPECT_EQ(Text(list.Settings.RemotePath), "p2/");
	EXPECT_EQ(Text(list.Settings.LocalPath), "C:\\Game\\");
	EXPECT_TRUE(list.Settings.IsComplete());

	// Two of the three settings are not enough for a complete list.
	NReadList missing("<patchinfo exe='Tavrin.exe' remotepath='p1/'/>");
	EXPECT_FALSE(missing.Settings.IsComplete()) << "no localpath";
}

// A text that does not begin with a tag, or holds no element, is no XML patch list: it is refused whole,
// settings and entries untouched. A list the reader can take is read, even when it lacks what a run
// needs (the run decides).
TEST(PatchInfo, TextsThatAreNotXmlAreRefusedWhole)
{
	const struct
	{
		const char* Name;
		// A std::string, not a character pointer, because the binary case contains zero bytes. Its
		// length of 19 is passed explicitly; without it the text would end after the first 8
		// bytes.
		std::string Text;
		bool bReadable;
	} cases[] = {
	    {"empty", "", false},
	    {"white space only", " \r\n\t", false},
	    {"plain text", "exe=Tavrin.exe remotepath=p1/ localpath=C:\\Game\\\n", false},
	    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<\x01\x02", 19), false},
	    {"text before the list", "list: <patchinfo exe='a' remotepath='p/' localpath='l'/>", false},
	    {"text after the list: read as the reader always has", "<patchinfo exe='a'/> end", true},
	    {"a declaration and a comment alone", "<?xml version='1.0'?><!-- nothing -->", false},
	    {"a list", "<patchinfo exe='a' remotepath='p/' localpath='l'/><patchfile local='x' remote='y'/>", true},
	    {"white space before the list", "\r\n\t <patchinfo exe='a'/>", true},
	    {"a byte-order mark before the list", "\xEF\xBB\xBF<patchinfo exe='a' remotepath='p/' localpath='l'/>", true},
	    {"other elements only", "<html><body>not found</body></html>", true},
	};
	for (const auto& c : cases)
	{
		NReadList list(c.Text);
		EXPECT_EQ(list.bReadable, c.bReadable) << c.Name;
		// Being refused must also leave nothing behind, so a caller that got false never sees half
		// a list.
		if (!c.bReadable)
		{
			EXPECT_EQ(list.Files.Count, 0u) << c.Name;
			EXPECT_TRUE(list.Settings.Exe.IsEmpty()) << c.Name;
			EXPECT_TRUE(list.Settings.LocalPath.IsEmpty()) << c.Name;
		}
	}
	// The temporary list lives until the whole comparison is done, so the pointer from getString
	// is still valid; the std::string on the other side makes it compare characters, not
	// addresses.
	EXPECT_EQ(NReadList("\xEF\xBB\xBF<patchinfo exe='a' remotepath='p/' localpath='l'/>").Settings.Exe.getString(),
	          std::string("a"))
	    << "a list behind a byte-order mark is read";
}

// Every damaged copy of a good list is read without reading past it; what it accepts is whole, and a copy
// refused as unreadable accepts nothing.
TEST(PatchInfo, DamagedListsAreReadSafely)
{
	// Holds a declaration, settings, an entry with a checksum and one without, in both kinds of
	// quotes, so the damage can hit each of these forms.
	const std::string good = "<?xml version=\"1.0\"?>\n<patchinfo exe=\"Tavrin.exe\" remotepath=\"p1/\" "
	                         "localpath=\"C:\\Game\\\"/>\n<patchfile local=\"Tavrin.npk\" remote=\"Tavrin.npk\" "
	                         "checksum=\"1a2b3c4d\"/>\n<patchfile local='Engine.npk' remote='Engine.npk'/>\n";
	for (const testsupport::Mutation& mutation : testsupport::Mutations(good, 71))
	{
		NReadList list(mutation.Bytes);
		if (!list.bReadable)
		{
			EXPECT_EQ(list.Files.Count, 0u) << mutation.What;
		}
		// Damage may lose entries, so their number is left open; the ones that remain must still
		// have unbroken rows and both names.
		for (uint32_t i = 0; i < list.Files.Count; ++i)
		{
			EXPECT_EQ(list.Files.Data[i]->Row, static_cast<int32_t>(i)) << mutation.What;
			EXPECT_FALSE(list.Files.Data[i]->Local.IsEmpty()) << mutation.What;
			EXPECT_FALSE(list.Files.Data[i]->Remote.IsEmpty()) << mutation.What;
		}
	}
}

// The patcher reads its list through the stream sources with missing names reported: a list no source
// holds shows the system's error box, which the tests' sink records.
TEST(PatchInfo, AListNoSourceHoldsIsReportedInAnErrorBox)
{
	testsupport::TempDir folder;
	folder.Write("LocalPatchInfo.xml", "<patchinfo exe='a'/>");
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(folder.Path().c_str());
	streams->SetReportMissingSources(true);
	// The record of boxes is shared between tests, so it is emptied before anything is counted.
	testsupport::ClearShownBoxes();
	char* text = nullptr;
	int length = 0;
	// The good list comes first as the counterpart: with reporting switched on, a file that is
	// found must show no box.
	streams->ReadContentsAllocChar("LocalPatchInfo.xml", text, length, NStreamMgr::SOURCE_FOLDERS, true);
	EXPECT_NE(text, nullptr);
	delete[] text;
	EXPECT_TRUE(testsupport::ShownBoxes().empty()) << "a list the source holds";
	// text still holds the deleted pointer here, so the null expected next proves that the call
	// itself resets it. The length of -1 tells a missing file from an empty one.
	streams->ReadContentsAllocChar("Missing.xml", text, length, NStreamMgr::SOURCE_FOLDERS, true);
	EXPECT_EQ(text, nullptr);
	EXPECT_EQ(length, -1);
	const std::vector<testsupport::ShownBox> boxes = testsupport::ShownBoxes();
	// Stops the test here if no box was recorded, as the lines below read the first one.
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].Title, "Error");
	EXPECT_EQ(boxes[0].Style, static_cast<int>(NMessageBoxStyle_Error));
	// The box is compared whole, down to the function, file and line it names, so a change to any
	// of these in the reported text must be repeated here.
	EXPECT_EQ(boxes[0].Message,
	          "No stream source was found containing file Missing.xml.\r\n\r\nError code 2: No such file "
	          "or directory\r\nFunction: NStreamMgr::FindSource\r\nFile: .\\src\\NStreamMgr\r\nLine: 118");
	// The stream manager is shared as well: destroying it keeps this test's folder and its
	// reporting switch from reaching later tests.
	NStreamMgr::DestroyInstance();
	testsupport::ClearShownBoxes();
}

TEST(PatcherCredentials, RebuildTheServersUserAndPassword)
{
	// Rebuilding keeps the length: the scrambled texts of 11 and 12 characters give results of 11
	// and 12. A constant that was cut or extended by mistake shows up here first.
	EXPECT_EQ(std::string(PatcherKeyPhrase).size(), 54u);
	EXPECT_EQ(std::string(PatcherScrambledUser).size(), 11u);
	EXPECT_EQ(std::string(PatcherScrambledPassword).size(), 12u);
	char user[256];
	char password[256];
	RebuildCredential(PatcherScrambledUser, user);
	RebuildCredential(PatcherScrambledPassword, password);
	EXPECT_STREQ(user, "wexfold-usr");
	EXPECT_STREQ(password, "pQ7-vorn-k3y");
}

// Capacity goes 0, 1, 2, 4: the first add makes it 1, the repeated pair returns before any growth,
// the third add finds 1 of 1 used and the fourth 2 of 2.
TEST(PendingFileMove, CapacityDoublesAndPairsAreListedOnce)
{
	PendingFileMoveList list;
	EXPECT_EQ(list.Capacity, 0);
	AddPendingFileMove(list, NString("a"), NString("a.part"));
	EXPECT_EQ(list.Capacity, 1);
	AddPendingFileMove(list, NString("a"), NString("a.part"));
	EXPECT_EQ(list.Count, 1) << "the same pair again";
	AddPendingFileMove(list, NString("A"), NString("a.part"));
	AddPendingFileMove(list, NString("a"), NString("b.part"));
	EXPECT_EQ(list.Count, 3) << "pairs differing in case or in one path";
	EXPECT_EQ(list.Capacity, 4);
	EXPECT_STREQ(list.Moves[0].Destination.getString(), "a") << "entries keep their order when the array grows";
	EXPECT_STREQ(list.Moves[2].Downloaded.getString(), "b.part");
}

TEST(PatcherConsole, ProgressLinesPickTheirUnit)
{
	struct NCase
	{
		float Fraction;
		int32_t Total;
		const char* Line;
	};
	// The unit changes exactly at 1024, so 1023 still counts in bytes. 5000 / 1024 gives 4.88 KB
	// and 3145728 is 3 times 1024 squared. A total of -1 falls below every limit and is printed as
	// bytes, and a zero fraction keeps two digits before the point.
	const NCase cases[] = {
	    {1.0f, 1023, "Downloading a.bin (100.00% of 1023 bytes done)\n"},
	    {0.5f, 1024, "Downloading a.bin (50.00% of 1.00 KB done)\n"},
	    {0.25f, 5000, "Downloading a.bin (25.00% of 4.88 KB done)\n"},
	    {1.0f, 3145728, "Downloading a.bin (100.00% of 3.00 MB done)\n"},
	    {0.0f, 1073741824, "Downloading a.bin (00.00% of 1.00 GB done)\n"},
	    {0.0f, -1, "Downloading a.bin (00.00% of -1 bytes done)\n"},
	};
	for (const NCase& c : cases)
		EXPECT_EQ(FormatProgressLine("a.bin", c.Fraction, c.Total), c.Line) << c.Total;
}

TEST(PatcherConsole, VerdictsChangeOnlyTheForeground)
{
	EXPECT_EQ(GetVerdictAttributes(EPatchVerdict_Unverified, 0x07), 0x0E);
	EXPECT_EQ(GetVerdictAttributes(EPatchVerdict_Failed, 0x07), 0x0C);
	EXPECT_EQ(GetVerdictAttributes(EPatchVerdict_Matched, 0x07), 0x0A);
	EXPECT_EQ(GetVerdictAttributes(EPatchVerdict_Unchanged, 0x07), 0x0F);
	// 0x17 is background 1 with foreground 7; only the low four bits are replaced, by A, which
	// gives 0x1A.
	EXPECT_EQ(GetVerdictAttributes(EPatchVerdict_Matched, 0x17), 0x1A) << "a blue background stays";
	EXPECT_STREQ(GetStatusText(0), "(File size estimated)");
	EXPECT_STREQ(GetStatusText(1), "");
	EXPECT_STREQ(GetStatusText(3), "Computing checksum...");
	EXPECT_STREQ(GetStatusText(4), "Checksum mismatch.");
	EXPECT_STREQ(GetStatusText(5), "Okay.");
	EXPECT_STREQ(GetStatusText(6), "Okay.");
}

// The status matters only for a refused reply, where 206 and 0 have sentences of their own and 404
// is quoted as a number; the 200 of a cut download is not shown. The server's address appears only
// when connecting failed.
TEST(PatcherConsole, AFailedDownloadSaysWhy)
{
	const struct
	{
		EHTTPFailure Failure;
		int32_t Status;
		const char* Text;
	} cases[] = {
	    {EHTTPFailure_Connect, 0, "Download failed: could not connect to the patch server host:80."},
	    {EHTTPFailure_NoReply, 0, "Download failed: the patch server sent no reply."},
	    {EHTTPFailure_Refused, 404, "Download failed: the server answered HTTP 404."},
	    {EHTTPFailure_Refused, 206, "Download failed: the server sent another part of the file."},
	    {EHTTPFailure_Refused, 0, "Download failed: the server's reply is not HTTP."},
	    {EHTTPFailure_Cut, 200, "Download failed: the connection ended before the whole file arrived."},
	};
	for (const auto& c : cases)
		EXPECT_EQ(FormatFailureText(c.Failure, c.Status, "host:80"), c.Text) << c.Failure << " " << c.Status;
}

} // namespace
