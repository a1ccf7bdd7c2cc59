// The main of every test executable: message boxes go to the recorder instead of a modal window.
#include <gtest/gtest.h>

#include "core/NMessageBox.h"

namespace testsupport
{
void RecordBox(const char* message, const char* title, int style);
}

int main(int argc, char** argv)
{
	NMessageBox::SetSink(&testsupport::RecordBox);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
