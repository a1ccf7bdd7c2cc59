/*
 * Hands the command line to PrefabGenMain and returns its result as exit code.
 */
#include "PrefabGen.h"

int main(int argc, char** argv)
{
	return PrefabGenMain(argc, argv);
}
