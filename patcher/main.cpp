// wexfold: the game's patcher, a console program.
#include "PatcherMain.h"

int main(int argc, char** argv)
{
	return PatcherMain(argc, argv);
}
