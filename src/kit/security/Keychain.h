#pragma once

#include "kit/core/Service.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Secret items (device identifier, the signed-in user's password), by service and account.
//
//   kit::Keychain::shared()->write("notes.password", userId, password.toUtf8());
//   std::optional<QByteArray> pw = kit::Keychain::shared()->read("notes.password", userId);
//
// The shared store is the desktop secret service when a session bus offers one, else a file of
// mode 0600 under the library folder, chosen on first use. Tests install an in-memory store
// (tests/support/MemoryKeychain.h) with kit::test::ScopedService. Main thread.
namespace kit {

class Keychain : public Service<Keychain> {
public:
    // What a read found: the item, no item, or no answer from the store (locked, gone, broken).
    enum class ReadStatus { Found, Absent, Failed };
    struct Item {
        ReadStatus status = ReadStatus::Absent;
        QByteArray data; // when Found
    };

    virtual ~Keychain() = default;
    // nullopt when there is no item and when the store could not be read; lookup() tells them
    // apart, which a caller needs before it removes or replaces what may still be stored.
    virtual std::optional<QByteArray> read(const QString &service, const QString &account) = 0;
    // By default read(), which cannot tell a failure from a missing item.
    virtual Item lookup(const QString &service, const QString &account);
    virtual bool write(const QString &service, const QString &account, const QByteArray &data) = 0;
    // True when the item is gone afterwards (also when there was none).
    virtual bool remove(const QString &service, const QString &account) = 0;
};

// Items in one CBOR file, rewritten atomically on every change, mode 0600 in a 0700 folder.
class FileKeychain final : public Keychain {
public:
    explicit FileKeychain(QString path);
    // Where the shared store keeps its file when the data folder is `root` (Paths::root()).
    static QString pathIn(const QString &root);
    std::optional<QByteArray> read(const QString &service, const QString &account) override;
    // Failed while the file exists but cannot be read (kit::UnreadableFiles); write() and
    // remove() then change nothing and answer false.
    Item lookup(const QString &service, const QString &account) override;
    bool write(const QString &service, const QString &account, const QByteArray &data) override;
    bool remove(const QString &service, const QString &account) override;
    const QString &path() const { return path_; }

private:
    QString path_;
};

// The desktop secret service through QtKeychain.
class SecretServiceKeychain final : public Keychain {
public:
    std::optional<QByteArray> read(const QString &service, const QString &account) override;
    Item lookup(const QString &service, const QString &account) override;
    bool write(const QString &service, const QString &account, const QByteArray &data) override;
    bool remove(const QString &service, const QString &account) override;
    // True when a session bus is configured and the service answers a lookup.
    static bool isAvailable();
};

template <>
std::shared_ptr<Keychain> Service<Keychain>::makeDefault();

} // namespace kit
