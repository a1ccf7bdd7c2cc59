/*
 * Hands the command line to TilePackMain and returns its exit code.
 */
#include "TilePackTool.h"

int main(int argc, char** argv)
{
	return TilePackMain(argc, argv);
}
