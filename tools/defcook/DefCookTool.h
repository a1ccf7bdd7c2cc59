#pragma once

// The definition cooker's commands, callable from its main and from tests:
//   cook <in.xml> <out.ndd> [--root <name>]   cooks the XML text form into a cooked file; every top-level
//                                             element becomes a child of the root, named <name> (default:
//                                             the empty text)
//   dump <in.ndd> [<out.xml>]                 writes a cooked file's tree back as XML text (the root's
//                                             children), to standard output without <out.xml>
// argv[0] is the program name. Returns the process exit code: 0 on success, 1 on a failure (reported on
// standard error), 2 on a usage error.
int DefCookMain(int argc, const char* const* argv);
