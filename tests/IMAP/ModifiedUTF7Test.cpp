/*
 * Checks the decoding of mailbox names from IMAP's modified UTF-7 against a table, where malformed
 * runs must come back unchanged instead of being dropped.
 */
#include "IMAP/ModifiedUTF7.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(ModifiedUTF7Test, DecodesMailboxNames)
{
    // A run holds base64 of UTF-16 big-endian units: "APw" gives the bits 00000000 11111100 plus
    // two spare zeros, which is U+00FC. "AOQA" gives three bytes, not whole units, so that run
    // stays as written.
    const struct {
        const char* name;
        QString encoded;
        QString decoded;
    } rows[] = {
        { "plain-ascii", "INBOX", "INBOX" },
        { "german-umlaut", "Entw&APw-rfe", "Entwürfe" },
        { "japanese", "&ZeVnLIqe-", "日本語" },
        { "escaped-ampersand", "Tom &- Jerry", "Tom & Jerry" },
        { "comma-stands-for-slash", "&,,,,,w-", QStringLiteral(u"\uFFFF\uFFFF") },
        { "surrogate-pair", "&2D3eAA-", "😀" },
        { "several-runs", "&AOQ-b&AOQ-", "äbä" },
        { "trailing-ampersand", "Q&A&", "Q&A&" },
        { "ampersand-without-end", "A&Bxy", "A&Bxy" },
        { "invalid-base64-is-kept", "Bad&*!-Name", "Bad&*!-Name" },
        { "odd-byte-count-is-kept", "X&AOQA-Y", "X&AOQA-Y" },
        { "impossible-length-is-kept", "X&AOQAA-Y", "X&AOQAA-Y" },
        { "unpaired-surrogate-is-kept", "X&2D0-Y&AOQ-", "X&2D0-Yä" },
        { "non-ascii-in-run-is-kept", "&AÖQ-", "&AÖQ-" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ModifiedUTF7::decode(row.encoded), row.decoded);
    }
}

}  // namespace
}  // namespace kaplo
