#pragma once

// The patch server's Basic authorization, kept scrambled in the program: each constant's byte j was
// made as (credential byte j XOR key-phrase byte j mod the key phrase's length) + 32, wrapping at 8 bits.

// The key phrase, stored plain (54 printable characters).
extern const char* const PatcherKeyPhrase;
// The scrambled user name (11 bytes) and password (12 bytes).
extern const char* const PatcherScrambledUser;
extern const char* const PatcherScrambledPassword;

// Copies the scrambled text into out (256 bytes) and rebuilds it in place: byte j becomes (byte j - 32)
// XOR key-phrase byte (j mod the key phrase's length), with 8-bit wrap-around; a zero ends it. Texts
// longer than 255 bytes are cut.
void RebuildCredential(const char* scrambled, char (&out)[256]);
