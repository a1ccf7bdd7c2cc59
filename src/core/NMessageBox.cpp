/*
 * Forwards each message box request to one process-wide sink, held in an atomic pointer so that
 * SetSink can swap it while another thread is showing a message.
 */
#include "core/NMessageBox.h"

#include <atomic>

namespace
{
std::atomic<NMessageBox::Sink> gSink{&NMessageBox::ShowSystem};
}

void NMessageBox::Show(const char* message, const char* title, NMessageBoxStyle style)
{
	Show(message, title, static_cast<int>(style));
}

void NMessageBox::Show(const char* message, const char* title, int style)
{
	if (message == nullptr || title == nullptr)
		return;
	gSink.load()(message, title, style);
}

NMessageBox::Sink NMessageBox::SetSink(Sink sink)
{
	return gSink.exchange(sink != nullptr ? sink : &NMessageBox::ShowSystem);
}
