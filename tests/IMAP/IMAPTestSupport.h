/*
 * Builds expected parser tokens in very little text and replays server bytes through a stream
 * buffer, cut up in different ways. readFixture supplies captured bytes and framesOf pushes bytes
 * through the caller's buffer under one chunking, so a test can check that the frames do not
 * depend on where the bytes were cut.
 */
#pragma once

#include "IMAP/IMAPParser.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QRandomGenerator>

#include <initializer_list>

// Helpers shared by the IMAP parser tests: short token builders and feeding a stream buffer in chunks.
namespace kaplo::imaptest {

inline IMAPToken A(const QString& text)
{
    return IMAPToken::atom(text);
}
inline IMAPToken S(const QString& text)
{
    return IMAPToken::string(text);
}
inline IMAPToken D(const QByteArray& bytes)
{
    return IMAPToken::data(bytes);
}
inline IMAPToken L(std::initializer_list<IMAPToken> items)
{
    return IMAPToken::list(QList<IMAPToken>(items));
}
inline IMAPToken NIL()
{
    return IMAPToken::nilValue();
}

// The answers captured from Dovecot, one command's untagged responses and tagged completion per file.
inline constexpr const char* dovecotFixtures[] = {
    "dovecot-greeting.txt",
    "dovecot-capability.txt",
    "dovecot-list.txt",
    "dovecot-list-special-use.txt",
    "dovecot-status-inbox.txt",
    "dovecot-status-drafts.txt",
    "dovecot-select-inbox.txt",
    "dovecot-examine-drafts.txt",
    "dovecot-uid-search.txt",
    "dovecot-fetch-summaries.txt",
    "dovecot-fetch-flags.txt",
    "dovecot-fetch-full.txt",
};

inline QByteArray readFixture(const QString& name)
{
    QFile file(test::testDataPath(QStringLiteral("IMAP/") + name));
    // A file that cannot be opened reads as an empty array, so the caller cannot tell it from an
    // empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

enum class Chunking { whole, oneByte, randomSizes };
inline constexpr Chunking allChunkings[] = { Chunking::whole, Chunking::oneByte, Chunking::randomSizes };

inline const char* chunkingName(Chunking chunking)
{
    switch (chunking) {
    case Chunking::whole:
        return "whole";
    case Chunking::oneByte:
        return "one byte at a time";
    case Chunking::randomSizes:
        return "random chunk sizes";
    }
    return "";
}

// Feeds the wire bytes in chunks, taking every frame that completes after each chunk.
inline QList<IMAPResponseFrame> framesOf(IMAPStreamBuffer& buffer, const QByteArray& wire, Chunking chunking)
{
    // Seeding with the wire's length cuts the same input at the same places on each run, which
    // makes a failure repeatable.
    QRandomGenerator random(wire.size());
    QList<IMAPResponseFrame> frames;
    qsizetype position = 0;
    while (position < wire.size()) {
        qsizetype size = wire.size() - position;
        // The upper bound of bounded() is exclusive, so random chunks hold 1 to 39 bytes, and the
        // last one is capped at what is left.
        if (chunking == Chunking::oneByte)
            size = 1;
        else if (chunking == Chunking::randomSizes)
            size = std::min<qsizetype>(size, random.bounded(1, 40));
        buffer.append(QByteArrayView(wire).sliced(position, size));
        position += size;
        // One chunk can complete several frames, so the buffer is drained before more is appended.
        while (auto frame = buffer.nextFrame())
            frames.append(*frame);
    }
    return frames;
}

}  // namespace kaplo::imaptest
