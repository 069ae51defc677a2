// Parsing speed of the MIME parser and the correspondence analyzer over a generated corpus, beside
// GMime 3 doing the same work (parse, decode every part's content, convert text parts to UTF-8):
//   Large/*    one message of 1, 10 or 50 MB with base64 attachments (cost must grow linearly);
//   Typical/*  1,000 text-and-HTML messages of 5 to 50 KB;
//   Prefix/*   the header block and first 1,200 body bytes of those messages, what sync parses most.
// After the runs it prints the ratio of our median time to GMime's, over the repetitions; run them
// interleaved, for example:
//   MIMEBench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

#include "Timing.h"

#include "MIME/MIMEEngine.h"
#include "Models/CorrespondenceAnalyzer.h"

#include <benchmark/benchmark.h>

#ifdef FENNOWICK_HAVE_GMIME
// GLib names a struct member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")
#endif

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kaplo;

// ---------------------------------------------------------------------------------------------
// Corpus

class CorpusWriter {
public:
    // The generator's output depends on the seed and on the order of the calls below, since they
    // all draw from one random_. Adding, removing or moving a draw changes whatever is generated
    // after it, and so makes timings hard to compare with earlier ones.
    explicit CorpusWriter(unsigned seed)
        : random_(seed)
    {
    }

