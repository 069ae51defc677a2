// Framing a large literal delivered in 64 KB reads (throughput, and linear scaling from 5 MB to 25 MB),
// and tokenizing and parsing FETCH summary responses as a folder sync receives them.
#include "BenchMain.h"
#include "IMAP/IMAPParser.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

constexpr qsizetype kReadSize = 64 * 1024;

// The reads of one FETCH response whose message is a literal of the given size. Every read of the
// literal carries the same bytes, so the source stays in the cache as a socket's read buffer does.
struct LargeLiteralReads {
    explicit LargeLiteralReads(qsizetype literalSize)
        : announcement("* 1 FETCH (UID 1 FLAGS (\\Seen) BODY[] {" + QByteArray::number(literalSize) + "}\r\n")
        , literalSize(literalSize)
    {
        for (qsizetype i = 0; i < kReadSize; ++i)
            read.append(i % 78 == 76 ? '\r' : i % 78 == 77 ? '\n' : 'x');
    }

    QByteArray announcement;
    qsizetype literalSize;
    QByteArray read;
    QByteArray closing = ")\r\n";
};

// Evicts the buffer of the previous iteration from the caches, so that every size frames into memory
// that is not cached, as a message arriving after other work does; otherwise a 5 MB buffer stays in the
// last-level cache while a 25 MB one cannot, and the comparison would measure the cache.
void evictCaches()
{
    static QByteArray scrub(128 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < scrub.size(); i += 64)
        scrub[i] = char(scrub[i] + 1);
    benchmark::ClobberMemory();
}

void frameLargeLiteral(benchmark::State& state)
{
    const LargeLiteralReads reads(state.range(0) * 1024 * 1024);
    for (auto _ : state) {
        state.PauseTiming();
        evictCaches();
        state.ResumeTiming();
        kaplo::IMAPStreamBuffer buffer;
        buffer.append(reads.announcement);
        std::optional<kaplo::IMAPResponseFrame> frame = buffer.nextFrame();
        for (qsizetype remaining = reads.literalSize; remaining > 0; remaining -= kReadSize) {
            buffer.append(QByteArrayView(reads.read).first(std::min(kReadSize, remaining)));
            frame = buffer.nextFrame();
        }
        buffer.append(reads.closing);
        frame = buffer.nextFrame();
        if (!frame || frame->segments.size() != 3 || frame->segments[1].bytes.size() != reads.literalSize)
            state.SkipWithError("the literal did not frame");
        benchmark::DoNotOptimize(frame);
    }
    state.SetBytesProcessed(state.iterations() * reads.literalSize);
}
BENCHMARK(frameLargeLiteral)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Arg(25)->Unit(benchmark::kMillisecond);

// A summary as Dovecot answers the sync's request: flags, date, size, structure, headers, text preview.
QByteArray fetchSummary(int sequenceNumber)
{
    const QByteArray number = QByteArray::number(sequenceNumber);
    const QByteArray headers
        = "From: Billing <billing@shop.example>\r\nTo: alice@example.org\r\nSubject: Invoice "
          "INV-2024-"
        + number + "\r\nDate: Mon, 08 Jul 2024 10:00:00 +0000\r\nMessage-ID: <invoice-" + number
        + "@shop.example>\r\nContent-Type: multipart/mixed; boundary=\"mixed\"\r\n\r\n";
    const QByteArray preview = QByteArray(1200, 'p');
    return "* " + number + " FETCH (UID " + number
        + " FLAGS (\\Seen $Forwarded) INTERNALDATE \"08-Jul-2024 10:00:00 +0000\" RFC822.SIZE 1580 "
          "BODYSTRUCTURE ((\"text\" \"plain\" (\"charset\" \"us-ascii\") NIL NIL \"7bit\" 61 0 NIL NIL NIL "
          "NIL)"
          "(\"application\" \"pdf\" (\"name\" \"INV-2024-0042.pdf\") NIL NIL \"base64\" 1042 NIL "
          "(\"attachment\" "
          "(\"filename\" \"INV-2024-0042.pdf\")) NIL NIL) \"mixed\" (\"boundary\" \"mixed\") NIL NIL NIL) "
          "BODY[HEADER.FIELDS (SUBJECT FROM TO CC DATE MESSAGE-ID IN-REPLY-TO REFERENCES CONTENT-TYPE)] {"
        + QByteArray::number(headers.size()) + "}\r\n" + headers + " BODY[TEXT]<0> {"
        + QByteArray::number(preview.size()) + "}\r\n" + preview + ")\r\n";
}

void parseFetchSummaries(benchmark::State& state)
{
    constexpr int kResponses = 10000;
    kaplo::IMAPStreamBuffer buffer;
    for (int i = 1; i <= kResponses; ++i)
        buffer.append(fetchSummary(i));
    QList<kaplo::IMAPResponseFrame> frames;
    while (auto frame = buffer.nextFrame())
        frames.append(*frame);
    for (auto _ : state) {
        qsizetype parsed = 0;
        for (const kaplo::IMAPResponseFrame& frame : frames) {
            const auto message
                = kaplo::IMAPResponseParser::parseFetchLine(kaplo::IMAPTokenizer::tokenize(frame));
            parsed += message && message->hasAttachmentsFromStructure;
        }
        if (parsed != kResponses)
            state.SkipWithError("a summary did not parse");
    }
    state.SetItemsProcessed(state.iterations() * kResponses);
}
BENCHMARK(parseFetchSummaries)->Unit(benchmark::kMillisecond);

}  // namespace

// Large blocks stay with the process between iterations: glibc would otherwise map fresh pages for the
// larger sizes only (its mmap threshold adapts up to 32 MiB), and first-touch page faults, slow in a
// virtual machine, would be measured instead of the framer.
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    return kaplo::bench::runBenchmarks(argc, argv);
}
