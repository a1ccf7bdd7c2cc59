#pragma once

// The pack tool's commands, callable from its main and from tests:
//   build   <pack> <name>=<file> ...   writes a new pack holding each file under its name
//   list    <pack>                     prints one "name<TAB>size" line per entry
//   extract <pack> <folder> [name ...] writes every entry (or the named ones) below folder
//   compact <pack>                     closes the holes that deleted entries left
//   delete  <pack> <name> ...          removes entries and compacts the pack
// argv[0] is the program name. Returns the process exit code: 0 on success, 1 on a failure (reported on
// standard error), 2 on a usage error.
int NpkMain(int argc, const char* const* argv);
