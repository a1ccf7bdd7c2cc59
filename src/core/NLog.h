#pragma once

// The one way any layer writes a diagnostic line: when the core's logging switch is on, the line
// goes to the log file and standard output through NLogger, byte for byte as given. With the switch
// off (and before the core settings exist or after they are gone) the file gets nothing and standard
// output only the lines the logger's unlogged filter accepts (none without one). Any thread.
void NLog(const char* text);
// NLog of "Dev Error: " followed by the text: a fault in data or in a caller that the program survives.
void NLogDevError(const char* text);
// printf-style forms of the two; a line longer than 4095 bytes is cut there.
void NLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NLogDevErrorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