    // Both ends are inclusive, so low must not exceed high; words() passes size - 1 for that
    // reason.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Joins random vocabulary entries with spaces, and puts a full stop and a bare line feed
    // before words 12, 24 and so on. words(14) gives twelve words, ".\n", then two more; a count
    // of 0 gives an empty array. Callers turn the line feeds into CRLF or <br> where they need to.
    QByteArray words(int count)
    {
        // The accented entries are UTF-8 bytes, which gives quotedPrintable() something to escape
        // and the parsers a charset to convert. The euro sign has no Latin-1 code, so it does not
        // survive the Latin-1 variant in typicalMessage().
        static const std::vector<QByteArray> vocabulary = {
            "the",
            "invoice",
            "meeting",
            "Friday",
            "please",
            "attached",
            "café",
            "Grüße",
            "order",
            "project",
            "update",
            "naïve",
            "report",
            "team",
            "schedule",
            "€",
            "budget",
            "review",
            "quarter",
            "numbers",
            "thanks",
            "regards",
            "see",
            "below",
            "déjà vu",
            "and",
            "for",
        };
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                text += (i % 12 == 0) ? ".\n" : " ";
            }
            text += vocabulary[static_cast<size_t>(between(0, static_cast<int>(vocabulary.size()) - 1))];
        }
        return text;
    }

    QByteArray randomBytes(qsizetype size)
    {
        // The array can start uninitialized because the loop overwrites every byte. One draw is
        // made per byte, so large attachments account for much of the time it takes to build the
        // corpus.
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes) {
            byte = static_cast<char>(between(0, 255));
        }
        return bytes;
    }

    // Returns header lines that end in a single CRLF, without the blank line that closes the
    // block. Callers append "\r\n--" and the boundary, and that leading CRLF serves as the blank
    // line.
    QByteArray headers(int index, const QByteArray& contentType)
    {
        QByteArray h;
        for (int hop = 0; hop < 3; ++hop) {
            h += "Received: from mx" + QByteArray::number(hop) + ".example.net (mx" + QByteArray::number(hop)
                + ".example.net [192.0.2." + QByteArray::number(hop)
                + "])\r\n\tby mail.example.com with ESMTPS id " + QByteArray::number(index * 7 + hop)
                + "\r\n\tfor <reader@example.com>; Tue, 3 Jun 2025 10:0" + QByteArray::number(hop)
                + ":00 +0000\r\n";
        }
        // A long signature folded over several lines makes the parsers unfold and skip a header
        // whose value the benchmark does not use.
        h += "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=example.org; s=mail;\r\n\th="
             "from:to:subject:date:message-id;\r\n\tbh=47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=;\r\n\tb="
            + QByteArray(160, 'A') + "\r\n";
        // The address headers cover distinct cases: an encoded word as display name, a quoted name
        // with a comma that must not split the list, bare addresses and several recipients in one
        // header.
        h += "From: =?UTF-8?Q?Anna_M=C3=BCller?= <anna@example.org>\r\n";
        h += "To: \"Doe, John\" <john@example.com>, team@example.com, <carol@example.net>\r\n";
        h += "Cc: Bob <bob@example.com>\r\n";
        // Indexes divisible by three get a base64 encoded word as subject and the rest plain
        // ASCII, so both paths of header decoding are measured.
        h += index % 3 == 0 ? QByteArray("Subject: =?UTF-8?B?UmU6IENhZsOpIG1lZXRpbmcgb24gRnJpZGF5?=\r\n")
                            : "Subject: Re: Project update " + QByteArray::number(index) + "\r\n";
        // The remainder keeps the day between 1 and 28: index 27 gives 28 and index 28 starts
        // again at 1. The zone comment in parentheses is one more thing the date parser has to
        // step over.
        h += "Date: Tue, " + QByteArray::number(1 + index % 28) + " Jun 2025 10:00:00 +0200 (CEST)\r\n";
        h += "Message-ID: <msg-" + QByteArray::number(index) + "@example.org>\r\n";
        h += "In-Reply-To: <msg-" + QByteArray::number(index - 1) + "@example.org>\r\n";
        h += "References: <root@example.org>\r\n <msg-" + QByteArray::number(index - 1) + "@example.org>\r\n";
        h += "MIME-Version: 1.0\r\n";
        h += "Content-Type: " + contentType + "\r\n";
        return h;
    }

    // A typical message: plain text and HTML alternatives of about the given size.
    QByteArray typicalMessage(int index, qsizetype size)
    {
        // The boundary cannot occur inside a quoted-printable part: there an equals sign is
        // followed by two hex digits or a line end, never by an underscore. It has to be quoted in
        // the Content-Type header because it contains an equals sign.
        const QByteArray boundary = "=_alt_" + QByteArray::number(index);
        QByteArray plain;
        QByteArray html = "<html><head><style>p{margin:0}</style></head><body>";
        // The limit counts plain and HTML text before encoding and is tested between paragraphs.
        // The last paragraph may overshoot it, and headers and quoted-printable escapes come on
        // top, so the finished message is larger than size.
        while (plain.size() + html.size() < size) {
            const QByteArray paragraph = words(between(20, 60));
            plain += paragraph + "\n\n";
            // The paragraph is copied before the replacement because replace() changes its object
            // in place. The HTML length serves as link number, and as it grows with each
            // paragraph, no two links in a message are the same.
            html += "<p>" + QByteArray(paragraph).replace("\n", "<br>") + " <a href=\"https://example.com/"
                + QByteArray::number(html.size()) + "\">link</a></p>\n";
        }
        html += "</body></html>";
        // Indexes 0, 5, 10 and so on carry their plain text as raw 8-bit Latin-1, so that
        // conversion from a charset other than UTF-8 is part of the work.
        const bool latin1 = index % 5 == 0;
        QByteArray message = headers(index, "multipart/alternative; boundary=\"" + boundary + "\"");
        message += "\r\n--" + boundary + "\r\n";
        if (latin1) {
            // Line feeds become CRLF here by hand; in the other branch quotedPrintable() does it.
            message
                += "Content-Type: text/plain; charset=iso-8859-1\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                + QString::fromUtf8(plain).toLatin1().replace("\n", "\r\n");
        } else {
            message += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: "
                       "quoted-printable\r\n\r\n"
                + quotedPrintable(plain);
        }
        message += "\r\n--" + boundary + "\r\n";
        message
            += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
            + quotedPrintable(html);
        message += "\r\n--" + boundary + "--\r\n";
        return message;
    }

    // A large message: a short text, an HTML part and base64 attachments up to the given size.
    QByteArray largeMessage(qsizetype size)
    {
        // The underscore is not in the base64 alphabet, so no line of an attachment can be
        // mistaken for this boundary.
        const QByteArray boundary = "=_mixed_large";
        QByteArray message = headers(1, "multipart/mixed; boundary=\"" + boundary + "\"");
        message += "\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + words(200)
            + "\r\n--" + boundary + "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>" + words(200)
            + "</p>";
        int attachment = 0;
        constexpr qsizetype maxAttachment = 4 * 1024 * 1024;
        while (message.size() < size) {
            // Base64 turns 3 bytes into 4 characters, hence three quarters of what is still
            // missing. With 1,044,000 bytes to go, raw is 783,003, which encodes to 1,044,004
            // characters plus line ends and finishes the loop. The added 3 keeps raw above zero
            // when little is missing. The cap splits bigger messages: 10 MB takes two attachments
            // and 50 MB takes ten.
            const qsizetype raw = std::min<qsizetype>(maxAttachment, (size - message.size()) * 3 / 4 + 3);
            message += "\r\n--" + boundary + "\r\nContent-Type: application/pdf; name=\"file"
                + QByteArray::number(attachment)
                + ".pdf\"\r\nContent-Disposition: attachment; filename=\"file"
                + QByteArray::number(attachment) + ".pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                + base64Lines(randomBytes(raw));
            ++attachment;
        }
        message += "\r\n--" + boundary + "--\r\n";
        return message;
    }

