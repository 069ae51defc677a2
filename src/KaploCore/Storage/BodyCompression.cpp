#include "Storage/BodyCompression.h"

#include <sqlite3.h>
#include <zstd.h>

#include <memory>

namespace kaplo {

namespace {

// Level 3 compresses mail text at hundreds of MB/s, far above the rate new mail arrives; higher
// levels gain a few percent of the file for several times the time of storing a batch.
constexpr int compressionLevel = 3;

// Below this many bytes a text is stored as it is: compressing it costs a fixed 40,000 or so
// instructions (more than the rest of storing a small message's row) to save a few hundred bytes at
// most; a summary's header fields, a few hundred bytes, barely shrink at all.
constexpr size_t smallestCompressedText = 1024;

// One compression context per connection, reused for every body: making one costs more than
// compressing a 2 KB text. The connection serialises its calls, so the context is never shared.
struct CompressionContext {
    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> compress { ZSTD_createCCtx(), &ZSTD_freeCCtx };
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> decompress { ZSTD_createDCtx(), &ZSTD_freeDCtx };
};

CompressionContext& contextOf(sqlite3_context* call)
{
    return *static_cast<CompressionContext*>(sqlite3_user_data(call));
}

void storedBody(sqlite3_context* call, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(call, value);
        return;
    }
    const void* text = sqlite3_value_text(value);
    const size_t textBytes = static_cast<size_t>(sqlite3_value_bytes(value));
    if (textBytes < smallestCompressedText) {
        sqlite3_result_value(call, value);
        return;
    }
    const size_t bound = ZSTD_compressBound(textBytes);
    std::unique_ptr<char[]> frame(new (std::nothrow) char[bound]);
    if (!frame) {
        sqlite3_result_error_nomem(call);
        return;
    }
    const size_t frameBytes = ZSTD_compressCCtx(
        contextOf(call).compress.get(), frame.get(), bound, text, textBytes, compressionLevel);
    if (ZSTD_isError(frameBytes) || frameBytes >= textBytes) {
        sqlite3_result_value(call, value);
        return;
    }
    sqlite3_result_blob64(
        call, frame.release(), frameBytes, [](void* bytes) { delete[] static_cast<char*>(bytes); });
}

void bodyText(sqlite3_context* call, int, sqlite3_value** arguments)
{
    sqlite3_value* value = arguments[0];
    if (sqlite3_value_type(value) != SQLITE_BLOB) {
        sqlite3_result_value(call, value);
        return;
    }
    const void* frame = sqlite3_value_blob(value);
    const size_t frameBytes = static_cast<size_t>(sqlite3_value_bytes(value));
    const unsigned long long textBytes = ZSTD_getFrameContentSize(frame, frameBytes);
    // A stored frame always records its size; SQLite could not hold a text beyond its length limit.
    const auto lengthLimit = static_cast<unsigned long long>(
        sqlite3_limit(sqlite3_context_db_handle(call), SQLITE_LIMIT_LENGTH, -1));
    if (textBytes == ZSTD_CONTENTSIZE_ERROR || textBytes == ZSTD_CONTENTSIZE_UNKNOWN
        || textBytes > lengthLimit) {
        sqlite3_result_error(call, "a stored body is damaged: it is not a compressed text", -1);
        return;
    }
    std::unique_ptr<char[]> text(new (std::nothrow) char[textBytes]);
    if (!text) {
        sqlite3_result_error_nomem(call);
        return;
    }
    const size_t decompressed
        = ZSTD_decompressDCtx(contextOf(call).decompress.get(), text.get(), textBytes, frame, frameBytes);
    if (ZSTD_isError(decompressed) || decompressed != textBytes) {
        sqlite3_result_error(call, "a stored body is damaged: it is not a compressed text", -1);
        return;
    }
    sqlite3_result_text64(
        call, text.release(), decompressed, [](void* bytes) { delete[] static_cast<char*>(bytes); },
        SQLITE_UTF8);
}

}  // namespace

int registerBodyCompression(sqlite3* handle)
{
    auto* context = new (std::nothrow) CompressionContext;
    if (!context || !context->compress || !context->decompress) {
        delete context;
        return SQLITE_NOMEM;
    }
    // The functions appear in the schema (the full-text index's view of the texts): they are marked
    // harmless so that SQLite runs them there whatever its trust setting.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const int registered = sqlite3_create_function_v2(handle, "stored_body", 1, flags, context, storedBody,
        nullptr, nullptr, [](void* owned) { delete static_cast<CompressionContext*>(owned); });
    if (registered != SQLITE_OK)
        return registered;
    // The second function shares the context, which the first one's registration owns.
    return sqlite3_create_function_v2(
        handle, "body_text", 1, flags, context, bodyText, nullptr, nullptr, nullptr);
}

}  // namespace kaplo
