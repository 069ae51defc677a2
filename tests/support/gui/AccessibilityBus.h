#pragma once

// What a screen reader reads of this process over the AT-SPI accessibility bus, through the bus's own
// client library (tests/support/gui/*-accessibility-bus.py). The tests that use it run in a D-Bus session
// of their own with Qt's bridge on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, as the "AccessibilityBus" CTest
// entries start them); elsewhere they skip.

#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>

namespace kaplo::test {

[[nodiscard]] inline bool onOwnAccessibilityBus()
{
    return qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") == QStringLiteral("1");
}

// One node of the tree, or the object one event came from, as the screen reader reads it.
struct BusNode {
    int depth = 0;
    QString role;
    QString name;
    // The names of the labels that say what it is (a combo box's name is its value on this desktop).
    QStringList labels;
    QString text;
    QStringList states;
    // For an event: its type, such as "object:state-changed:focused".
    QString event;

    // What a screen reader says the object is: its label where it has one, else its name.
    [[nodiscard]] QString spokenName() const { return labels.isEmpty() ? name : labels.join(u' '); }
};

inline BusNode busNode(const QByteArray& line)
{
    const QJsonObject node = QJsonDocument::fromJson(line).object();
    QStringList labels;
    for (const QJsonValue& label : node[QStringLiteral("labels")].toArray())
        labels.append(label.toString());
    return { node[QStringLiteral("depth")].toInt(), node[QStringLiteral("role")].toString(),
        node[QStringLiteral("name")].toString(), labels, node[QStringLiteral("text")].toString(),
        node[QStringLiteral("states")].toVariant().toStringList(), node[QStringLiteral("type")].toString() };
}

inline QString accessibilityBusScript(const QString& name)
{
    return test::testDataPath(QStringLiteral("../support/gui/%1").arg(name));
}

// Walks this process's tree over the bus, or with `window` only the windows of that title; with
// `intoPages`, web documents' content too. What is not showing is not entered. The
// reader's every question is answered by this thread's event loop, which runs meanwhile. Empty when the
// reader failed; `error` then says why.
inline QList<BusNode> readAccessibilityBus(
    bool intoPages = false, QString* error = nullptr, const QString& window = {})
{
    QProcess reader;
    QStringList arguments { accessibilityBusScript(QStringLiteral("read-accessibility-bus.py")),
        QString::number(QCoreApplication::applicationPid()) };
    if (intoPages)
        arguments.append(QStringLiteral("--into-pages"));
    if (!window.isEmpty())
        arguments.append({ QStringLiteral("--window"), window });
    reader.start(QStringLiteral("/usr/bin/python3"), arguments);
    std::ignore = QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 120'000);
    QList<BusNode> nodes;
    if (reader.exitCode() != 0 || reader.exitStatus() != QProcess::NormalExit) {
        if (error)
            *error = QString::fromUtf8(reader.readAllStandardError());
        return nodes;
    }
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        if (!line.trimmed().isEmpty())
            nodes.append(busNode(line));
    }
    return nodes;
}

// Hears this process's focus and showing events over the bus from its start until it is destroyed.
class AccessibilityBusListener {
public:
    AccessibilityBusListener()
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
            { accessibilityBusScript(QStringLiteral("listen-accessibility-bus.py")),
                QString::number(QCoreApplication::applicationPid()) });
    }

    ~AccessibilityBusListener()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Whether it listens: its listeners are on the bus.
    [[nodiscard]] bool waitUntilListening()
    {
        return QTest::qWaitFor(
            [&] {
                read();
                return m_listening;
            },
            30'000);
    }

    // Waits for an event that `wanted` accepts and returns it; nothing after `timeoutMs`.
    [[nodiscard]] std::optional<BusNode> waitFor(
        const std::function<bool(const BusNode&)>& wanted, int timeoutMs = 10'000)
    {
        std::optional<BusNode> found;
        std::ignore = QTest::qWaitFor(
            [&] {
                read();
                for (const BusNode& event : std::as_const(m_events)) {
                    if (wanted(event)) {
                        found = event;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    [[nodiscard]] const QList<BusNode>& events()
    {
        read();
        return m_events;
    }

    void forget() { m_events.clear(); }

    // Reads the object that last took the focus once more, now; nothing if it cannot be read.
    [[nodiscard]] std::optional<BusNode> reread()
    {
        m_events.removeIf([](const BusNode& event) { return event.event == QStringLiteral("reread"); });
        m_process.write("reread\n");
        return waitFor([](const BusNode& event) { return event.event == QStringLiteral("reread"); });
    }

private:
    void read()
    {
        m_pending += m_process.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end).trimmed();
            m_pending.remove(0, end + 1);
            if (line == "listening")
                m_listening = true;
            else if (!line.isEmpty())
                m_events.append(busNode(line));
        }
    }

    QProcess m_process;
    QByteArray m_pending;
    bool m_listening = false;
    QList<BusNode> m_events;
};

}  // namespace kaplo::test