private:
    // Escapes the equals sign and bytes from 0x80 up, so "é" becomes "=C3=A9", and writes line
    // feeds as CRLF. Other characters pass unchanged, so the text must not contain carriage
    // returns or spaces right before a line feed.
    static QByteArray quotedPrintable(const QByteArray& text)
    {
        QByteArray out;
        int lineLength = 0;
        for (const char c : text) {
            // Where char is signed, bytes above 0x7F are negative and would fail the comparison
            // with 0x80, so the test uses the unsigned value.
            const auto byte = static_cast<uchar>(c);
            if (c == '\n') {
                out += "\r\n";
                lineLength = 0;
                continue;
            }
            const QByteArray encoded = (byte >= 0x80 || c == '=')
                ? "=" + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0')
                : QByteArray(1, c);
            // The break comes before a token that does not fit, so an escape is never cut in two.
            // At length 73 a three-character escape would reach 76, so "=" and CRLF go first. With
            // its closing "=" a line has at most 76 characters, the limit MIME sets.
            if (lineLength + encoded.size() > 75) {
                out += "=\r\n";
                lineLength = 0;
            }
            out += encoded;
            lineLength += static_cast<int>(encoded.size());
        }
        return out;
    }

    static QByteArray base64Lines(const QByteArray& data)
    {
        const QByteArray encoded = data.toBase64();
        QByteArray out;
        // Two bytes of line end per 76 characters come to size / 38, which spares nearly all
        // reallocation while the lines are added.
        out.reserve(encoded.size() + encoded.size() / 38);
        for (qsizetype i = 0; i < encoded.size(); i += 76) {
            out += encoded.mid(i, 76) + "\r\n";
        }
        return out;
    }

    std::mt19937 random_;
};

// The byte totals belong to the two vectors and feed the throughput figures in runSet(), so they
// must be updated together with them.
struct Corpus {
    std::vector<QByteArray> typical;
    std::vector<QByteArray> prefixes;
    std::map<int, QByteArray> large;  // by size in MB
    qsizetype typicalBytes = 0;
    qsizetype prefixBytes = 0;
};

