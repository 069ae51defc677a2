#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <optional>
#include <type_traits>

namespace kaplo {

// Every enumeration of the mail records hashes by its case, so they can key a QHash or fill a QSet.
template <typename E>
requires std::is_enum_v<E>
constexpr size_t qHash(E value, size_t seed) noexcept
{
    return ::qHash(static_cast<std::underlying_type_t<E>>(value), seed);
}

namespace hashing {

template <typename T> size_t hashValue(const T& value, size_t seed);

template <typename T> size_t hashValue(const std::optional<T>& value, size_t seed)
{
    // An absent value hashes as a marker that no present value shares.
    return value ? hashValue(*value, ::qHash(1, seed)) : ::qHash(0, seed);
}

template <typename T> size_t hashValue(const QList<T>& values, size_t seed)
{
    seed = ::qHash(values.size(), seed);
    for (const T& value : values)
        seed = hashValue(value, seed);
    return seed;
}

template <typename T> size_t hashValue(const T& value, size_t seed)
{
    using ::qHash;
    using kaplo::qHash;
    return qHash(value, seed);
}

// Folds every field, in declaration order, into one hash.
template <typename... Fields> size_t hashFields(size_t seed, const Fields&... fields)
{
    ((seed = hashValue(fields, seed)), ...);
    return seed;
}

}  // namespace hashing
}  // namespace kaplo
