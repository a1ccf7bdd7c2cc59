/*
 * Passes the command line to NpkMain and returns its exit code.
 */
#include "NpkTool.h"

int main(int argc, char** argv)
{
	return NpkMain(argc, argv);
}