// Builds the corpus at the first call and keeps it until the program ends. The message buffers
// must stay unchanged after that, because gmimeBytes() recognizes a message by the address of its
// data.
const Corpus& corpus()
{
    static const Corpus built = [] {
        Corpus c;
        CorpusWriter writer(20250603);
        for (int i = 0; i < 1000; ++i) {
            c.typical.push_back(writer.typicalMessage(i, writer.between(5 * 1024, 50 * 1024)));
            c.typicalBytes += c.typical.back().size();
            const kaplo::MIMEEngine::HeaderAndBody split
                = kaplo::MIMEEngine::splitHeaderAndBody(c.typical.back());
            // The cut leaves a multipart body without its closing boundary, and it may fall in the
            // middle of an escape, so both parsers must cope with truncated input here.
            c.prefixes.push_back(split.header + "\r\n\r\n" + split.body.left(1200));
            c.prefixBytes += c.prefixes.back().size();
        }
        // The same three sizes are repeated in registerParser() and printRatios(). A size
        // registered but not built here makes at() throw in runLarge().
        for (const int megabytes : { 1, 10, 50 }) {
            c.large[megabytes] = writer.largeMessage(qsizetype(megabytes) * 1024 * 1024);
        }
        return c;
    }();
    return built;
}

// ---------------------------------------------------------------------------------------------
// The two parsers doing the same work

const QDateTime fallbackDate = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

// The parse result is destroyed before this returns, so freeing it counts in the timing, as it
// does in parseWithGMime().
void parseWithFennowick(const QByteArray& message)
{
    ParsedMIMEContent parsed = MIMEEngine::parseMessage(message, fallbackDate);
    benchmark::DoNotOptimize(parsed);
}

#ifdef FENNOWICK_HAVE_GMIME
// Decodes one leaf part. Like our parse result, the decoded contents stay alive until the whole
// message has been read.
void visitGMimePart(GMimeObject*, GMimeObject* part, gpointer decodedParts)
{
    // The walk also hands over containers such as the multipart itself, which have no content of
    // their own to decode.
    if (!GMIME_IS_PART(part)) {
        return;
    }
    benchmark::DoNotOptimize(g_mime_part_get_filename(GMIME_PART(part)));
    if (GMIME_IS_TEXT_PART(part)) {
        // The returned text is a new string that the array now owns; its g_free function releases
        // it once the message has been read.
        g_ptr_array_add(
            static_cast<GPtrArray*>(decodedParts), g_mime_text_part_get_text(GMIME_TEXT_PART(part)));
        return;
    }
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
    if (content) {
        GMimeStream* decoded = g_mime_stream_mem_new();
        g_mime_data_wrapper_write_to_stream(content, decoded);
        GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(decoded));
        // The stream must give up the byte array before it is released, since the array's data
        // goes on living in decodedParts. g_byte_array_free() with FALSE frees only the wrapper
        // and returns that data.
        g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(decoded), FALSE);
        g_ptr_array_add(static_cast<GPtrArray*>(decodedParts), g_byte_array_free(bytes, FALSE));
        g_object_unref(decoded);
    }
}

void readGMimeAddresses(InternetAddressList* list)
{
    const int count = internet_address_list_length(list);
    for (int i = 0; i < count; ++i) {
        InternetAddress* address = internet_address_list_get_address(list, i);
        benchmark::DoNotOptimize(internet_address_get_name(address));
    }
}

// GMime reads from its own byte arrays; they are made once, outside the timed loops, as ours reads
// the corpus's own buffers.
GByteArray* gmimeBytes(const QByteArray& message)
{
    // Keyed by data address, which works only for buffers that live as long as the program. A
    // temporary message could reuse an address and be given another message's bytes. The arrays
    // are kept until the program ends.
    static std::map<const char*, GByteArray*> arrays;
    // A reference to the map's slot: a new slot starts as null, and the assignment below fills it
    // in place.
    GByteArray*& bytes = arrays[message.constData()];
    if (!bytes) {
        bytes = g_byte_array_sized_new(static_cast<guint>(message.size()));
        g_byte_array_append(
            bytes, reinterpret_cast<const guint8*>(message.constData()), static_cast<guint>(message.size()));
    }
    return bytes;
}

// Fills the cache and drops the result, which gives it the Parser signature that registerParser()
// expects.
void prepareGMime(const QByteArray& message)
{
    gmimeBytes(message);
}

