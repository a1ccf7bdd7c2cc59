#pragma once

#include <string>

// The tile-file tool: writes the game's collision, animations, customs and map files from text, and
// dumps any of them back into text of the same form, so text → file → dump → file gives the same bytes.
// The text format is described in tools/tilepack/README.md.

// Packs the text (source names it in messages) into the bytes of its file. versionOverride is "" or
// "M.N", replacing the version the text's first line gives. False with error "source:line: reason".
[[nodiscard]] bool TilePackText(const std::string& text, const std::string& source, const std::string& versionOverride,
                                std::string& bytes, std::string& error);

// Dumps the bytes of a file of kind ("collision", "animations", "customs" or "map") into text that
// TilePackText reads back into the same bytes. False when the file is damaged (it ends early or holds
// bytes past its end): text then holds what was read and error the reason with its byte offset.
[[nodiscard]] bool TilePackDump(const std::string& kind, const std::string& bytes, std::string& text,
                                std::string& error);

// The command line (argv[0] is the program's name):
//   tilepack pack <input.txt> <output> [--version M.N]
//   tilepack dump <collision|animations|customs|map> <file>
//   tilepack --help
// Returns 0 on success, 1 on a failure (reported on standard error), 2 on a usage error.
int TilePackMain(int argc, const char* const* argv);
