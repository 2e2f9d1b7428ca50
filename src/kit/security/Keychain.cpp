/*
 * Provides two secret stores behind Keychain. FileKeychain keeps every item in one archive map: it
 * loads the whole file on each call and writes it back after a change. SecretServiceKeychain runs
 * one QtKeychain job per call and blocks on a local event loop until the job finishes. The default
 * store is chosen by probing the secret service when the shared keychain is first made.
 */
#include "kit/security/Keychain.h"

#include "kit/core/Archive.h"
#include "kit/core/Integration.h"
#include "kit/core/Paths.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace kit {

namespace {
// Joins service and account with the 0x1F unit separator, so one flat map holds every pair.
QString itemKey(const QString &service, const QString &account) { return service + u'\x1f' + account; }

// Runs a QtKeychain job to its end; the job reports on the event loop, so wait on a local one.
void runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // ExcludeUserInputEvents holds back input during the wait, but timers and other events still
    // run, so other main-thread code may run before this returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

template <>
std::shared_ptr<Keychain> Service<Keychain>::makeDefault()
{
    // The probe runs a blocking job, so the first use can wait on the session bus.
    if (SecretServiceKeychain::isAvailable()) return std::make_shared<SecretServiceKeychain>();
    return std::make_shared<FileKeychain>(FileKeychain::pathIn(Paths::root()));
}

// A read() result of nullopt becomes the default Item, which is Absent, so a store without its own
// lookup() never reports Failed.
Keychain::Item Keychain::lookup(const QString &service, const QString &account)
{
    const auto data = read(service, account);
    if (!data) return {};
    return {ReadStatus::Found, *data};
}

FileKeychain::FileKeychain(QString path) : path_(std::move(path)) {}

QString FileKeychain::pathIn(const QString &root) { return root + QStringLiteral("/Library/Keychain/items.keychain"); }

std::optional<QByteArray> FileKeychain::read(const QString &service, const QString &account)
{
    // Uses this class's own lookup(), not the base one, so it does not recurse through
    // Keychain::lookup().
    const Item item = lookup(service, account);
    if (item.status != ReadStatus::Found) return std::nullopt;
    return item.data;
}

Keychain::Item FileKeychain::lookup(const QString &service, const QString &account)
{
    const Archive::Loaded items = Archive::load(path_);
    // Only Unreadable counts as Failed. With any other status the loaded values are searched, so a
    // missing key, or a value stored as anything but bytes, is Absent.
    if (items.status == Archive::Status::Unreadable) return {ReadStatus::Failed, {}};
    const QVariant v = items.values.value(itemKey(service, account));
    if (v.typeId() != QMetaType::QByteArray) return {};
    return {ReadStatus::Found, v.toByteArray()};
}

bool FileKeychain::write(const QString &service, const QString &account, const QByteArray &data)
{
    Archive::Loaded items = Archive::load(path_);
    // The other items of a file that cannot be read would go with a write.
    if (items.status == Archive::Status::Unreadable) return false;
    // insert() replaces any item with the same key.
    items.values.insert(itemKey(service, account), data);
    return Archive::write(path_, items.values);
}

bool FileKeychain::remove(const QString &service, const QString &account)
{
    Archive::Loaded items = Archive::load(path_);
    if (items.status == Archive::Status::Unreadable) return false;
    // An item already gone counts as success, and the file is not rewritten.
    if (!items.values.remove(itemKey(service, account))) return true;
    return Archive::write(path_, items.values);
}

std::optional<QByteArray> SecretServiceKeychain::read(const QString &service, const QString &account)
{
    const Item item = lookup(service, account);
    if (item.status != ReadStatus::Found) return std::nullopt;
    return item.data;
}

Keychain::Item SecretServiceKeychain::lookup(const QString &service, const QString &account)
{
    QKeychain::ReadPasswordJob job(service);
    // The job lives on the stack, and auto-deletion after finished would delete an object this
    // function still owns.
    job.setAutoDelete(false);
    job.setKey(account);
    runJob(job);
    if (job.error() == QKeychain::NoError) return {ReadStatus::Found, job.binaryData()};
    if (job.error() == QKeychain::EntryNotFound) return {ReadStatus::Absent, {}};
    // Any other job error is Failed, which callers can tell apart from Absent only through
    // lookup().
    return {ReadStatus::Failed, {}};
}

bool SecretServiceKeychain::write(const QString &service, const QString &account, const QByteArray &data)
{
    QKeychain::WritePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(account);
    job.setBinaryData(data);
    runJob(job);
    return job.error() == QKeychain::NoError;
}

bool SecretServiceKeychain::remove(const QString &service, const QString &account)
{
    QKeychain::DeletePasswordJob job(service);
    job.setAutoDelete(false);
    job.setKey(account);
    runJob(job);
    // EntryNotFound still leaves the item gone, as remove() promises.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

bool SecretServiceKeychain::isAvailable()
{
    // Without a session bus the secret service cannot answer; don't wait for a bus time-out.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
    QKeychain::ReadPasswordJob probe(Integration::shared()->dataFolderName() + QStringLiteral(".probe"));
    probe.setAutoDelete(false);
    probe.setKey(QStringLiteral("probe"));
    runJob(probe);
    // EntryNotFound counts as available: the service answered and simply has no probe item.
    return probe.error() == QKeychain::NoError || probe.error() == QKeychain::EntryNotFound;
}

} // namespace kit
