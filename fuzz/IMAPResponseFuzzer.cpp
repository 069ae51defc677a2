// Feeds server bytes through the stream buffer, the tokenizer and every response parser the connection
// reads with. The first two
// input bytes choose the chunk sizes; the frames must not depend on them, so the same bytes delivered
// whole must give the same frames (and an error at the same point).
#include "FuzzTarget.h"

#include "IMAP/IMAPError.h"
#include "IMAP/IMAPParser.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Small enough that fuzzed inputs reach the limit, so that its error paths are exercised too.
constexpr qsizetype kFuzzResponseLimit = 4096;

struct Framing {
    QList<kaplo::IMAPResponseFrame> frames;
    bool failed = false;

    bool operator==(const Framing&) const = default;
};

Framing frame(QByteArrayView wire, std::uint32_t chunkSeed)
{
    kaplo::IMAPStreamBuffer buffer(kFuzzResponseLimit);
    Framing framing;
    std::uint32_t state = chunkSeed;
    qsizetype position = 0;
    try {
        while (position < wire.size()) {
            qsizetype size = wire.size() - position;
            if (chunkSeed != 0) {
                state = state * 1664525u + 1013904223u;
                size = std::min<qsizetype>(size, 1 + (state >> 24) % 64);
            }
            buffer.append(wire.sliced(position, size));
            position += size;
            while (auto next = buffer.nextFrame())
                framing.frames.append(std::move(*next));
        }
    } catch (const kaplo::IMAPError&) {
        framing.failed = true;
    }
    return framing;
}

void parse(const kaplo::IMAPResponseFrame& frame)
{
    QList<kaplo::IMAPToken> tokens;
    try {
        tokens = kaplo::IMAPTokenizer::tokenize(frame);
    } catch (const kaplo::IMAPError&) {
        return;
    }
    using namespace kaplo::IMAPResponseParser;
    (void)parseListLine(tokens, QUuid());
    (void)parseStatusLine(tokens);
    (void)parseFetchLine(tokens);
    (void)parseInternalDate(frame.firstLineString());
    (void)isContinuationRequest(tokens);
    (void)parseNumberedResponse(tokens);
    (void)parseCapabilities(tokens);
    (void)parseSearchLine(tokens);
    (void)parseIdleEvent(tokens);
    if (const std::optional<kaplo::IMAPConditionResponse> condition = parseConditionResponse(tokens))
        (void)copiedUID(*condition, 1);
}

}  // namespace

KAPLO_FUZZ_TARGET(IMAPResponseFuzzer)
{
    if (size < 2)
        return 0;
    const std::uint32_t chunkSeed = (std::uint32_t(data[0]) << 8 | data[1]) + 1;
    const QByteArrayView wire(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    const Framing chunked = frame(wire, chunkSeed);
    if (chunked != frame(wire, 0))
        kaplo::fuzz::fail("the frames depend on how the bytes were cut");
    for (const kaplo::IMAPResponseFrame& response : chunked.frames)
        parse(response);
    return 0;
}
