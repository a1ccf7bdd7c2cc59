/*
 * Passes the command line to MapGenMain and returns its exit code.
 */
#include "MapGenTool.h"

int main(int argc, char** argv)
{
	return MapGenMain(argc, argv);
}
