// Damaged copies of every file kind the data layer reads, loaded the way the program loads them: each
// copy is refused (an empty result, a failure value) or gives a result no larger than its file allows,
// never a crash, a hang or a read past the bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NFileIO.h"
#include "data/NINIFile.h"
#include "data/NPackFile.h"
#include "data/NSXMLElement.h"
#include "data/NStream.h"
#include "data/NStreamMgr.h"
#include "data/NURLEncoder.h"
#include "data/NXMLFile.h"
#include "support/Mutations.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using testsupport::LenStr;
using testsupport::U32;

namespace
{

// A small tree with keys, nested children and an empty child, in cooked form.
std::string CookedDefinition(const testsupport::TempDir& dir)
{
	NDefFile def;
	def.Name = NHashedString("Root", false);
	def.SetKeyValue(NHashedString("Speed", false), 12);
	def.SetKeyValue(NHashedString("Title", false), "A \"quoted\" title");
	NDefFileNode child;
	child.Name = NHashedString("Weapon", false);
	child.SetKeyValue(NHashedString("Damage", false), 3.5f);
	NDefFileNode grandchild;
	grandchild.Name = NHashedString("Shot", false);
	grandchild.SetKeyValue(NHashedString("Sprite", false), "Shot.png");
	// Each subtree is complete before it is attached: Shot goes into Weapon first, and Weapon then
	// goes into the root.
	child.AddChild(grandchild);
	def.AddChild(child);
	NDefFileNode empty;
	empty.Name = NHashedString("Empty", false);
	def.AddChild(empty);
	const std::string path = dir.File("fixture.ndd");
	// EXPECT is used because ASSERT returns without a value and would not compile in a function
	// that returns a string.
	EXPECT_TRUE(def.SaveCooked(path.c_str()));
	return testsupport::ReadFile(path);
}

// Covers a byte order mark, all three line endings, both separators, a key before the first
// section, a pair on a section's own line and a section without keys, so damage can strike each of
// these paths.
const char kIniText[] = "\xEF\xBB\xBF; settings\r\n"
                        "top = level\r\n"
                        "[Video]\r\n"
                        "Width = 1280\r\n"
                        "Height: 720\r\n"
                        "\r\n"
                        "[Audio] Volume=0.5\n"
                        "Music = on\r"
                        "[Empty]\n";

// Holds the three ways to write an attribute value (double quotes, single quotes, bare), elements
// with text, with children and with neither, and two elements at the top level.
const char kXmlText[] = "<?xml version=\"1.0\"?>\r\n"
                        "<!-- levels -->\r\n"
                        "<Level name=\"One\" size='3' bare=x>\r\n"
                        "\t<Enemy kind=\"Bat\" hp=\"4\" />\r\n"
                        "\t<Enemy kind=\"Slime\">text run</Enemy>\r\n"
                        "\t<Door><Key/></Door>\r\n"
                        "</Level>\r\n"
                        "<Second/>\r\n";

// The nodes and keys of a tree: a cooked file spends at least 12 bytes per node and 8 per key.
void Measure(const NDefFileNode& node, size_t& nodes, size_t& keys)
{
	// Adds to the caller's totals, which must start at 0. The node passed in counts as one itself.
	++nodes;
	keys += node.KeyValues.Count;
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		Measure(node.Children.Data[i], nodes, keys);
}

void ExpectBoundedTree(const NDefFileNode& tree, size_t fileBytes, const std::string& what)
{
	size_t nodes = 0;
	size_t keys = 0;
	Measure(tree, nodes, keys);
	// The root is left out, so an empty result, one node without keys, comes to 0 and passes for a
	// file of any size. The undamaged fixture has four nodes and four keys, which makes 3 * 12 + 4
	// * 8 = 68 bytes.
	EXPECT_LE((nodes - 1) * 12 + keys * 8, fileBytes) << what << ": more records than the file holds";
}

size_t CountXmlTrees(const NUtilVector<NXMLTree*>& trees)
{
	// Each element and each attribute takes at least one character of text, so the number of bytes
	// in the file is a limit for the sum.
	size_t count = trees.Count;
	for (uint32_t i = 0; i < trees.Count; ++i)
		count += trees.Data[i]->Attributes.Count + CountXmlTrees(trees.Data[i]->Children);
	return count;
}

size_t CountReplyElements(const NSXMLElement& element)
{
	// The element itself counts, so even a reply without content gives 1; the caller allows for
	// that.
	size_t count = 1 + element.Attributes.Count;
	for (NUtilMapIter<NSXMLElement, NString> it(element.Children); it.IsValid(); it.next())
		count += CountReplyElements(it.GetValue());
	return count;
}

// Every test starts with an empty source list and leaves one behind.
class DataDamagedFilesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}
	// Googletest runs this after a failed ASSERT too, so a test that stops half way leaves no
	// sources or cached definitions to the next one.
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// Each test gets its own fixture object and with it a folder of its own.
	testsupport::TempDir Dir;
};

} // namespace

