#pragma once

#include "kit/security/Keychain.h"

#include <QHash>

namespace kit::test {

// Keychain items in memory; install for a scope with
//   kit::test::ScopedService<kit::Keychain> scoped(std::make_shared<kit::test::MemoryKeychain>());
// `unavailable` makes every read fail and every write and removal refused (a locked store);
// the items stay as they are.
class MemoryKeychain final : public Keychain {
public:
    std::optional<QByteArray> read(const QString &service, const QString &account) override
    {
        const Item item = lookup(service, account);
        if (item.status != ReadStatus::Found) return std::nullopt;
        return item.data;
    }
    Item lookup(const QString &service, const QString &account) override
    {
        if (unavailable) return {ReadStatus::Failed, {}};
        auto it = items.constFind(key(service, account));
        if (it == items.constEnd()) return {ReadStatus::Absent, {}};
        return {ReadStatus::Found, *it};
    }
    bool write(const QString &service, const QString &account, const QByteArray &data) override
    {
        if (unavailable) return false;
        items.insert(key(service, account), data);
        return true;
    }
    bool remove(const QString &service, const QString &account) override
    {
        if (unavailable) return false;
        items.remove(key(service, account));
        return true;
    }
    // The item's bytes, or null when there is none (whatever `unavailable` says).
    QByteArray item(const QString &service, const QString &account) const { return items.value(key(service, account)); }

    QHash<QString, QByteArray> items;
    bool unavailable = false;

private:
    static QString key(const QString &s, const QString &a) { return s + u'/' + a; }
};

} // namespace kit::test