void parseWithGMime(const QByteArray& message)
{
    GMimeStream* stream = g_mime_stream_mem_new();
    // The stream borrows the cached array, so releasing the stream at the end leaves the bytes for
    // the next iteration.
    g_mime_stream_mem_set_byte_array(GMIME_STREAM_MEM(stream), gmimeBytes(message));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage* parsed = g_mime_parser_construct_message(parser, nullptr);
    // A failed parse yields null; then only the parser and the stream remain to be released.
    if (parsed) {
        benchmark::DoNotOptimize(g_mime_message_get_subject(parsed));
        readGMimeAddresses(g_mime_message_get_from(parsed));
        readGMimeAddresses(g_mime_message_get_to(parsed));
        readGMimeAddresses(g_mime_message_get_cc(parsed));
        benchmark::DoNotOptimize(g_mime_message_get_date(parsed));
        benchmark::DoNotOptimize(g_mime_message_get_message_id(parsed));
        if (const char* references = g_mime_object_get_header(GMIME_OBJECT(parsed), "References")) {
            GMimeReferences* list = g_mime_references_parse(nullptr, references);
            benchmark::DoNotOptimize(list);
            g_mime_references_free(list);
        }
        GPtrArray* decodedParts = g_ptr_array_new_with_free_func(g_free);
        g_mime_message_foreach(parsed, visitGMimePart, decodedParts);
        // Frees the decoded contents through the array's free function, and TRUE frees the pointer
        // table too.
        g_ptr_array_free(decodedParts, TRUE);
        g_object_unref(parsed);
    }
    g_object_unref(parser);
    g_object_unref(stream);
}
#endif

// ---------------------------------------------------------------------------------------------
// Benchmarks

using Parser = void (*)(const QByteArray&);

void runLarge(benchmark::State& state, Parser parse, int megabytes)
{
    // Looked up before the loop, so that building the corpus at a first call is not timed.
    const QByteArray& message = corpus().large.at(megabytes);
    for (auto _ : state) {
        parse(message);
    }
    state.SetBytesProcessed(state.iterations() * message.size());
    state.counters["messages/s"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One iteration parses the whole set, and bytes must be the summed size of messages. Ten
// iterations over 1,000 messages therefore count as 10,000 messages in the rate.
void runSet(benchmark::State& state, Parser parse, const std::vector<QByteArray>& messages, qsizetype bytes)
{
    for (auto _ : state) {
        for (const QByteArray& message : messages) {
            parse(message);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["messages/s"]
        = benchmark::Counter(double(state.iterations() * messages.size()), benchmark::Counter::kIsRate);
}

// Parses the typical messages before the loop and keeps only the three fields the analyzer takes,
// so parsing stays out of its time.
void runAnalyzer(benchmark::State& state)
{
    struct Input {
        QString subject;
        QString snippet;
        std::optional<QString> textBody;
    };
    std::vector<Input> inputs;
    for (const QByteArray& message : corpus().typical) {
        const ParsedMIMEContent parsed = MIMEEngine::parseMessage(message, fallbackDate);
        inputs.push_back({ parsed.subject, parsed.snippet, parsed.textBody });
    }
    for (auto _ : state) {
        for (const Input& input : inputs) {
            benchmark::DoNotOptimize(
                CorrespondenceAnalyzer::analyze(input.subject, input.snippet, input.textBody));
        }
    }
    state.counters["messages/s"]
        = benchmark::Counter(double(state.iterations() * inputs.size()), benchmark::Counter::kIsRate);
}

// Remembers each repetition's time per iteration so that our median can be set against GMime's at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median; those
            // are skipped here because the median is computed from the single runs. The test on
            // iterations also protects the division below.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                std::string name = run.benchmark_name();
                // UseRealTime() adds this suffix to the name. Without it
                // "Typical/Fennowick/real_time" becomes "Typical/Fennowick", the form that
                // printRatios() looks up.
                if (const auto suffix = name.find("/real_time"); suffix != std::string::npos) {
                    name.erase(suffix);
                }
                seconds_[name].push_back(run.real_accumulated_time / double(run.iterations));
            }
        }
        // The base class prints the usual console table, which would be missing without this call.
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nours / GMime, median time per iteration (at most 1.0 for Prefix, 1.5 for Typical and "
                    "Large):\n");
        for (const auto& [name, seconds] : seconds_) {
            const auto mark = name.find("/Fennowick");
            if (mark == std::string::npos) {
                continue;
            }
            // The 10 is the length of "/Fennowick". "Large/Fennowick/10MB" is thus paired with
            // "Large/GMime/10MB" and printed as "Large/10MB". Names without that part, such as the
            // analyzer's, and runs without a partner get no ratio.
            const std::string other = name.substr(0, mark) + "/GMime" + name.substr(mark + 10);
            const auto gmime = seconds_.find(other);
            if (gmime != seconds_.end()) {
                std::printf("  %-28s %.2f  (%zu runs each)\n",
                    name.substr(0, mark).append(name.substr(mark + 10)).c_str(),
                    kaplo::bench::median(seconds) / kaplo::bench::median(gmime->second), seconds.size());
            }
        }
        std::printf("\nLarge messages, milliseconds per MB (flat when cost grows linearly):\n");
        for (const char* parser : { "Fennowick", "GMime" }) {
            for (const int megabytes : { 1, 10, 50 }) {
                const auto run
                    = seconds_.find("Large/" + std::string(parser) + "/" + std::to_string(megabytes) + "MB");
                if (run != seconds_.end()) {
                    // Seconds per iteration become milliseconds per MB: a median of 0.25 s for 50
                    // MB prints as 5.00.
                    std::printf("  %-10s %2d MB  %.2f ms/MB\n", parser, megabytes,
                        kaplo::bench::median(run->second) * 1000.0 / megabytes);
                }
            }
        }
    }

private:
    std::map<std::string, std::vector<double>> seconds_;
};

