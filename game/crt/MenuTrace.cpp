/*
 * Logs two kinds of menu message, a finished fade-in and an up or down move, and drops every other
 * code without a line.
 */
#include "crt/MenuTrace.h"

#include "core/NLog.h"
#include "ui/NMenuButton.h"

void TraceMenuMessage(const NGameMenu& menu, const char* menuName, const EMenuMessage& message)
{
	if (message.Code == MenuMsg_FadeInDone)
	{
		NLogf("%s ready", menuName);
		return;
	}
	if (message.Code != MenuMsg_NavUp && message.Code != MenuMsg_NavDown)
		return;
	// The lookup can give null and a button can be unnamed; both fall back to the index.
	const NMenuButton* selected = menu.GetButton(menu.SelectedIndex);
	if (selected != nullptr && selected->Name != gNullStr)
		NLogf("%s: %s selected", menuName, selected->Name.getString());
	else
		NLogf("%s: widget %d selected", menuName, (int)menu.SelectedIndex);
}
