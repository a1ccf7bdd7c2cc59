#pragma once

#include <cstdint>
#include <string>

#include "PatchFileInfo.h"

// What the patcher shows in its console: the banner on rows 1 to 6, two rows per file (progress from
// column 2 of row 2r+8, status from column 4 of row 2r+9), the pass's summary (column 2 of row 2N+9) and
// action rows (column 0 of row 2N+11) for N files. Everything goes through WexfoldPlatform.

// Blanks the whole screen buffer and puts the cursor at column 0, row 0.
void ClearConsole();
// "\n", the six frame lines of the banner and "\n"; the cursor ends at column 0 of row 8.
void PrintBanner();
// Writes text at the cursor.
void PrintText(const char* text);

// The progress line of a file: its local path, the percentage (fraction times 100) and the total in
// bytes, KB, MB or GB (a total of -1, size unknown, in the bytes form).
std::string FormatProgressLine(const char* local, float fraction, int32_t total);
// The progress line of a failed file whose total is not known: its local path and the bytes that arrived.
std::string FormatArrivedLine(const char* local, int32_t done);
// The status text of a progress code (0 to 6); empty for 1 and unknown codes. Code 2's is "Finished.".
const char* GetStatusText(int code);
// The attributes of a verdict's text over the kept attributes: only the foreground bits change.
uint16_t GetVerdictAttributes(int32_t verdict, uint16_t kept);
// The status text of a failed download: "Download failed: " and why, from the HTTP client's failure, the
// reply's status and the patch server's host.
std::string FormatFailureText(EHTTPFailure failure, int32_t status, const char* host);

// Redraws a file's two rows for a report (done and total as reported, code the progress code), the
// verdict's text and colour after "Finished."; with a failure text, code 2 shows that text in the failed
// verdict's colour instead. A failed file reported with no total shows the bytes that arrived. The kept
// attributes are restored at the end. The caller holds the console mutex.
void RedrawFile(const PatchFileInfo& file, int32_t done, int32_t total, int code, const char* failure = nullptr);
// Blanks the summary row of fileCount files and writes text from its column 2.
void PrintSummaryRow(int32_t fileCount, const char* text);
// Blanks the action row of fileCount files and puts the cursor at its column 0.
void StartActionRow(int32_t fileCount);