// Registers the Large, Typical and Prefix benchmarks for one parser; prepare may be null. A given
// prepare runs here over the whole corpus, so the corpus is then built at registration, before any
// benchmark starts.
void registerParser(const char* name, Parser parse, Parser prepare)
{
    if (prepare) {
        for (const QByteArray& message : corpus().typical) {
            prepare(message);
        }
        for (const QByteArray& message : corpus().prefixes) {
            prepare(message);
        }
        for (const auto& [megabytes, message] : corpus().large) {
            prepare(message);
        }
    }
    for (const int megabytes : { 1, 10, 50 }) {
        // The names must keep this pattern, since RatioReporter finds its pairs by them. The
        // lambdas capture by value because they run after this function has returned.
        benchmark::RegisterBenchmark(
            ("Large/" + std::string(name) + "/" + std::to_string(megabytes) + "MB").c_str(),
            [parse, megabytes](benchmark::State& state) { runLarge(state, parse, megabytes); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark(("Typical/" + std::string(name)).c_str(),
        [parse](benchmark::State& state) { runSet(state, parse, corpus().typical, corpus().typicalBytes); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Prefix/" + std::string(name)).c_str(),
        [parse](benchmark::State& state) { runSet(state, parse, corpus().prefixes, corpus().prefixBytes); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef FENNOWICK_HAVE_GMIME
    g_mime_init();
#endif
    registerParser("Fennowick", parseWithFennowick, nullptr);
#ifdef FENNOWICK_HAVE_GMIME
    registerParser("GMime", parseWithGMime, prepareGMime);
#endif
    benchmark::RegisterBenchmark("Analyzer/Typical", runAnalyzer)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // Takes the library's own flags out of argv, so whatever is left is an unknown argument and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, which is what fills the reporter's times.
    reporter.printRatios();
    benchmark::Shutdown();
#ifdef FENNOWICK_HAVE_GMIME
    g_mime_shutdown();
#endif
    return 0;
}
