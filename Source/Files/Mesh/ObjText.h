// The character-level readers the OBJ, MTL and STL loaders share: lines,
// blank-separated tokens and numbers of the current line, all over a C
// stream read byte by byte. Lines end at "\n", "\r" or both; blanks are the
// classic locale's space characters other than the line ends. Every text
// lands in a buffer of kObjBufferSize bytes; longer lines and tokens are cut
// there and their rest is read past.
#pragma once

#include <cstddef>
#include <cstdio>

namespace Tandrel {

constexpr size_t kObjBufferSize = 1024;

inline int ReadObjChar(FILE* file)
{
    return getc_unlocked(file);
}
inline bool IsObjLineEnd(int c)
{
    return c == '\n' || c == '\r';
}
// Blank, tab, vertical tab, form feed.
inline bool IsObjBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
inline bool IsObjSpace(int c)
{
    return IsObjBlank(c) || IsObjLineEnd(c);
}

// Reads the characters of word (after the one the caller matched) while they
// agree; a line end that disagrees is put back so that the line it ends is
// not lost. True when the whole word was read.
bool MatchObjWord(FILE* file, const char* word);

// The rest of the current line without its leading and trailing blanks,
// NUL-terminated in buffer (kObjBufferSize bytes); the line ends after it
// are read and the next line's first character is put back. At the end of
// the file the text is empty.
void ReadObjLine(FILE* file, char* buffer);
// The next blank-separated token of the current line, NUL-terminated in
// buffer (empty at the line end). True when the token ended the line (its
// line ends are read as in ReadObjLine) or the file, false when a blank
// ended it.
bool ReadObjToken(FILE* file, char* buffer);

// One number of the current line, as "%f" reads it but never past the line
// end: blanks before it are skipped, the character after it is put back.
// False, with value unchanged, when no number starts there. "inf" and "nan"
// read as what they say; callers refuse values that are not finite.
bool ReadObjNumber(FILE* file, float& value);
// Up to count numbers, stopping at the first that does not read; returns
// how many were read.
int ReadObjNumbers(FILE* file, float* values, int count);

} // namespace Tandrel