TEST_F(DataDamagedFilesTest, CookedDefinitionsFromAFolderAndThroughTheManager)
{
	const std::string original = CookedDefinition(Dir);
	// A fixture that was not written would make every damaged copy meaningless, so the test stops
	// here.
	ASSERT_GT(original.size(), 60u);
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 11))
	{
		// The manager lives through the whole loop and finds definitions by name. A new name for
		// each copy keeps it from answering with an earlier tree.
		const std::string name = "damaged" + std::to_string(index++) + ".ndd";
		Dir.Write(name, m.Bytes);
		NDefFile def;
		def.LoadCooked(name.c_str());
		ExpectBoundedTree(def, m.Bytes.size(), m.What);
		const NDefFileNode& cached = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(name.c_str(), false));
		ExpectBoundedTree(cached, m.Bytes.size(), m.What + " (through the manager)");
		// A missing child comes back as a dummy node and not as null, also when the file itself
		// was refused.
		EXPECT_EQ(cached.GetChildByName(NHashedString("Nothing", false)).IsDummy, true) << m.What;

		// The bare record reader bounds itself by the end of the file.
		FILE* file = fopen(Dir.File(name).c_str(), "rb");
		ASSERT_NE(file, nullptr);
		// Seeking beyond the end of a short file normally succeeds, so the reader may meet the end
		// of the file at its first read.
		if (fseek(file, 8, SEEK_SET) == 0)
		{
			NDefFileNode node;
			(void)NDefFile::LoadCooked_Node(file, node);
			// The reader's result is ignored, since refusing and stopping part way are both
			// allowed; only the size of what it built counts.
			ExpectBoundedTree(node, m.Bytes.size(), m.What + " (record reader)");
		}
		fclose(file);
	}
}

