#pragma once

#include <QByteArray>

#include <string_view>

// The one content coding the server sends: gzip, for the large snapshot, to clients that ask for it.

namespace kaplo::teamserver {

// True when an Accept-Encoding value takes gzip: "gzip" (or the old "x-gzip") or "*" with a weight
// above zero, gzip not refused by name. No header means identity only.
[[nodiscard]] bool acceptsGzip(std::string_view acceptEncoding);

// The gzip stream (RFC 1952) of `bytes`, at the speed-first level: a snapshot is compressed once per
// change, but a large team's must not hold up the replies waiting for it.
[[nodiscard]] QByteArray gzipCompressed(const QByteArray& bytes);

}  // namespace kaplo::teamserver
