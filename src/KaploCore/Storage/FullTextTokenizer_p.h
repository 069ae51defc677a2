#pragma once

// Chinese and Japanese leave no space between words, and Korean joins its particles to the word:
// the plain unicode61 tokenizer reads a whole run of such characters as one word, so a word inside
// it ("議事録" in "会議の議事録") is never found. The "unicode61_pairs" tokenizer reads text as unicode61
// does and then splits each run of these scripts into its overlapping pairs of characters, which a
// search splits its words into too: a word of two or more such characters is found as its pairs.
// The text indexed also gives the last character of each run on its own, so that a single
// character typed as the whole search (a prefix of the index's words) finds the runs it ends.
// Every other word passes through as unicode61 gives it, so Latin text costs the same as before.

#include <QString>

struct sqlite3;

namespace kaplo {

inline constexpr const char* pairsTokenizerName = "unicode61_pairs";

// Adds the tokenizer to a connection; every connection that reads or writes the full-text index
// needs it. Returns the SQLite result code.
int registerPairsTokenizer(sqlite3* handle);

// Whether the character is one of the scripts the tokenizer splits into pairs.
[[nodiscard]] bool isPairedScript(char32_t codePoint);

}  // namespace kaplo