TEST_F(DataDamagedFilesTest, PacksAndTheFilesInsideThem)
{
	// A pack holding one file of each kind, so a damaged directory sends every reader into the wrong bytes.
	const std::string cooked = CookedDefinition(Dir);
	const std::string packPath = Dir.File("fixture.npk");
	{
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForWrite(packPath.c_str()));
		ASSERT_TRUE(pack.AddEntryFromData("Defs.ndd", cooked.data(), static_cast<int>(cooked.size())));
		ASSERT_TRUE(pack.AddEntryFromData("Settings.ini", kIniText, static_cast<int>(strlen(kIniText))));
		ASSERT_TRUE(pack.AddEntryFromData("Level.xml", kXmlText, static_cast<int>(strlen(kXmlText))));
		// The pack has to be closed before its bytes are read back, or the copy could lack what is
		// still to be written.
		ASSERT_TRUE(pack.Close());
	}
	const std::string original = testsupport::ReadFile(packPath);
	// The directory is the last 768 bytes; fewer random copies keep the run short.
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 22, 150))
	{
		const std::string what = m.What + " (copy " + std::to_string(index) + ")";
		const std::string path = Dir.Write("damaged" + std::to_string(index++) + ".npk", m.Bytes);
		// Every copy carries the same entry names, so both managers start afresh. Otherwise a
		// definition cached from the previous pack would answer for this one.
		NStreamMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr* streams = NStreamMgr::GetInstance();
		streams->AddSourcePack(path.c_str());

		NUtilVector<NString> names;
		streams->ListFiles(names, nullptr, false);
		// Each listed name needs a directory entry of its own, so the file size limits how many
		// there can be.
		EXPECT_LE(names.Count * size_t(NPackFileContent::EntryBytes), m.Bytes.size()) << what;
		for (uint32_t i = 0; i < names.Count; ++i)
		{
			char* bytes = nullptr;
			int length = -1;
			// The names come from the damaged directory itself, so this also asks for entries
			// whose offset or size is wrong.
			streams->ReadContentsAllocChar(names.Data[i].getString(), bytes, length, 3, true);
			if (bytes != nullptr)
			{
				EXPECT_LE(size_t(length), m.Bytes.size()) << what << ": an entry is no longer than its pack";
			}
			// The buffer belongs to the caller. Deleting null does nothing, so a refused entry
			// needs no branch.
			delete[] bytes;
		}

		NDefFile def;
		def.LoadCooked("Defs.ndd");
		ExpectBoundedTree(def, m.Bytes.size(), what + " (cooked entry)");
		ExpectBoundedTree(NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Defs.ndd", false)), m.Bytes.size(),
		                  what + " (cooked entry through the manager)");
		NINIFile ini;
		ini.LoadINIFile("Settings.ini", false, false, false);
		// A section needs at least one byte of text, even if the entry now points at other bytes
		// of the pack.
		EXPECT_LE(ini.Sections.Count, m.Bytes.size()) << what;
		NXMLFile xml;
		xml.LoadXMLFile("Level.xml", false);
		EXPECT_LE(CountXmlTrees(xml.Trees), m.Bytes.size()) << what;
		// Reads text as if it were a binary stream, so the string's length comes from arbitrary
		// characters and must still be held to the data present.
		NStream stream;
		stream.Open("Level.xml", STREAM_MODE_READ);
		(void)stream.ReadHeader();
		EXPECT_LE(size_t(stream.ReadString().GetLength()), m.Bytes.size()) << what;
		// The edit below rewrites the same path, so the manager that uses the pack as a source has
		// to go first.
		NStreamMgr::DestroyInstance();

		// The tools open a pack for edit, change it and write it back; a damaged pack is refused or comes
		// out whole.
		NPackFile edit;
		if (edit.OpenForEdit(path.c_str()))
		{
			EXPECT_TRUE(edit.AddEntryFromData("Added.txt", "added", 5)) << what;
			(void)edit.DeleteEntry("Settings.ini");
			// A damaged directory may have lost the entry deleted above, so that result is
			// ignored; writing the pack back must succeed in any case.
			EXPECT_TRUE(edit.Close()) << what;
			NPackFile reread;
			ASSERT_TRUE(reread.OpenForRead(path.c_str())) << what;
			char* bytes = nullptr;
			int length = -1;
			EXPECT_TRUE(reread.GetEntry("Added.txt", bytes, length)) << what;
			// Building a string from a null pointer is undefined, so a failed read is turned into
			// an empty text that fails the comparison.
			EXPECT_EQ(std::string(bytes != nullptr ? bytes : "", length > 0 ? size_t(length) : 0), "added") << what;
			delete[] bytes;
			for (int entry = 0; entry < reread.GetEntryCount(); ++entry)
			{
				const NPackFileContent& content = reread.Directory.Data[entry];
				// The sum is formed in 64 bits so that a large offset and size cannot wrap round
				// to a small number and pass.
				EXPECT_LE(uint64_t(content.Offset) + content.Size, testsupport::ReadFile(path).size()) << what;
			}
			EXPECT_TRUE(reread.Close());
		}
	}
}

TEST_F(DataDamagedFilesTest, PackEntryNamesEndingInAnImageCode)
{
	// An entry name whose last byte (or a byte near its end) begins an image code, as a damaged pack or
	// an add-on pack dropped beside the program can hold: listed, found and read without a byte past the
	// name's field.
	struct Case
	{
		const char* What;
		std::string Name;
	};
	// The first two names are exactly MaxNameLength bytes long: MaxNameLength - 1 plus the code
	// byte, and MaxNameLength - 5 plus that byte and four for ".xpk". Nothing of the field is left
	// after them, so a code measured at its full length would run past it.
	const Case cases[] = {
	    {"the longest name, its last byte 0x7F", std::string(NPackFileContent::MaxNameLength - 1, 'n') + "\x7F"},
	    {"0x7F five bytes before the end", std::string(NPackFileContent::MaxNameLength - 5, 'c') + "\x7F.xpk"},
	    {"a short name ending in 0x7F", "Campaign\x7F"},
	};
	for (const Case& c : cases)
	{
		const std::string path = Dir.File("names.npk");
		{
			// The inner block ends the writing pack before another object opens the same path for
			// reading.
			NPackFile pack;
			ASSERT_TRUE(pack.OpenForWrite(path.c_str())) << c.What;
			ASSERT_TRUE(pack.AddEntryFromData(c.Name.c_str(), "data", 4)) << c.What;
			ASSERT_TRUE(pack.Close()) << c.What;
		}
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForRead(path.c_str())) << c.What;
		NUtilVector<NString> names;
		pack.ListFiles(names, "*");
		ASSERT_EQ(names.Count, 1u) << c.What;
		// The string is built with its length, so the whole name is compared, the code byte at its
		// end included.
		EXPECT_EQ(std::string(names.Data[0].getString(), size_t(names.Data[0].GetLength())), c.Name) << c.What;
		FILE* handle = nullptr;
		// This is the pack's own member, where 0 means success; the file handle it gives out is
		// the caller's to close.
		EXPECT_EQ(pack.popen(&handle, names.Data[0].getString()), 0) << c.What;
		if (handle != nullptr)
			std::fclose(handle);
		(void)pack.Close();

		NStreamMgr::DestroyInstance();
		NStreamMgr* streams = NStreamMgr::GetInstance();
		streams->AddSourcePack(path.c_str());
		NUtilVector<NString> listed;
		// Matching the pattern makes the search look at the end of the name, where the code byte
		// sits. The pack has one entry, so at most one can match.
		streams->ListFiles(listed, "*.xpk", false);
		EXPECT_LE(listed.Count, 1u) << c.What;
		for (uint32_t i = 0; i < listed.Count; ++i)
			EXPECT_EQ(listed.Data[i].GetLength(), int(c.Name.size())) << c.What;
		NStreamMgr::DestroyInstance();
	}
}

