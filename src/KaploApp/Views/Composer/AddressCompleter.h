#pragma once

#include "Models/MessageModels.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace kaplo {

class MailStore;

// Where one address of a recipient list starts and ends, separators and the white space after
// them left out.
struct AddressSpan {
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const AddressSpan&) const = default;
};

// The address of the comma- or semicolon-separated list that holds position `cursor`; a separator
// inside quotes or angle brackets separates nothing.
[[nodiscard]] AddressSpan addressSpanAt(const QString& text, qsizetype cursor);

// A pasted text's addresses, one a line or several a line, as a list the address fields show.
[[nodiscard]] QString addressListFromPastedText(const QString& text);

// Completes the address under the cursor of a To, Cc or Bcc field with the people the user corresponds
// with: each edit asks the store for offers to the text typed of that address, shown under the field
// with name and address; Enter or Tab takes the first (or the one chosen with the arrows). Text with
// line breaks or tabs, as a list pasted from elsewhere holds, becomes a list of addresses.
class AddressCompleter final : public QObject {
    Q_OBJECT
public:
    AddressCompleter(QLineEdit& field, MailStore& store);

    // The offers shown now (none while the popup is hidden).
    [[nodiscard]] QList<EmailAddress> offers() const;

protected:
    // Tab in the offers takes one, as Return does, and leaves the cursor in the field for the next
    // address; the field would otherwise give the focus away first.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The offers for the latest edit arrived (and show when there are any).
    void offersShown();

private:
    void followEdit(const QString& text);
    void show(const QList<EmailAddress>& offers);
    void take(const QModelIndex& index);
    static QCoro::Task<> ask(
        QPointer<AddressCompleter> self, QPointer<MailStore> store, QString typed, quint64 generation);

    QLineEdit& m_field;
    QPointer<MailStore> m_store;
    QStandardItemModel* m_offers;
    QCompleter* m_completer;
    // Counts the edits, so that offers for a text typed over meanwhile never show.
    quint64 m_generation = 0;
    // While an offer is written in: that edit asks for no offers.
    bool m_taking = false;
};

}  // namespace kaplo
