#pragma once

#include "Views/Composer/SpellChecker.h"

#include <QObject>
#include <QSyntaxHighlighter>

#include <functional>

class QComboBox;
class QLineEdit;
class QMenu;
class QTextEdit;

namespace kaplo {

// Underlines the misspelt words of a document, block by block: typing checks only the block that
// changed, and each word's verdict is remembered by the checker.
class SpellingHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    SpellingHighlighter(SpellChecker& checker, QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellChecker& m_checker;
};

// The spelling of a composer's subject and body: misspelt words underlined with a red wave, their
// suggestions and "Add to Dictionary" at the top of their context menu, and a language picker of the
// installed dictionaries, hidden when there is none. The language starts as the one last picked in any
// composer (else the desktop's, else the first installed) and each pick is remembered.
class ComposerSpelling final : public QObject {
    Q_OBJECT
public:
    ComposerSpelling(QLineEdit& subject, QTextEdit& body, QWidget* parent);

    [[nodiscard]] SpellChecker& checker() { return m_checker; }
    [[nodiscard]] QComboBox& languagePicker() const { return *m_picker; }
    // The subject's misspelt words as underlined now.
    [[nodiscard]] const QList<WordRange>& subjectUnderlines() const { return m_subjectUnderlines; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickLanguage(const QString& language);
    void underlineSubject();
    void recheck();
    // Puts the word's suggestions and "Add to Dictionary" above the menu's own actions; `replace`
    // writes a suggestion in place of the word.
    void offerCorrections(
        QMenu& menu, const QString& word, const std::function<void(const QString&)>& replace);
    bool showBodyMenu(const QPoint& position, const QPoint& globalPosition);
    bool showSubjectMenu(const QPoint& position, const QPoint& globalPosition);

    QLineEdit& m_subject;
    QTextEdit& m_body;
    SpellChecker m_checker;
    SpellingHighlighter* m_highlighter;
    QComboBox* m_picker;
    QList<WordRange> m_subjectUnderlines;
};

}  // namespace kaplo
