/*
 * Duplicates a request record with the texts and bytes it points to, and releases such a
 * duplicate. DeepCopy and FreeCopy mirror each other: what one allocates with new[], the other
 * deletes. The lock, the user data pointers and the callbacks stay shared with the source record,
 * so FreeCopy leaves them alone.
 */
#include "data/NHTTPMsg.h"

#include <cstring>

namespace
{

// A new zero-terminated copy of a text, or null for null. Measured with strlen: these are plain byte
// texts, not engine strings with image codes.
const char* CopyText(const char* text)
{
	if (text == nullptr)
		return nullptr;
	const size_t length = std::strlen(text);
	char* copy = new char[length + 1];
	// The extra byte carries the terminator along: "GET" copies 4 bytes.
	std::memcpy(copy, text, length + 1);
	return copy;
}

// Takes the pointer by reference so the record's own field becomes null; delete[] ignores null, so
// absent texts need no test.
void FreeText(const char*& text)
{
	delete[] text;
	text = nullptr;
}

} // namespace

NHTTPMsg* NHTTPMsg::DeepCopy() const
{
	NHTTPMsg* copy = new NHTTPMsg();
	copy->Status = Status;
	copy->hMutex = hMutex;
	copy->RequestType = RequestType;
	copy->Host = CopyText(Host);
	copy->RequestPath = CopyText(RequestPath);
	copy->Referer = CopyText(Referer);
	copy->ContentType = CopyText(ContentType);
	copy->Result = const_cast<char*>(CopyText(Result));
	copy->ResultHeaderSize = ResultHeaderSize;
	copy->TotalReceived = TotalReceived;
	copy->HeaderSize = HeaderSize;
	copy->TotalSize = TotalSize;
	if (DataLength > 0 && Data != nullptr)
	{
		// The length rules here, not a terminator, so zero bytes inside the body survive.
		char* data = new char[DataLength];
		std::memcpy(data, Data, static_cast<size_t>(DataLength));
		copy->Data = data;
		copy->DataLength = DataLength;
	}
	copy->CompleteUserData = CompleteUserData;
	copy->TimeoutUserData = TimeoutUserData;
	copy->Timeout = Timeout;
	copy->ProgressUserData = ProgressUserData;
	copy->ProgressInterval = ProgressInterval;
	copy->FailUserData = FailUserData;
	copy->LocalFile = CopyText(LocalFile);
	copy->Checksum = CopyText(Checksum);
	copy->bResume = bResume;
	copy->ResumeFrom = ResumeFrom;
	copy->CompleteCallback = CompleteCallback;
	copy->TimeoutCallback = TimeoutCallback;
	copy->ProgressCallback = ProgressCallback;
	copy->FailCallback = FailCallback;
	copy->RenameCallback = RenameCallback;
	copy->User = CopyText(User);
	copy->Password = CopyText(Password);
	return copy;
}

void NHTTPMsg::FreeCopy(NHTTPMsg* copy)
{
	if (copy == nullptr)
		return;
	FreeText(copy->Host);
	FreeText(copy->RequestPath);
	FreeText(copy->Referer);
	FreeText(copy->ContentType);
	// Result is a plain char*, which cannot bind to FreeText's const char*& parameter.
	delete[] copy->Result;
	copy->Result = nullptr;
	FreeText(copy->Data);
	FreeText(copy->LocalFile);
	FreeText(copy->Checksum);
	FreeText(copy->User);
	FreeText(copy->Password);
	copy->ResponseHeaders.clear();
	delete copy;
}