TEST_F(DataDamagedFilesTest, INIAndXMLTextFromDiskAndThroughTheSources)
{
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	struct Case
	{
		const char* Suffix;
		std::string Original;
		uint32_t Seed;
	};
	// The suffix also chooses the parser below, and the number is the seed for the damaged copies.
	const Case cases[] = {{".ini", kIniText, 33}, {".xml", kXmlText, 44}};
	for (const Case& c : cases)
	{
		int index = 0;
		for (const testsupport::Mutation& m : testsupport::Mutations(c.Original, c.Seed))
		{
			const std::string what = std::string(c.Suffix) + ": " + m.What;
			const std::string name = "damaged" + std::to_string(index++) + c.Suffix;
			const std::string path = Dir.Write(name, m.Bytes);
			for (bool fromDisk : {true, false})
			{
				// From disk the full path is needed; through the sources the bare name is found in
				// the folder added above.
				const char* load = fromDisk ? path.c_str() : name.c_str();
				// One side is a std::string, so the texts are compared and not the two pointers.
				if (c.Suffix == std::string(".ini"))
				{
					NINIFile ini;
					ini.LoadINIFile(load, fromDisk, false, false);
					// Keys are counted over all sections, since a parser that repeats itself could
					// add them to any one of them.
					size_t pairs = 0;
					for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> it(ini.Sections); it.IsValid();
					     it.next())
						pairs += it.GetValue().Count;
					EXPECT_LE(pairs, m.Bytes.size()) << what;
					NDefFile def;
					def.BuildFromINIFile(load, fromDisk);
					// The definition gets one child per section. Both loads read the same bytes,
					// so they must agree even when the text is refused and both give 0.
					EXPECT_EQ(def.Children.Count, ini.Sections.Count) << what;
				}
				else
				{
					NXMLFile xml;
					xml.LoadXMLFile(load, fromDisk);
					EXPECT_LE(CountXmlTrees(xml.Trees), m.Bytes.size()) << what;
					NDefFile def;
					def.BuildFromXMLFile(load, fromDisk);
					// The same agreement for XML: one child for each element at the top level.
					EXPECT_EQ(def.Children.Count, xml.Trees.Count) << what;
				}
			}
		}
	}
}

TEST_F(DataDamagedFilesTest, BinaryStreamsWithTheirHeader)
{
	const std::string path = Dir.File("fixture.bin");
	{
		// The block ends the life of the stream before the file is read back.
		NStream out(path.c_str(), STREAM_MODE_WRITE);
		out.WriteHeader(NFileHeader(0x31414154, 1, 2));
		out.WriteInt(3);
		out.WriteString(NString("first"));
		out.WriteVec3(NVec3(1, 2, 3));
		out.WriteHashedString(NHashedString("Second", false));
		out.WriteString(NString("third string"));
	}
	const std::string original = testsupport::ReadFile(path);
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 55))
	{
		const std::string name = "damaged" + std::to_string(index++) + ".bin";
		Dir.Write(name, m.Bytes);
		NStream in(name.c_str(), STREAM_MODE_READ);
		// Opening does not look at the content, so it must succeed for each copy; damage shows
		// only in the header check.
		ASSERT_TRUE(in.IsOpen()) << m.What;
		const NFileHeader header = in.ReadHeader();
		// A copy whose header no longer fits is dropped here, before any count or string is read
		// from it.
		if (!header.IsFileType(0x31414154) || !header.IsVersion(1, 2))
			continue;
		// A count read from the file drives the loop, as loaders do; the reads past the end give empty values.
		const int32_t count = in.ReadInt();
		size_t total = 0;
		// A damaged count may be negative, which skips the loop, or huge, which the limit of 64
		// cuts short.
		for (int32_t i = 0; i < count && i < 64; ++i)
			total += size_t(in.ReadString().GetLength());
		(void)in.ReadVec3();
		const NHashedString hashed = in.ReadHashedString();
		// A hashed string may have no text, and strlen must not be given null.
		total += hashed.getString() != nullptr ? strlen(hashed.getString()) : 0;
		total += size_t(in.ReadString().GetLength());
		EXPECT_LE(total, m.Bytes.size()) << m.What << ": no string is longer than the file";
	}
}

