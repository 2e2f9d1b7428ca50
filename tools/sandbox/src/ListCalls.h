#pragma once

#include "BusinessApi.h"

#include <QDateTime>
#include <QJsonArray>

#include <optional>

namespace sandbox {

// What the two lists in two modes (system notices, consumption records) share: pages of 10
// with "other"."pageCount", and the incremental form's "timestamp" (the app's date text
// "yyyy-MM-dd HH:mm:ss +0000", UTC).
namespace listcalls {

inline constexpr int kPageSize = 10;

// Page `pageNum` (from 1) of `rows`, with the page count; a page past the end is empty.
ApiAnswer page(const QJsonArray &rows, const QString &pageNum);
// The time of a "timestamp" value; nullopt when it is not one.
std::optional<QDateTime> timestamp(const QString &value);

} // namespace listcalls
} // namespace sandbox
