#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Header-only, so that benchmarks can seed the same mail as the tests.
namespace kaplo::test {

// The shapes mail takes in a real inbox, in turn: plain UTF-8 text with encoded-word headers, an HTML
// newsletter, quoted-printable text, text with an HTML alternative, a reply with a PDF attachment, and
// HTML with an inline image. Message `index` is dated `index` minutes after a fixed start, so that
// date order is UID order when the messages are seeded in index order.
inline QByteArray realisticMessage(int index)
{
    const QByteArray number = QByteArray::number(index);
    const QByteArray date = QDateTime(QDate(2024, 7, 1), QTime(8, 0), QTimeZone::utc())
                                .addSecs(qint64(index) * 60)
                                .toString(Qt::RFC2822Date)
                                .toLatin1();
    const QByteArray common = "Date: " + date + "\r\nMessage-ID: <real-" + number
        + "@example.org>\r\nTo: Alice <alice@example.com>\r\nMIME-Version: 1.0\r\n";
    QByteArray prose;
    for (int line = 0; line < 12; ++line)
        prose += "Paragraph " + QByteArray::number(line) + " of message " + number
            + ": the quarterly figures are attached and the meeting moves to Thursday.\r\n";
    switch (index % 6) {
    case 0:
        return "From: =?UTF-8?B?SsO8cmdlbiBNw7xsbGVy?= <juergen@example.de>\r\nSubject: "
               "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_"
            + number + "?=\r\n" + common
            + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
              "Grüße aus München, Nachricht "
            + number + ".\r\n" + prose;
    case 1:
        return "From: Newsletter <news@example.com>\r\nSubject: Weekly digest " + number + "\r\n" + common
            + "Content-Type: text/html; charset=utf-8\r\n\r\n<html><body><div><p>Digest " + number
            + " &amp; news</p><p>" + prose + "</p></div></body></html>\r\n";
    case 2:
        return "From: Billing <billing@example.net>\r\nSubject: Invoice " + number + "\r\n" + common
            + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
              "Total =3D EUR 1=2E200,00 for caf=C3=A9 order "
            + number + ", a very long line that is wrapped=\r\n by the encoder.\r\n" + prose;
    case 3:
        return "From: Bob <bob@example.com>\r\nSubject: Lunch " + number + "\r\n" + common
            + "Content-Type: multipart/alternative; boundary=\"alt-" + number + "\"\r\n\r\n--alt-" + number
            + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nShall we have lunch? (" + number + ")\r\n"
            + prose + "--alt-" + number
            + "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Shall we have <b>lunch</b>? (" + number
            + ")</p>\r\n--alt-" + number + "--\r\n";
    case 4:
        return "From: Carol <carol@example.com>\r\nSubject: Re: Report " + number
            + "\r\nIn-Reply-To: <report-" + number + "@example.com>\r\nReferences: <report-" + number
            + "@example.com>\r\n" + common + "Content-Type: multipart/mixed; boundary=\"mix-" + number
            + "\"\r\n\r\n--mix-" + number
            + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nReport attached.\r\n" + prose + "--mix-"
            + number
            + "\r\nContent-Type: application/pdf; name=\"report.pdf\"\r\nContent-Disposition: attachment; "
              "filename=\"report.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
            + QByteArray("%PDF-1.4 report " + number).toBase64() + "\r\n--mix-" + number + "--\r\n";
    default:
        return "From: Shop <shop@example.com>\r\nSubject: Your order " + number + "\r\n" + common
            + "Content-Type: multipart/related; boundary=\"rel-" + number
            + "\"; type=\"text/html\"\r\n\r\n--rel-" + number
            + "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>Order " + number
            + " shipped</p><img src=\"cid:logo-" + number + "\">\r\n--rel-" + number
            + "\r\nContent-Type: image/png\r\nContent-ID: <logo-" + number
            + ">\r\nContent-Transfer-Encoding: "
              "base64\r\n\r\niVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJ\r\n--rel-"
            + number + "--\r\n";
    }
}

}  // namespace kaplo::test
