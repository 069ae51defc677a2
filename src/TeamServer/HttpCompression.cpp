#include "HttpCompression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

namespace kaplo::teamserver {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size()
        && std::equal(left.begin(), left.end(), right.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(b); });
}

// The weight of one list element ("gzip;q=0.5"): 1 without a "q" parameter, 0 for one that is not a
// number, so that a garbled weight never turns a refusal into a yes.
double weightOf(std::string_view parameters)
{
    while (!parameters.empty()) {
        const std::size_t end = parameters.find(';');
        const std::string_view parameter = trimmed(parameters.substr(0, end));
        if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') && parameter[1] == '=') {
            bool isNumber = false;
            const double weight
                = QByteArray(parameter.data() + 2, static_cast<qsizetype>(parameter.size() - 2))
                      .toDouble(&isNumber);
            return isNumber ? weight : 0;
        }
        if (end == std::string_view::npos)
            break;
        parameters.remove_prefix(end + 1);
    }
    return 1;
}

}  // namespace

bool acceptsGzip(std::string_view acceptEncoding)
{
    std::optional<double> named;
    std::optional<double> anyCoding;
    while (!acceptEncoding.empty()) {
        const std::size_t end = acceptEncoding.find(',');
        const std::string_view element = acceptEncoding.substr(0, end);
        const std::size_t semicolon = element.find(';');
        const std::string_view coding = trimmed(element.substr(0, semicolon));
        const double weight
            = semicolon == std::string_view::npos ? 1 : weightOf(element.substr(semicolon + 1));
        if (equalIgnoringCase(coding, "gzip") || equalIgnoringCase(coding, "x-gzip"))
            named = std::max(named.value_or(0), weight);
        else if (coding == "*")
            anyCoding = weight;
        if (end == std::string_view::npos)
            break;
        acceptEncoding.remove_prefix(end + 1);
    }
    return named ? *named > 0 : anyCoding.value_or(0) > 0;
}

QByteArray gzipCompressed(const QByteArray& bytes)
{
    z_stream stream {};
    // 15 window bits, plus 16 for the gzip wrapper instead of zlib's own.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    QByteArray compressed;
    compressed.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    // The bound holds for any input, so one call always finishes.
    if (result != Z_STREAM_END)
        throw std::runtime_error("gzip compression did not finish");
    compressed.resize(static_cast<qsizetype>(stream.total_out));
    compressed.squeeze();  // the bound asked for about as much room as the input took
    return compressed;
}

}  // namespace kaplo::teamserver