TEST_F(DataDamagedFilesTest, LengthPrefixedStringsReadByTheFileFunctions)
{
	// The first string fits the small buffer used below, the 40 characters do not, and the empty
	// one is a length with nothing after it.
	const std::string original = LenStr("short") + LenStr(std::string(40, 'x')) + LenStr("") + LenStr("tail");
	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 66))
	{
		const std::string path = Dir.Write("damaged" + std::to_string(index++) + ".str", m.Bytes);
		FILE* file = fopen(path.c_str(), "rb");
		ASSERT_NE(file, nullptr);
		char small[8];
		// Filled with a letter first, so that a zero found afterwards must have been written by
		// the read.
		memset(small, 'Z', sizeof(small));
		(void)ReadCharArray(file, small, sizeof(small));
		EXPECT_NE(memchr(small, 0, sizeof(small)), nullptr) << m.What << ": the small buffer ends with a zero";
		size_t total = 0;
		// On undamaged bytes the first of the four strings went into the small buffer and the loop
		// takes the other three, so the hashed read after it starts at the end of the file.
		for (int i = 0; i < 3; ++i)
			total += size_t(ReadString(file).GetLength());
		const NHashedString hashed = ReadHashedString(file, false);
		// The three strings and this one make four reads that add to the total, which is where the
		// factor 4 in the limit comes from.
		total += hashed.getString() != nullptr ? strlen(hashed.getString()) : 0;
		// A cut image code at a string's end is measured whole over the zero bytes after it.
		EXPECT_LE(total, m.Bytes.size() + 4 * (NString::ImageCodeBytes - 1)) << m.What;
		fclose(file);
	}
}

TEST_F(DataDamagedFilesTest, OnlineRepliesAndFormDecoding)
{
	const std::string reply = "<?xml version=\"1.0\"?><Reply status=\"ok\" count='2'><!-- list -->"
	                          "<Item id=\"1\">First &amp; one</Item><Item id=2 />"
	                          "<Empty></Empty><Nested><Deep a=\"b\">x</Deep></Nested></Reply><Next/>";
	for (const testsupport::Mutation& m : testsupport::Mutations(reply, 77))
	{
		// The reply text ends at its zero byte, as the reply buffer does.
		NSXMLElement root;
		// The text is passed without a length, so a zero byte put in by the damage ends it early.
		root.Parse(m.Bytes.c_str());
		// The root counts as one even for an empty reply, hence the extra 1.
		EXPECT_LE(CountReplyElements(root), m.Bytes.size() + 1) << m.What;
	}

	// Next to complete escapes the text has a percent sign followed by "&" and one cut off after a
	// single digit at the very end, where a decoder could read past the input.
	const std::string encoded = "name=A%20B%26C&value=100%25%2Bmore%0D%0A%&end=%2";
	for (const testsupport::Mutation& m : testsupport::Mutations(encoded, 88))
	{
		char* out = nullptr;
		int outLength = -1;
		// Pointer and length are passed separately, so zero bytes inside the input do not end it.
		const int result = NURLEncoder::Decode(m.Bytes.data(), static_cast<int>(m.Bytes.size()), out, outLength);
		ASSERT_NE(out, nullptr) << m.What;
		EXPECT_EQ(result, outLength) << m.What;
		// Decoding never makes text longer: an escape such as "%20" turns three bytes into one.
		EXPECT_LE(size_t(outLength), m.Bytes.size()) << m.What;
		// The closing zero stands after the counted bytes, so the buffer has to be one byte larger
		// than outLength.
		EXPECT_EQ(out[outLength], 0) << m.What;
		delete[] out;
	}
}
