#include "Views/Composer/SpellChecker.h"

#include "MIME/MIMEEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <hunspell/hunspell.hxx>

#include <algorithm>

#include <iconv.h>

namespace kaplo {

namespace {

bool isUtf8(const QString& encoding)
{
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

// A word in a dictionary's own 8-bit encoding; a character it cannot hold gives no word, which the
// dictionary then does not know.
std::string encodedIn(const QString& encoding, const QString& word)
{
    QByteArray utf8 = word.toUtf8();
    if (isUtf8(encoding))
        return utf8.toStdString();
    const iconv_t handle = iconv_open(encoding.toLatin1().constData(), "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(static_cast<size_t>(utf8.size()) * 4 + 4, '\0');
    char* in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* outPointer = out.data();
    size_t outLeft = out.size();
    const size_t converted = iconv(handle, &in, &inLeft, &outPointer, &outLeft);
    iconv_close(handle);
    if (converted == static_cast<size_t>(-1))
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

// Addresses and web links are not words to check.
QList<WordRange> skippedSpans(const QString& text)
{
    static const QRegularExpression links(QStringLiteral("\\S+@\\S+|\\b(?:https?|ftp)://\\S+|\\bwww\\.\\S+"));
    QList<WordRange> spans;
    for (auto match = links.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        spans.append({ found.capturedStart(), found.capturedLength() });
    }
    return spans;
}

bool isCheckable(QStringView word)
{
    bool hasLetter = false;
    for (const QChar character : word) {
        if (character.isDigit())
            return false;
        hasLetter = hasLetter || character.isLetter();
    }
    return hasLetter;
}

}  // namespace

SpellChecker::SpellChecker(QString dictionaryFolder, QString personalWordsPath)
    : m_folder(std::move(dictionaryFolder))
    , m_personalWordsPath(std::move(personalWordsPath))
    , m_languages(installedLanguages(m_folder))
{
    QFile file(m_personalWordsPath);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            if (!word.isEmpty())
                m_personalWords.append(word);
        }
    }
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::systemDictionaryFolder()
{
    const QString chosen = qEnvironmentVariable("FENNOWICK_DICTIONARY_DIR");
    return chosen.isEmpty() ? QStringLiteral("/usr/share/hunspell") : chosen;
}

QString SpellChecker::defaultPersonalWordsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Fennowick/personal-words.txt");
}

QStringList SpellChecker::installedLanguages(const QString& dictionaryFolder)
{
    const QDir folder(dictionaryFolder);
    QStringList languages;
    for (const QFileInfo& dictionary :
        folder.entryInfoList({ QStringLiteral("*.dic") }, QDir::Files | QDir::Readable)) {
        // Hyphenation and thesaurus files share the folder with dictionaries but have no .aff.
        if (folder.exists(dictionary.completeBaseName() + QStringLiteral(".aff")))
            languages.append(dictionary.completeBaseName());
    }
    languages.sort();
    return languages;
}

QString SpellChecker::languageLabel(const QString& language)
{
    const QLocale locale(language);
    if (locale.language() == QLocale::C)
        return language;
    QString label = QLocale::languageToString(locale.language());
    if (language.contains(QLatin1Char('_')) || language.contains(QLatin1Char('-')))
        label += QStringLiteral(" (") + QLocale::territoryToString(locale.territory()) + QLatin1Char(')');
    return label;
}

void SpellChecker::setLanguage(const QString& language)
{
    if (language == m_language && m_hunspell)
        return;
    m_hunspell.reset();
    m_language.clear();
    m_checked.clear();
    if (!m_languages.contains(language))
        return;
    const QByteArray stem = QFile::encodeName(m_folder + QLatin1Char('/') + language);
    m_hunspell = std::make_unique<Hunspell>((stem + ".aff").constData(), (stem + ".dic").constData());
    m_encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    m_language = language;
    for (const QString& word : std::as_const(m_personalWords))
        m_hunspell->add(encoded(word));
}

std::string SpellChecker::encoded(const QString& word) const
{
    return encodedIn(m_encoding, word);
}

bool SpellChecker::isCorrect(const QString& word)
{
    if (!m_hunspell)
        return true;
    const auto known = m_checked.constFind(word);
    if (known != m_checked.cend())
        return *known;
    const std::string bytes = encoded(word);
    const bool correct = !bytes.empty() && m_hunspell->spell(bytes);
    m_checked.insert(word, correct);
    return correct;
}

QStringList SpellChecker::suggestions(const QString& word)
{
    QStringList suggested;
    if (!m_hunspell)
        return suggested;
    for (const std::string& suggestion : m_hunspell->suggest(encoded(word))) {
        const QByteArray bytes = QByteArray::fromStdString(suggestion);
        suggested.append(
            isUtf8(m_encoding) ? QString::fromUtf8(bytes) : MIMEEngine::decodeBytes(bytes, m_encoding));
    }
    return suggested;
}

void SpellChecker::addToDictionary(const QString& word)
{
    if (word.isEmpty() || m_personalWords.contains(word))
        return;
    m_personalWords.append(word);
    if (m_hunspell)
        m_hunspell->add(encoded(word));
    m_checked.insert(word, true);
    QDir().mkpath(QFileInfo(m_personalWordsPath).absolutePath());
    // Written whole each time, so that a crash midway leaves the old list rather than half a new one.
    QSaveFile file(m_personalWordsPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(m_personalWords.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.commit();
}

QList<WordRange> SpellChecker::misspeltWords(const QString& text)
{
    QList<WordRange> misspelt;
    if (!m_hunspell || text.isEmpty())
        return misspelt;
    const QList<WordRange> skipped = skippedSpans(text);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    while (words.toNextBoundary() != -1) {
        const qsizetype end = words.position();
        const QStringView word = QStringView(text).sliced(start, end - start);
        const bool inSkippedSpan
            = std::any_of(skipped.cbegin(), skipped.cend(), [start](const WordRange& span) {
                  return start >= span.start && start < span.start + span.length;
              });
        if (isCheckable(word) && !inSkippedSpan && !isCorrect(word.toString()))
            misspelt.append({ start, end - start });
        start = end;
    }
    return misspelt;
}

}  // namespace kaplo
