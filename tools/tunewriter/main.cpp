// tunewriter <score.txt> <out.nm2>: writes a multi-synth tune from a text score (TuneScore.h).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tunewriter/TuneScore.h"

int main(int argc, char** argv)
{
	if (argc != 3)
	{
		std::fprintf(stderr, "usage: tunewriter <score.txt> <out.nm2>\n");
		return 2;
	}
	// Binary mode keeps any carriage returns, which ParseScore drops as whitespace when it splits
	// a line into words.
	std::ifstream in(argv[1], std::ios::binary);
	if (!in)
	{
		std::fprintf(stderr, "tunewriter: cannot read %s\n", argv[1]);
		return 1;
	}
	std::stringstream text;
	text << in.rdbuf();
	tunewriter::TuneRows tune;
	std::string error;
	if (!tunewriter::ParseScore(text.str(), tune, error))
	{
		std::fprintf(stderr, "tunewriter: %s: %s\n", argv[1], error.c_str());
		return 1;
	}
	// Reached only after a successful parse, so a score with an error leaves an existing output
	// file untouched.
	if (!tunewriter::WriteNM2(argv[2], tune))
	{
		std::fprintf(stderr, "tunewriter: cannot write %s\n", argv[2]);
		return 1;
	}
	return 0;
}
