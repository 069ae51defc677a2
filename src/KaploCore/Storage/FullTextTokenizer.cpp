#include "Storage/FullTextTokenizer_p.h"

#include <sqlite3.h>

#include <QList>

#include <new>

namespace kaplo {

namespace {

struct PairsTokenizer {
    fts5_tokenizer inner {};
    Fts5Tokenizer* innerInstance = nullptr;
};

// One character of a word with where it stands in the UTF-8 text.
struct Character {
    char32_t codePoint = 0;
    int start = 0;
    int end = 0;
};

// Decodes well-formed UTF-8, as the tokenizer's words and SQLite's texts are.
QList<Character> decode(const char* text, int start, int end)
{
    QList<Character> characters;
    for (int at = start; at < end;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (int index = 1; index < length && at + index < end; ++index)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + index]) & 0x3F);
        characters.append({ codePoint, at, std::min(at + length, end) });
        at += length;
    }
    return characters;
}

// Hands the words of one unicode61 word on, its runs of paired scripts split into pairs.
struct Splitter {
    void* context;
    int (*forward)(void*, int, const char*, int, int, int);
    const char* text;
    bool indexing;

    int word(int flags, const char* token, int tokenBytes, int start, int end) const
    {
        // Every paired script lies at U+1100 and above, which UTF-8 begins with a byte from 0xE1 on.
        bool mayPair = false;
        for (int index = 0; index < tokenBytes && !mayPair; ++index)
            mayPair = static_cast<unsigned char>(token[index]) >= 0xE1;
        if (!mayPair)
            return forward(context, flags, token, tokenBytes, start, end);

        const QList<Character> folded = decode(token, 0, tokenBytes);
        // The folding changes no paired character, so the n-th one of the word is the n-th one of
        // the text: that gives each piece its place in the text.
        QList<Character> placed;
        for (const Character& character : decode(text, start, end)) {
            if (isPairedScript(character.codePoint))
                placed.append(character);
        }
        qsizetype pairedSeen = 0;
        const auto placeOf = [&](qsizetype paired) -> const Character* {
            return paired >= 0 && paired < placed.size() ? &placed.at(paired) : nullptr;
        };
        for (qsizetype first = 0; first < folded.size();) {
            const bool paired = isPairedScript(folded.at(first).codePoint);
            qsizetype last = first;
            while (last + 1 < folded.size() && isPairedScript(folded.at(last + 1).codePoint) == paired)
                ++last;
            int result = SQLITE_OK;
            if (!paired) {
                const Character* before = placeOf(pairedSeen - 1);
                const Character* after = placeOf(pairedSeen);
                result = forward(context, flags, token + folded.at(first).start,
                    folded.at(last).end - folded.at(first).start, before ? before->end : start,
                    after ? after->start : end);
            } else {
                result = run(flags, token, folded, { first, last, pairedSeen, start, end }, placeOf);
                pairedSeen += last - first + 1;
            }
            if (result != SQLITE_OK)
                return result;
            first = last + 1;
        }
        return SQLITE_OK;
    }

    // A run of paired characters: the word's characters first to last, the first one the paired
    // character number pairedSeen of the word, the word standing from start to end in the text.
    struct Run {
        qsizetype first;
        qsizetype last;
        qsizetype pairedSeen;
        int start;
        int end;
    };

    template <typename PlaceOf>
    int run(int flags, const char* token, const QList<Character>& folded, const Run& span,
        const PlaceOf& placeOf) const
    {
        const auto piece = [&](qsizetype from, qsizetype to) {
            const Character* begin = placeOf(span.pairedSeen + from - span.first);
            const Character* finish = placeOf(span.pairedSeen + to - span.first);
            return forward(context, flags, token + folded.at(from).start,
                folded.at(to).end - folded.at(from).start, begin ? begin->start : span.start,
                finish ? finish->end : span.end);
        };
        const qsizetype first = span.first;
        const qsizetype last = span.last;
        if (first == last)
            return piece(first, last);
        for (qsizetype at = first; at < last; ++at) {
            if (const int result = piece(at, at + 1); result != SQLITE_OK)
                return result;
        }
        return indexing ? piece(last, last) : SQLITE_OK;
    }
};

int createTokenizer(void* apiPointer, const char** arguments, int argumentCount, Fts5Tokenizer** out)
{
    auto* api = static_cast<fts5_api*>(apiPointer);
    void* innerData = nullptr;
    auto* tokenizer = new (std::nothrow) PairsTokenizer;
    if (!tokenizer)
        return SQLITE_NOMEM;
    int result = api->xFindTokenizer(api, "unicode61", &innerData, &tokenizer->inner);
    if (result == SQLITE_OK)
        result = tokenizer->inner.xCreate(innerData, arguments, argumentCount, &tokenizer->innerInstance);
    if (result != SQLITE_OK) {
        delete tokenizer;
        return result;
    }
    *out = reinterpret_cast<Fts5Tokenizer*>(tokenizer);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer* instance)
{
    auto* tokenizer = reinterpret_cast<PairsTokenizer*>(instance);
    tokenizer->inner.xDelete(tokenizer->innerInstance);
    delete tokenizer;
}

int tokenize(Fts5Tokenizer* instance, void* context, int flags, const char* text, int textBytes,
    int (*forward)(void*, int, const char*, int, int, int))
{
    auto* tokenizer = reinterpret_cast<PairsTokenizer*>(instance);
    Splitter splitter { context, forward, text, (flags & FTS5_TOKENIZE_QUERY) == 0 };
    return tokenizer->inner.xTokenize(tokenizer->innerInstance, &splitter, flags, text, textBytes,
        [](void* splitterPointer, int tokenFlags, const char* token, int tokenBytes, int start, int end) {
            return static_cast<Splitter*>(splitterPointer)->word(tokenFlags, token, tokenBytes, start, end);
        });
}

}  // namespace

bool isPairedScript(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF)  // Hangul Jamo
        || (c >= 0x2E80 && c <= 0x2FDF)  // CJK radicals
        || (c >= 0x3005 && c <= 0x3007)  // iteration and closing marks, ideographic zero
        || (c >= 0x3040 && c <= 0x30FF)  // Hiragana, Katakana
        || (c >= 0x3100 && c <= 0x31FF)  // Bopomofo, Hangul compatibility Jamo, Katakana extension
        || (c >= 0x3400 && c <= 0x4DBF)  // CJK extension A
        || (c >= 0x4E00 && c <= 0x9FFF)  // CJK unified ideographs
        || (c >= 0xA960 && c <= 0xA97F)  // Hangul Jamo extension A
        || (c >= 0xAC00 && c <= 0xD7FF)  // Hangul syllables, Jamo extension B
        || (c >= 0xF900 && c <= 0xFAFF)  // CJK compatibility ideographs
        || (c >= 0xFF66 && c <= 0xFF9F)  // half-width Katakana
        || (c >= 0x20000 && c <= 0x3134F);  // CJK extensions B to G
}

int registerPairsTokenizer(sqlite3* handle)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(handle, "SELECT fts5(?1);", -1, &statement, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_OK)
        return result;
    if (!api)
        return SQLITE_ERROR;
    fts5_tokenizer tokenizer { createTokenizer, deleteTokenizer, tokenize };
    return api->xCreateTokenizer(api, pairsTokenizerName, api, &tokenizer, nullptr);
}

}  // namespace kaplo
