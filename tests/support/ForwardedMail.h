#pragma once

// A message with files, as another mail program writes it, to forward; and what a reader apart from
// ours (Python's email package) makes of the message the test SMTP server received.

#include "support/TestPaths.h"
#include "support/TestServers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace kaplo::test {

struct ReadPart {
    QString filename;
    QString contentType;
    QString contentID;  // with its angle brackets, as the header has it; empty without one
    QString disposition;
    QByteArray data;  // decoded
};

struct ReadMessage {
    QString text;
    QString html;
    QList<ReadPart> parts;  // every leaf that is neither of the two bodies
};

// tests/support/parse_mime.py's reading of the whole message; the test fails on a defect it finds.
inline ReadMessage readWithPython(const QByteArray& raw)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(raw);
    file.flush();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { testDataPath(QStringLiteral("../support/parse_mime.py")), file.fileName() });
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_TRUE(result.value(QStringLiteral("defects")).toArray().isEmpty())
        << QJsonDocument(result.value(QStringLiteral("defects")).toArray()).toJson().toStdString();
    ReadMessage read { result.value(QStringLiteral("text")).toString(),
        result.value(QStringLiteral("html")).toString(), {} };
    for (const QJsonValue& part : result.value(QStringLiteral("parts")).toArray()) {
        const QJsonObject object = part.toObject();
        read.parts.append({ object.value(QStringLiteral("filename")).toString(),
            object.value(QStringLiteral("contentType")).toString(),
            object.value(QStringLiteral("contentID")).toString(),
            object.value(QStringLiteral("disposition")).toString(),
            QByteArray::fromBase64(object.value(QStringLiteral("data")).toString().toLatin1()) });
    }
    return read;
}

// The one message with this subject that the SMTP server accepted; none when it has none or several.
inline std::optional<QByteArray> receivedMessage(const SMTPTestServer& smtp, const QString& subject)
{
    const QDir out(smtp.outDir);
    std::optional<QByteArray> found;
    for (const QString& name : out.entryList({ QStringLiteral("*.eml") }, QDir::Files)) {
        QFile eml(out.filePath(name));
        if (!eml.open(QIODevice::ReadOnly))
            continue;
        const QByteArray raw = eml.readAll();
        if (!raw.contains("\r\nSubject: " + subject.toUtf8() + "\r\n"))
            continue;
        if (found)
            return std::nullopt;
        found = raw;
    }
    return found;
}

// Text and HTML alternatives, the HTML showing an image by "cid:", and a PDF and a PNG attached. The
// files hold every byte value, line ends and NULs included, so that a byte changed on the way shows.
struct MailWithFiles {
    QString subject
        = QStringLiteral("Quarterly figures ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QByteArray pdf = QByteArray("%PDF-1.4\r\n") + everyByte(3) + QByteArray("\n%%EOF\n");
    QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + everyByte(2);
    QByteArray chart = QByteArray("\x89PNG\r\n\x1A\n", 8) + everyByte(1) + QByteArray("chart");
    QString chartID = QStringLiteral("chart.1@bob.example.com");

    static QByteArray everyByte(int times)
    {
        QByteArray bytes;
        for (int round = 0; round < times; ++round)
            for (int value = 0; value < 256; ++value)
                bytes.append(static_cast<char>((value + round * 7) % 256));
        return bytes;
    }

    static QByteArray base64Lines(const QByteArray& data)
    {
        const QByteArray encoded = data.toBase64();
        QByteArray lines;
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            lines += encoded.mid(at, 76) + "\r\n";
        return lines;
    }

    [[nodiscard]] QByteArray raw() const
    {
        return "From: Bob Stone <bob@example.com>\r\n"
               "To: Ann <ann@example.com>\r\n"
               "Subject: "
            + subject.toUtf8()
            + "\r\n"
              "Date: Tue, 14 Nov 2023 22:13:20 +0000\r\n"
              "Message-ID: <figures."
            + subject.right(8).toUtf8()
            + "@bob.example.com>\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"mixed\"\r\n"
              "\r\n"
              "--mixed\r\n"
              "Content-Type: multipart/alternative; boundary=\"alt\"\r\n"
              "\r\n"
              "--alt\r\n"
              "Content-Type: text/plain; charset=utf-8\r\n"
              "\r\n"
              "The figures, with the chart.\r\n"
              "--alt\r\n"
              "Content-Type: multipart/related; boundary=\"rel\"\r\n"
              "\r\n"
              "--rel\r\n"
              "Content-Type: text/html; charset=utf-8\r\n"
              "\r\n"
              "<html><head><title>x</title></head><body><p>The <b>figures</b>, with the chart.</p>"
              "<img src=\"cid:"
            + chartID.toUtf8()
            + "\" alt=\"chart\"></body></html>\r\n"
              "--rel\r\n"
              "Content-Type: image/png\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-ID: <"
            + chartID.toUtf8()
            + ">\r\n"
              "Content-Disposition: inline; filename=\"chart.png\"\r\n"
              "\r\n"
            + base64Lines(chart)
            + "--rel--\r\n"
              "--alt--\r\n"
              "--mixed\r\n"
              "Content-Type: application/pdf; name=\"figures.pdf\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Disposition: attachment; filename=\"figures.pdf\"\r\n"
              "\r\n"
            + base64Lines(pdf)
            + "--mixed\r\n"
              "Content-Type: image/png; name=\"photo.png\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "Content-Disposition: attachment; filename=\"photo.png\"\r\n"
              "\r\n"
            + base64Lines(png) + "--mixed--\r\n";
    }
};

}  // namespace kaplo::test
