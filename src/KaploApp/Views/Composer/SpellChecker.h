#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace kaplo {

// One word of a text: where it starts and how long it is.
struct WordRange {
    qsizetype start = 0;
    qsizetype length = 0;

    bool operator==(const WordRange&) const = default;
};

// Spelling by Hunspell, in one language at a time of the dictionaries installed in a folder, with the
// user's own words beside them. Without a dictionary every word counts as spelt right, so that a
// system without dictionaries shows no underlines and no error. Used on the main thread.
class SpellChecker {
public:
    // The folder `dictionaryFolder` names and a personal word list at `personalWordsPath`, read now.
    SpellChecker(QString dictionaryFolder, QString personalWordsPath);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The system's dictionaries ("/usr/share/hunspell"), or those of the folder that
    // FENNOWICK_DICTIONARY_DIR names, which the tests set.
    [[nodiscard]] static QString systemDictionaryFolder();
    // "Fennowick/personal-words.txt" in the user's data folder: one word a line.
    [[nodiscard]] static QString defaultPersonalWordsPath();
    // The languages of the folder's dictionaries (an .aff and a .dic of one name, such as "en_US"),
    // sorted.
    [[nodiscard]] static QStringList installedLanguages(const QString& dictionaryFolder);
    // A language's name as the picker shows it: "English (United States)" for "en_US".
    [[nodiscard]] static QString languageLabel(const QString& language);

    [[nodiscard]] const QStringList& languages() const { return m_languages; }
    // The language checked now; empty while none is.
    [[nodiscard]] const QString& language() const { return m_language; }
    // Loads the dictionary of an installed language; one that is not installed or does not load
    // leaves no language checked.
    void setLanguage(const QString& language);

    // A word of the dictionary or of the personal list, remembered for the next ask.
    [[nodiscard]] bool isCorrect(const QString& word);
    [[nodiscard]] QStringList suggestions(const QString& word);
    // The word joins the personal list, in its file and for every language from now on.
    void addToDictionary(const QString& word);

    // The words of the text that are not spelt right. Words with digits, addresses and web links are
    // left alone.
    [[nodiscard]] QList<WordRange> misspeltWords(const QString& text);

private:
    [[nodiscard]] std::string encoded(const QString& word) const;

    QString m_folder;
    QString m_personalWordsPath;
    QStringList m_languages;
    QString m_language;
    QStringList m_personalWords;
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_encoding;
    QHash<QString, bool> m_checked;
};

}  // namespace kaplo
