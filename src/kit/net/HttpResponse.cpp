#include "kit/net/HttpResponse.h"

#include "kit/net/NetError.h"

namespace kit {

bool HttpResponse::cancelled() const { return isCancel(error); }

QString HttpResponse::header(const QString &name) const
{
    QString out;
    bool found = false;
    for (const auto &[key, value] : headerList) {
        if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (found) out += QStringLiteral(", ");
        out += value;
        found = true;
    }
    return out;
}

} // namespace kit
