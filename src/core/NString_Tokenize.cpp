/*
 * Cuts a string into tokens in two stages. Tokenize splits the text at white space outside quotes,
 * and HandleTokenChunk copies each non-empty chunk and picks a reader by the bytes at the cursor.
 * Each reader moves that cursor forward, so the chunk is consumed from left to right. Operators
 * come from the static symbol table, which must be seeded first: with an empty table the symbol
 * reader drops every byte it is given.
 */
#include "core/NString.h"

#include <cstring>

NUtilVector<NString> NString::Symbols;

namespace
{
bool IsWhite(unsigned char c)
{
	return (c >= 9 && c <= 13) || c == 32;
}

bool IsDigit(char c)
{
	return c >= '0' && c <= '9';
}

// ASCII only, so outside quotes a byte of 0x80 or above goes to the symbol reader.
bool IsLetter(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The order here is free, since SeedSymbols sorts its copy.
const char* const StandardSymbols[] = {";",  "(",  ")", "{", "}",  "[",  "]",  "?",  ":",  "=",  ",",   ".",   "+",
                                       "-",  "*",  "/", "%", "**", "+=", "-=", "*=", "/=", "%=", "**=", "++",  "--",
                                       "&",  "|",  "^", "~", "<<", ">>", "&=", "|=", "^=", "~=", "<<=", ">>=", "&&",
                                       "||", "^^", "!", "<", ">",  "!=", "<=", ">=", "==", "#"};
static_assert(sizeof(StandardSymbols) / sizeof(StandardSymbols[0]) == 49, "the standard table has 49 symbols");
} // namespace

int NString::Tokenize(NUtilVector<NString>& tokens) const
{
	tokens.clear();
	const int len = ByteLength > 0 ? ByteLength : 0;
	int chunks = 0;
	int begin = 0;
	char quote = 0;
	for (int i = 0; i <= len; ++i)
	{
		// The end of the text closes the last chunk, even inside an open quote. "a", two blanks
		// and "b" give 3 chunks but 2 tokens; an empty text gives 1 chunk.
		bool split = i == len;
		if (!split)
		{
			const char c = TextPtr[i];
			if (quote != 0)
			{
				if (c == quote)
					quote = 0;
			}
			else if (c == '"' || c == '\'')
				quote = c;
			else
				split = IsWhite(static_cast<unsigned char>(c));
		}
		if (!split)
			continue;
		++chunks;
		if (begin < len && i > begin)
			Mid(static_cast<unsigned>(begin), static_cast<unsigned>(i - begin)).HandleTokenChunk(tokens);
		begin = i + 1;
	}
	return chunks;
}

void NString::HandleTokenChunk(NUtilVector<NString>& tokens) const
{
	if (ByteLength <= 0)
		return;
	// The readers work on a writable copy that ends in a zero byte.
	char* buffer = new char[ByteLength + 1];
	std::memcpy(buffer, TextPtr, static_cast<size_t>(ByteLength));
	buffer[ByteLength] = 0;
	char* cursor = buffer;
	// Ends because every reader advances at least one byte.
	while (*cursor != 0)
	{
		const char c = cursor[0];
		const char next = cursor[1];
		if (c == '"' || c == '\'')
			HandleTokenString(cursor, tokens);
		else if (c == '&')
			HandleTokenEntity(cursor, tokens);
		else if (c == '-')
		{
			// A minus before a digit always joins the number: "3-2" gives "3" and "-2".
			if (IsDigit(next) || (next == '.' && IsDigit(cursor[2])))
				HandleTokenNumber(cursor, tokens);
			else
				HandleTokenSymbol(cursor, tokens);
		}
		else if (c == '.')
		{
			if (IsDigit(next))
				HandleTokenNumber(cursor, tokens);
			else
				HandleTokenSymbol(cursor, tokens);
		}
		else if (IsDigit(c))
			HandleTokenNumber(cursor, tokens);
		else if (IsLetter(c) || c == '_')
			HandleTokenWord(cursor, tokens);
		else
			HandleTokenSymbol(cursor, tokens);
	}
	delete[] buffer;
}

void NString::HandleTokenWord(char*& cursor, NUtilVector<NString>& tokens)
{
	char* end = cursor;
	while (IsLetter(*end) || IsDigit(*end) || *end == '_')
		++end;
	tokens.push(NString(cursor, static_cast<int>(end - cursor)));
	cursor = end;
}

void NString::HandleTokenNumber(char*& cursor, NUtilVector<NString>& tokens)
{
	char* p = cursor;
	bool bHex = false;
	if (*p == '0')
	{
		++p;
		if (*p == 'x')
		{
			bHex = true;
			++p;
		}
	}
	else if (*p == '-')
		++p;

	bool bSuffix = false;
	// After an 'f' outside hex only 'x' may follow, so "2f3" gives "2f" and "3", while "4x4" stays
	// whole.
	for (;; ++p)
	{
		const char c = *p;
		if (bHex)
		{
			if (!(IsDigit(c) || c == '.' || c == 'f'))
				break;
		}
		else if (bSuffix)
		{
			if (c != 'x')
				break;
		}
		else if (c == 'f')
			bSuffix = true;
		else if (!(IsDigit(c) || c == '.' || c == 'x'))
			break;
	}
	tokens.push(NString(cursor, static_cast<int>(p - cursor)));
	cursor = p;
}

void NString::HandleTokenString(char*& cursor, NUtilVector<NString>& tokens)
{
	const char quote = *cursor;
	char* begin = cursor + 1;
	char* end = begin;
	while (*end != 0 && *end != quote)
		++end;
	// The quotes are dropped; an empty pair still gives an empty token.
	tokens.push(NString(begin, static_cast<int>(end - begin)));
	cursor = *end == quote ? end + 1 : end;
}

void NString::HandleTokenEntity(char*& cursor, NUtilVector<NString>& tokens)
{
	char* end = cursor + 1;
	while (*end != 0 && *end != ';')
		++end;
	// The ';' belongs to the token: "&lt;b" gives "&lt;" and "b".
	if (*end == ';')
		++end;
	tokens.push(NString(cursor, static_cast<int>(end - cursor)));
	cursor = end;
}

void NString::HandleTokenSymbol(char*& cursor, NUtilVector<NString>& tokens)
{
	const int rest = static_cast<int>(std::strlen(cursor));
	for (uint32_t i = 0; i < Symbols.Count; ++i)
	{
		const NString& symbol = Symbols.Data[i];
		// Skipping empty symbols keeps the cursor moving; the length test keeps memcmp inside the
		// text.
		if (symbol.ByteLength <= 0 || symbol.ByteLength > rest)
			continue;
		if (std::memcmp(cursor, symbol.TextPtr, static_cast<size_t>(symbol.ByteLength)) == 0)
		{
			tokens.push(symbol);
			cursor += symbol.ByteLength;
			return;
		}
	}
	// No symbol starts here: the byte is dropped.
	++cursor;
}

void NString::SeedStandardSymbols()
{
	NUtilVector<NString> symbols;
	for (const char* symbol : StandardSymbols)
		symbols.push(NString(symbol));
	SeedSymbols(symbols);
}

void NString::SeedSymbols(NUtilVector<NString> symbols)
{
	Symbols = symbols;
	// Longest first lets "<<=" match before "<<" and "<". Ties may fall in any order, as two
	// different symbols of equal length cannot both match.
	Symbols.sort(&NString::SortSymbols, nullptr, false);
}

int NString::SortSymbols(const NString* a, const NString* b, void*)
{
	return b->ByteLength - a->ByteLength;
}
