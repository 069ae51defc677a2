#pragma once

// Message bodies of 1 KB or more are kept as zstd frames of their UTF-8 text wherever that is smaller
// than the text, and as the text itself otherwise: a body column holding a BLOB is compressed, one holding
// TEXT is plain, so files written before compression read as they are. Two SQL functions give every reader
// and writer of the cache the same rule:
//   stored_body(text)  the form to store: a BLOB of the compressed text, or the text where it is
//                      short or compression saves nothing; NULL and a BLOB pass through unchanged
//   body_text(stored)  the text of a stored body; NULL and TEXT pass through unchanged
// A BLOB that is no zstd frame of text is an error of the statement, never a text read as empty.

struct sqlite3;

namespace kaplo {

// Adds both functions to a connection; every connection that reads the bodies or the full-text
// index's texts needs them. Returns the SQLite result code.
int registerBodyCompression(sqlite3* handle);

}  // namespace kaplo
