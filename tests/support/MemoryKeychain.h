#pragma once

#include "kit/security/Keychain.h"

#include <QHash>

namespace kit::test {

// Keychain items in memory; install for a scope with
//   kit::test::ScopedService<kit::Keychain> scoped(std::make_shared<kit::test::MemoryKeychain>());
class MemoryKeychain final : public Keychain {
public:
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        auto it = items.constFind(key(service, account));
        if (it == items.constEnd()) return std::nullopt;
        return *it;
    }
    bool write(const QString &service, const QString &account, const QByteArray &data) override
    {
        items.insert(key(service, account), data);
        return true;
    }
    bool remove(const QString &service, const QString &account) override
    {
        items.remove(key(service, account));
        return true;
    }

    QHash<QString, QByteArray> items;

private:
    static QString key(const QString &s, const QString &a) { return s + u'/' + a; }
};

} // namespace kit::test
