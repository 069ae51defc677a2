#pragma once

#include "Views/Reader/MailViewServices.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>
#include <optional>

namespace kaplo::test {

// An HTTP server on 127.0.0.1 (or the address given) that counts connections (a preconnect opens one
// without a request) and records the path of every request. It runs on the test's thread, which the
// tests keep turning.
class CountingHttpServer {
public:
    explicit CountingHttpServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
    {
        server_.listen(address);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { acceptAll(); });
    }

    // False when the address is not one of this machine's.
    [[nodiscard]] bool isListening() const { return server_.isListening(); }
    [[nodiscard]] QString url() const
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(server_.serverAddress().toString());
        url.setPort(server_.serverPort());
        return url.toString();
    }
    [[nodiscard]] quint16 port() const { return server_.serverPort(); }
    [[nodiscard]] int connections() const { return connections_; }
    [[nodiscard]] const QStringList& paths() const { return paths_; }

private:
    void acceptAll()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections_;
            socket->setParent(&server_);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket* socket)
    {
        const QByteArray head = socket->peek(socket->bytesAvailable());
        if (!head.contains("\r\n\r\n"))
            return;
        socket->readAll();
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        paths_.append(path);
        QByteArray type = "text/plain";
        QByteArray body;
        if (path.endsWith(u".png")) {
            type = "image/png";
            body = pngOf(Qt::blue);
        } else if (path.endsWith(u".css")) {
            type = "text/css";
            body = "p { color: blue; }";
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    static QByteArray pngOf(const QColor& color)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }

    QTcpServer server_;
    int connections_ = 0;
    QStringList paths_;
};

// A square PNG of one colour.
inline QByteArray solidPNG(const QColor& color, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The number of pixels close to the colour.
inline int pixelsNear(const QImage& image, const QColor& color)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor pixel = rgb.pixelColor(x, y);
            count += std::abs(pixel.red() - color.red()) < 24 && std::abs(pixel.green() - color.green()) < 24
                    && std::abs(pixel.blue() - color.blue()) < 24
                ? 1
                : 0;
        }
    }
    return count;
}

class RecordingUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return hasProgram;
    }
    QList<QUrl> opened;
    bool hasProgram = true;  // false: the desktop has no program for what is opened
};

// Answers the print and save dialogs as the test says and counts them. A confirmed print goes to a
// PDF file, so that no printer is needed.
class RecordingDialogs final : public DialogService {
public:
    bool confirmPrint(QPrinter& printer, QWidget*) override
    {
        ++printDialogs;
        if (!printTo)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*printTo);
        return true;
    }
    std::optional<QString> chooseSaveFile(
        QWidget*, const QString& suggestedName, const QString& nameFilter) override
    {
        offeredNames.append(suggestedName);
        filters.append(nameFilter);
        return saveTo;
    }
    void showMessage(QWidget*, const QString& title, const QString& text) override
    {
        messages.append(title + QStringLiteral(": ") + text);
    }

    std::optional<QString> printTo;  // none: the print dialog is cancelled
    std::optional<QString> saveTo;  // none: the save dialog is cancelled
    int printDialogs = 0;
    QStringList offeredNames;
    QStringList filters;
    QStringList messages;
};

// The page's plain text, read through the engine. The answer may come after the wait has given up,
// so it lands in storage that outlives the call.
inline QString plainTextOf(QWebEnginePage& page)
{
    auto text = std::make_shared<std::optional<QString>>();
    page.toPlainText([text](const QString& result) { *text = result; });
    if (!QTest::qWaitFor([&] { return text->has_value(); }, 30000))
        return QStringLiteral("(no answer)");
    return **text;
}

}  // namespace kaplo::test
