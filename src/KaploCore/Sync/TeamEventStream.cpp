#include "Sync/TeamEventStream.h"

#include "Models/CharacterClasses.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace kaplo {

TeamEventLineSplitter::TeamEventLineSplitter(qsizetype maxLineBytes)
    : maxLineBytes_(maxLineBytes)
{
}

void TeamEventLineSplitter::append(QByteArrayView bytes)
{
    if (position_ > 0) {
        buffer_.remove(0, position_);
        scanFrom_ = std::max<qsizetype>(0, scanFrom_ - position_);
        position_ = 0;
    }
    buffer_.append(bytes);
}

std::optional<QByteArray> TeamEventLineSplitter::nextLine()
{
    if (skipLineFeed_ && position_ < buffer_.size()) {
        skipLineFeed_ = false;
        if (buffer_.at(position_) == '\n')
            ++position_;
    }
    // A line that arrives in many small reads is searched for its end only once.
    qsizetype end = std::max(position_, scanFrom_);
    while (end < buffer_.size() && buffer_.at(end) != '\n' && buffer_.at(end) != '\r')
        ++end;
    scanFrom_ = end;
    if (end - position_ > maxLineBytes_)
        overflowed_ = true;
    if (overflowed_ || end == buffer_.size())
        return std::nullopt;

    QByteArray line = buffer_.mid(position_, end - position_);
    position_ = end + 1;
    if (buffer_.at(end) == '\r') {
        if (position_ < buffer_.size()) {
            if (buffer_.at(position_) == '\n')
                ++position_;
        } else {
            skipLineFeed_ = true;  // the LF of a CR LF may still be on its way
        }
    }
    return line;
}

std::optional<QByteArray> TeamEventLineSplitter::takeRemainder()
{
    if (overflowed_ || position_ >= buffer_.size())
        return std::nullopt;
    QByteArray rest = buffer_.mid(position_);
    position_ = buffer_.size();
    return rest;
}

std::optional<QString> TeamEventNameTracker::take(const QString& line)
{
    if (line.startsWith(u"event:")) {
        pendingName_
            = charclass::trimmedView(QStringView(line).sliced(6), charclass::isSpaceOrTab).toString();
        return std::nullopt;
    }
    // The first connection's greeting is no change to refresh for.
    if (line.startsWith(u"data:") && !pendingName_.isEmpty()
        && (reportGreeting_ || pendingName_ != u"connected")) {
        return std::exchange(pendingName_, QString());
    }
    return std::nullopt;
}

}  // namespace kaplo
