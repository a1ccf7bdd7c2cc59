// Damaged copies of what the core reads back: a saved random state and share codes typed by players.
// Each copy is refused or gives a bounded result, never a crash or a read past the bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/NBaseCodes.h"
#include "core/NBitPacker.h"
#include "core/NMersenne.h"
#include "support/Mutations.h"

TEST(CoreDamagedFiles, SavedRandomStates)
{
	NMersenne saved(77);
	for (int i = 0; i < 900; ++i)
		saved.Extract();
	std::string original;
	{
		FILE* file = std::tmpfile();
		ASSERT_NE(file, nullptr);
		ASSERT_TRUE(saved.WriteToFile(file));
		std::rewind(file);
		char bytes[4096];
		original.assign(bytes, std::fread(bytes, 1, sizeof(bytes), file));
		std::fclose(file);
	}
	ASSERT_EQ(original.size(), 2500u);

	// Few random copies: the state is 2500 bytes, so most of the damage lands in state words.
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 123, 60))
	{
		FILE* file = std::tmpfile();
		ASSERT_NE(file, nullptr);
		if (!m.Bytes.empty())
		{
			ASSERT_EQ(std::fwrite(m.Bytes.data(), 1, m.Bytes.size(), file), m.Bytes.size());
		}
		std::rewind(file);
		NMersenne loaded(5);
		const NMersenne before(loaded);
		if (loaded.ReadFromFile(file))
		{
			EXPECT_GE(loaded.Index, 0) << m.What;
			EXPECT_LT(loaded.Index, NMersenne::StateSize) << m.What;
			EXPECT_EQ(m.Bytes.size(), 2500u) << m.What << ": only a whole state is taken";
			for (int i = 0; i < 2000; ++i)
				(void)loaded.Extract();
		}
		else
		{
			EXPECT_EQ(loaded.Index, before.Index) << m.What;
			EXPECT_EQ(std::memcmp(loaded.State, before.State, sizeof(loaded.State)), 0)
			    << m.What << ": a refused file changes nothing";
		}
		std::fclose(file);
	}
}

TEST(CoreDamagedFiles, ShareCodesDecodedAndUnpacked)
{
	// A record as the game packs it: fields of every width, one straddling a word.
	NBitPackerSignature record;
	const int32_t widths[] = {3, 7, 32, 1, 12, 5, 30, 16};
	for (int32_t width : widths)
		record.Data.push(NBitPackerDatum(0x9E3779B9u, width));
	NPackedBits packed;
	NBitPacker().PackBits(packed, record);
	packed.EndianSwapBits();
	unsigned char* text = nullptr;
	int textBits = 0;
	ASSERT_EQ(Base32Encode(reinterpret_cast<unsigned char*>(packed.GetBits()), packed.GetCapacity(), text, textBits),
	          0);
	const std::string code(reinterpret_cast<char*>(text));
	delete[] text;

	for (const testsupport::Mutation& m : testsupport::Mutations(code, 321))
	{
		std::string typed = m.Bytes;
		unsigned char* data = nullptr;
		int dataBits = -1;
		ASSERT_EQ(Base32Decode(reinterpret_cast<unsigned char*>(typed.data()), 8 * static_cast<int>(typed.size()), data,
		                       dataBits),
		          0);
		ASSERT_NE(data, nullptr) << m.What;
		EXPECT_EQ(dataBits, typed.empty() ? 0 : 8 * static_cast<int>((5 * typed.size() + 7) / 8)) << m.What;

		NPackedBits bits(data, dataBits);
		bits.EndianSwapBits();
		EXPECT_EQ(bits.GetBitLength(), dataBits) << m.What;
		NBitPackerSignature read;
		for (int32_t width : widths)
			read.Data.push(NBitPackerDatum(0, width));
		NBitPacker().UnpackBits(bits, read);
		for (uint32_t i = 0; i < read.Data.Count; ++i)
		{
			const int32_t width = read.Data.Data[i].Width;
			EXPECT_TRUE(width == 32 || read.Data.Data[i].Value < (1u << width))
			    << m.What << ": field " << i << " holds only its width";
		}
		delete[] data;

		// The same text through the Base64 decoder.
		unsigned char* decoded = nullptr;
		unsigned int decodedLength = 0;
		EXPECT_TRUE(Base64Decode(reinterpret_cast<unsigned char*>(typed.data()),
		                         static_cast<unsigned int>(typed.size()), decoded, decodedLength));
		ASSERT_NE(decoded, nullptr) << m.What;
		EXPECT_EQ(decodedLength, 3 * ((typed.size() + 3) / 4)) << m.What;
		EXPECT_EQ(decoded[decodedLength], 0) << m.What;
		delete[] decoded;
	}
}
