#pragma once

#include <QString>

#include <optional>
#include <utility>

// What a read from a ZIP archive gives: the value read, or the message saying why there is none
// (a missing resource, a missing or empty member, a damaged archive, text that cannot be decoded).
template <typename T> class ZipResult
{
public:
    static ZipResult of(T value) { return ZipResult(std::move(value), {}); }
    static ZipResult failed(QString error) { return ZipResult(std::nullopt, std::move(error)); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    // Only when not ok().
    const QString& error() const { return m_error; }

private:
    ZipResult(std::optional<T> value, QString error) : m_value(std::move(value)), m_error(std::move(error)) {}

    std::optional<T> m_value;
    QString m_error;
};
