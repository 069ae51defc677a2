#include "Views/Composer/AddressCompleter.h"

#include "MIME/MIMEEngine.h"
#include "State/MailStore.h"
#include "Views/Composer/ComposeModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace kaplo {

namespace {

constexpr int addressRole = Qt::UserRole;
constexpr int nameRole = Qt::UserRole + 1;

// A name with a separator or bracket in it is quoted, so that the field's list still reads as the
// one address it is.
EmailAddress quotedWhereNeeded(const EmailAddress& address)
{
    static const QRegularExpression special(QStringLiteral("[,;<>()\":@\\[\\]\\\\]"));
    if (!address.name || !address.name->contains(special))
        return address;
    QString quoted = *address.name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return EmailAddress::make(QString(QLatin1Char('"') + quoted + QLatin1Char('"')), address.address);
}

}  // namespace

AddressSpan addressSpanAt(const QString& text, qsizetype cursor)
{
    qsizetype start = 0;
    bool inQuotes = false;
    bool inAngle = false;
    bool escaped = false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text[index];
        if (escaped) {
            escaped = false;
        } else if (c == u'\\' && inQuotes) {
            escaped = true;
        } else if (c == u'"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == u'<') {
            inAngle = true;
        } else if (!inQuotes && c == u'>') {
            inAngle = false;
        } else if (!inQuotes && !inAngle && (c == u',' || c == u';')) {
            if (index >= cursor)
                return { start, index };
            start = index + 1;
            while (start < text.size() && text[start].isSpace())
                ++start;
            index = start - 1;
        }
    }
    return { start, text.size() };
}

QString addressListFromPastedText(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\t]+"));
    QList<EmailAddress> addresses;
    for (const QString& line : text.split(lineBreaks, Qt::SkipEmptyParts))
        addresses += MIMEEngine::parseAddressList(line);
    QList<EmailAddress> quoted;
    for (const EmailAddress& address : std::as_const(addresses))
        quoted.append(quotedWhereNeeded(address));
    return ComposeModel::recipientText(quoted);
}

AddressCompleter::AddressCompleter(QLineEdit& field, MailStore& store)
    : QObject(&field)
    , m_field(field)
    , m_store(&store)
    , m_offers(new QStandardItemModel(this))
    , m_completer(new QCompleter(m_offers, this))
{
    m_completer->setWidget(&field);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(8);
    m_completer->popup()->setAccessibleName(tr("Address Suggestions"));
    connect(
        m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, &AddressCompleter::take);
    m_completer->popup()->installEventFilter(this);
    connect(&field, &QLineEdit::textEdited, this, &AddressCompleter::followEdit);
}

QList<EmailAddress> AddressCompleter::offers() const
{
    QList<EmailAddress> shown;
    if (!m_completer->popup()->isVisible())
        return shown;
    for (int row = 0; row < m_offers->rowCount(); ++row) {
        const QString name = m_offers->item(row)->data(nameRole).toString();
        shown.append(EmailAddress::make(name.isEmpty() ? std::nullopt : std::optional(name),
            m_offers->item(row)->data(addressRole).toString()));
    }
    return shown;
}

void AddressCompleter::followEdit(const QString& text)
{
    ++m_generation;
    if (m_taking)
        return;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('\t'))) {
        // Rewritten as an edit, so that the composer hears of it as of typing.
        m_field.selectAll();
        m_field.insert(addressListFromPastedText(text));
        return;
    }
    const AddressSpan span = addressSpanAt(text, m_field.cursorPosition());
    const QString typed = m_field.cursorPosition() < span.start
        ? QString()
        : text.sliced(span.start, m_field.cursorPosition() - span.start).trimmed();
    if (typed.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    ask(this, m_store, typed, m_generation);
}

QCoro::Task<> AddressCompleter::ask(
    QPointer<AddressCompleter> self, QPointer<MailStore> store, QString typed, quint64 generation)
{
    if (!store)
        co_return;
    QCoro::Task<QList<EmailAddress>> asking = store->addressOffers(std::move(typed));
    const QList<EmailAddress> offers = co_await asking;
    if (self && self->m_generation == generation)
        self->show(offers);
}

void AddressCompleter::show(const QList<EmailAddress>& offers)
{
    m_offers->clear();
    for (const EmailAddress& offer : offers) {
        auto* item = new QStandardItem(offer.formatted());
        item->setData(offer.address, addressRole);
        item->setData(offer.name.value_or(QString()), nameRole);
        item->setEditable(false);
        m_offers->appendRow(item);
    }
    if (offers.isEmpty() || !m_field.hasFocus()) {
        m_completer->popup()->hide();
    } else {
        m_completer->complete();
        m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    }
    emit offersShown();
}

bool AddressCompleter::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* popup = m_completer->popup();
    if (watched != popup || event->type() != QEvent::KeyPress || !popup->isVisible()
        || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Tab
        || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const QModelIndex current = popup->currentIndex();
    popup->hide();
    take(current.isValid() ? current : m_completer->completionModel()->index(0, 0));
    return true;
}

void AddressCompleter::take(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString name = index.data(nameRole).toString();
    const EmailAddress offer = EmailAddress::make(
        name.isEmpty() ? std::nullopt : std::optional(name), index.data(addressRole).toString());
    const QString text = m_field.text();
    const AddressSpan span = addressSpanAt(text, m_field.cursorPosition());
    const bool last = span.end == text.size();
    ++m_generation;
    m_field.setSelection(static_cast<int>(span.start), static_cast<int>(span.end - span.start));
    // Typed in, as the user would: the composer hears of it and Undo takes it back.
    m_taking = true;
    m_field.insert(ComposeModel::recipientText({ quotedWhereNeeded(offer) })
        + (last ? QStringLiteral(", ") : QString()));
    m_taking = false;
}

}  // namespace kaplo
