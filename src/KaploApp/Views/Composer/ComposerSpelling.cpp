#include "Views/Composer/ComposerSpelling.h"

#include "State/Preferences.h"
#include "Views/Look/Accessibility.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSettings>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace kaplo {

namespace {

QTextCharFormat misspeltFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

// The menu's suggestions stop here: the best come first, and a long list hides the usual actions.
constexpr int maxSuggestions = 6;

}  // namespace

SpellingHighlighter::SpellingHighlighter(SpellChecker& checker, QTextDocument* document)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    const QTextCharFormat format = misspeltFormat();
    for (const WordRange& word : m_checker.misspeltWords(text))
        setFormat(static_cast<int>(word.start), static_cast<int>(word.length), format);
}

ComposerSpelling::ComposerSpelling(QLineEdit& subject, QTextEdit& body, QWidget* parent)
    : QObject(parent)
    , m_subject(subject)
    , m_body(body)
    , m_checker(SpellChecker::systemDictionaryFolder(), SpellChecker::defaultPersonalWordsPath())
    , m_highlighter(nullptr)
    , m_picker(new QComboBox(parent))
{
    nameWithoutVisibleLabel(*m_picker, tr("Spelling Language"));
    m_picker->setToolTip(tr("Spelling Language"));
    for (const QString& language : m_checker.languages())
        m_picker->addItem(SpellChecker::languageLabel(language), language);
    m_picker->setVisible(!m_checker.languages().isEmpty());

    const QString remembered = userSettings()->value(QString(preferenceKeys::spellingLanguage)).toString();
    QString language = m_checker.languages().value(0);
    for (const QString& candidate : { QLocale::system().name(), remembered }) {
        if (m_checker.languages().contains(candidate))
            language = candidate;
    }
    m_checker.setLanguage(language);
    m_picker->setCurrentIndex(m_picker->findData(language));
    connect(m_picker, &QComboBox::activated, this,
        [this](int index) { pickLanguage(m_picker->itemData(index).toString()); });

    m_highlighter = new SpellingHighlighter(m_checker, m_body.document());
    connect(&m_subject, &QLineEdit::textChanged, this, &ComposerSpelling::underlineSubject);
    underlineSubject();
    m_subject.installEventFilter(this);
    m_body.viewport()->installEventFilter(this);
}

void ComposerSpelling::pickLanguage(const QString& language)
{
    if (language == m_checker.language())
        return;
    userSettings()->setValue(QString(preferenceKeys::spellingLanguage), language);
    m_checker.setLanguage(language);
    recheck();
}

void ComposerSpelling::recheck()
{
    m_highlighter->rehighlight();
    underlineSubject();
}

// A line field draws no character formats of its own; it draws those of text being composed with an
// input method, which an input method event without text sets for the whole line.
void ComposerSpelling::underlineSubject()
{
    m_subjectUnderlines = m_checker.misspeltWords(m_subject.text());
    const QTextCharFormat format = misspeltFormat();
    QList<QInputMethodEvent::Attribute> attributes;
    for (const WordRange& word : std::as_const(m_subjectUnderlines)) {
        attributes.append(
            { QInputMethodEvent::TextFormat, static_cast<int>(word.start) - m_subject.cursorPosition(),
                static_cast<int>(word.length), format });
    }
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(&m_subject, &event);
}

void ComposerSpelling::offerCorrections(
    QMenu& menu, const QString& word, const std::function<void(const QString&)>& replace)
{
    QAction* first = menu.actions().value(0);
    const QStringList suggestions = m_checker.suggestions(word).mid(0, maxSuggestions);
    for (const QString& suggestion : suggestions) {
        QAction* action = new QAction(suggestion, &menu);
        connect(action, &QAction::triggered, this, [replace, suggestion] { replace(suggestion); });
        menu.insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        QAction* none = new QAction(tr("No Guesses Found"), &menu);
        none->setEnabled(false);
        menu.insertAction(first, none);
    }
    QAction* add = new QAction(tr("Add to Dictionary"), &menu);
    connect(add, &QAction::triggered, this, [this, word] {
        m_checker.addToDictionary(word);
        recheck();
    });
    menu.insertAction(first, add);
    menu.insertSeparator(first);
}

bool ComposerSpelling::showBodyMenu(const QPoint& position, const QPoint& globalPosition)
{
    QTextCursor cursor = m_body.cursorForPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    if (word.isEmpty() || m_checker.isCorrect(word) || m_checker.misspeltWords(word).isEmpty())
        return false;
    std::unique_ptr<QMenu> menu(m_body.createStandardContextMenu(position));
    offerCorrections(
        *menu, word, [cursor](const QString& suggestion) mutable { cursor.insertText(suggestion); });
    menu->exec(globalPosition);
    return true;
}

bool ComposerSpelling::showSubjectMenu(const QPoint& position, const QPoint& globalPosition)
{
    const int at = m_subject.cursorPositionAt(position);
    const auto under = std::find_if(m_subjectUnderlines.cbegin(), m_subjectUnderlines.cend(),
        [at](const WordRange& word) { return at >= word.start && at <= word.start + word.length; });
    if (under == m_subjectUnderlines.cend())
        return false;
    const WordRange word = *under;
    std::unique_ptr<QMenu> menu(m_subject.createStandardContextMenu());
    offerCorrections(
        *menu, m_subject.text().sliced(word.start, word.length), [this, word](const QString& suggestion) {
            if (m_subject.text().size() < word.start + word.length)
                return;
            m_subject.setSelection(static_cast<int>(word.start), static_cast<int>(word.length));
            // Typed in, so that the composer hears of it.
            m_subject.insert(suggestion);
        });
    menu->exec(globalPosition);
    return true;
}

bool ComposerSpelling::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    if (watched == &m_subject)
        return showSubjectMenu(menuEvent->pos(), menuEvent->globalPos());
    if (watched == m_body.viewport())
        return showBodyMenu(menuEvent->pos(), menuEvent->globalPos());
    return QObject::eventFilter(watched, event);
}

}  // namespace kaplo
