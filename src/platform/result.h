// Errors as values. File and network operations never throw: they return a cError (or a
// cResult<T>) that carries the Windows-compatible error code of the failure, the path it
// concerns and, where useful, a detail text.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <variant>

namespace pelmar {

struct cError {
  // A failure; it may have no code when the detail says what failed.
  bool failure = false;
  std::uint32_t code = 0;  // Windows system error number or one of our own codes; 0 = success
  QString path;            // the file or directory concerned, empty when none
  QString detail;          // extra text for the log (not a translation of `code`)

  bool ok() const { return code == 0 && !failure; }
  explicit operator bool() const { return !ok(); }  // true when there is an error

  static cError none() { return {}; }
  static cError failed(std::uint32_t code, QString path = {}, QString detail = {}) {
    return {true, code, std::move(path), std::move(detail)};
  }
};

// A value or an error, shaped like std::expected (which GCC 12 lacks in C++20 mode).
template <typename T>
class cResult {
 public:
  cResult(T value) : m_data(std::move(value)) {}
  cResult(cError error) : m_data(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(m_data); }
  explicit operator bool() const { return ok(); }
  const T &value() const & { return std::get<T>(m_data); }
  T &value() & { return std::get<T>(m_data); }
  T &&value() && { return std::get<T>(std::move(m_data)); }
  const T &operator*() const & { return value(); }
  T &operator*() & { return value(); }
  const T *operator->() const { return &value(); }
  T *operator->() { return &value(); }
  const cError &error() const { return std::get<cError>(m_data); }
  T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, cError> m_data;
};

}  // namespace pelmar
