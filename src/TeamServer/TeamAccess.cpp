#include "TeamAccess.h"

#include <QStringDecoder>

namespace kaplo::teamserver {

namespace {

constexpr qsizetype maxIDBytes = 1024;

std::optional<QString> decodedID(std::string_view segment)
{
    if (segment.empty() || segment.find('/') != std::string_view::npos)
        return std::nullopt;
    const QByteArray bytes
        = QByteArray::fromPercentEncoding(QByteArray(segment.data(), static_cast<qsizetype>(segment.size())));
    if (bytes.isEmpty() || bytes.size() > maxIDBytes || bytes == "." || bytes == "..")
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString id = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return id;
}

}  // namespace

RouteMatch matchRoute(std::string_view method, std::string_view target)
{
    const std::string_view path = target.substr(0, target.find('?'));
    RouteMatch match;
    for (const TeamRoute& route : teamRoutes) {
        std::optional<QString> id;
        if (route.path.ends_with('/')) {
            if (!path.starts_with(route.path) || !(id = decodedID(path.substr(route.path.size()))))
                continue;
        } else if (path != route.path) {
            continue;
        }
        match.pathKnown = true;
        if (route.method == method)
            return { &route, true, id.value_or(QString()) };
    }
    return match;
}

}  // namespace kaplo::teamserver
