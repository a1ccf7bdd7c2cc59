#include "data/NSXMLElement.h"

namespace
{

// Bytes from start up to the cursor as a string.
NString Span(const char* start, const char* cursor)
{
	return NString(start, static_cast<int>(cursor - start));
}

// Levels of element content being parsed on this thread. A reply nested thousands of levels deep would
// otherwise exhaust the stack, and every level copies the subtree below it into its parent.
thread_local int ParseDepth = 0;

} // namespace

void NSXMLElement::Parse(const char* text)
{
	if (text == nullptr)
		return;
	const char* cursor = text;
	ParseSource(cursor, true);
}

void NSXMLElement::ParseSource(const char*& cursor, bool topLevel)
{
	if (topLevel)
	{
		// Any byte other than '<' ends the document, white space between top-level tags included.
		bool bClosed = false;
		while (!bClosed && *cursor == '<')
			bClosed = ParseTag(cursor);
		return;
	}
	while (*cursor != 0)
	{
		if (*cursor == '<')
		{
			if (ParseTag(cursor))
				return;
		}
		else
		{
			// Every text run replaces the one before, so the content is the last run before the close.
			Content = ParseContent(cursor);
		}
	}
}

bool NSXMLElement::ParseTag(const char*& cursor)
{
	++cursor;
	const char b = *cursor;
	if (b == '!' || b == '?' || b == '/')
	{
		AdvanceTo(cursor, '>');
		if (*cursor == '>')
			++cursor;
		return b == '/';
	}
	ParseElement(cursor);
	return false;
}

void NSXMLElement::ParseElement(const char*& cursor)
{
	AdvancePastWhitespace(cursor);
	const NString name = ParseElementName(cursor);
	AdvancePastWhitespace(cursor);

	NSXMLElement element;
	while (element.TryParseAttribute(cursor))
	{
	}
	if (ParseDepth >= MaxDepth)
	{
		while (*cursor != 0)
			++cursor;
		return;
	}
	++ParseDepth;

	const char b = *cursor;
	if (b == '>')
	{
		++cursor;
		element.ParseSource(cursor, false);
	}
	else if (b != 0)
	{
		AdvanceTo(cursor, '>');
		if (*cursor == '>')
			++cursor;
		if (b != '/')
			element.ParseSource(cursor, false);
	}

	--ParseDepth;

	// A nameless element is read to keep the cursor in step but stored nowhere.
	if (!name.IsEmpty())
		Children[name] = element;
}

bool NSXMLElement::TryParseAttribute(const char*& cursor)
{
	AdvancePastWhitespace(cursor);
	const NString name = ParseAttributeName(cursor);
	AdvancePastWhitespace(cursor);
	if (*cursor != '=')
		return false;
	++cursor;
	const NString value = ParseAttributeValue(cursor);
	if (name.IsEmpty() || value.IsEmpty())
		return false;
	Attributes[name] = value;
	return true;
}

NString NSXMLElement::ParseElementName(const char*& cursor)
{
	const char* start = cursor;
	while (*cursor != 0 && !IsWhitespace(*cursor) && *cursor != '>' && *cursor != '/')
		++cursor;
	return Span(start, cursor);
}

NString NSXMLElement::ParseAttributeName(const char*& cursor)
{
	const char* start = cursor;
	while (*cursor != 0 && !IsWhitespace(*cursor) && *cursor != '=' && *cursor != '>' && *cursor != '/')
		++cursor;
	return Span(start, cursor);
}

NString NSXMLElement::ParseAttributeValue(const char*& cursor)
{
	AdvancePastWhitespace(cursor);
	const char quote = *cursor;
	if (quote == '"' || quote == '\'')
	{
		++cursor;
		const char* start = cursor;
		AdvanceTo(cursor, quote);
		const NString value = Span(start, cursor);
		if (*cursor == quote)
			++cursor;
		return value;
	}
	const char* start = cursor;
	while (*cursor != 0 && !IsWhitespace(*cursor) && *cursor != '>' && *cursor != '/')
		++cursor;
	return Span(start, cursor);
}

NString NSXMLElement::ParseContent(const char*& cursor)
{
	AdvancePastWhitespace(cursor);
	const char* start = cursor;
	AdvanceTo(cursor, '<');
	return Span(start, cursor);
}

void NSXMLElement::AdvancePastWhitespace(const char*& cursor)
{
	while (*cursor != 0 && IsWhitespace(*cursor))
		++cursor;
}

void NSXMLElement::AdvanceTo(const char*& cursor, char c)
{
	while (*cursor != 0 && *cursor != c)
		++cursor;
}
