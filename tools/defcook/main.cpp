/*
 * Hands the command line to DefCookMain and exits with its result.
 */
#include "DefCookTool.h"

int main(int argc, char** argv)
{
	return DefCookMain(argc, argv);
}
