/*
 * Turns file problems into one-time notices, each shown as a popup and printed as a stderr line.
 * Unreadable files come from kit::UnreadableFiles, both those already noted at construction and
 * those noted later. Failed saves arrive as three notification-center names, each carrying a
 * kit::Paths::WriteFailure. told_, toldCache_ and toldNotSaved_ keep each path, the cache cause
 * and each distinct save text to one notice per run. The static text builders and launchRefusal()
 * need no instance, so launch can call them before any object exists.
 */
#include "app/DataFileNotices.h"

#include "kit/core/Paths.h"
#include "kit/ui/dialogs/DialogPresenter.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {
const QString kDataNoticeTitle = QStringLiteral("提示");
const QString kDataNoticeButton = QStringLiteral("确定");

// Each stderr line gets the "belvix: " prefix and is flushed at once, so it appears even if the
// run ends right after.
void printDataFileLine(const QString &line)
{
    std::fputs(QStringLiteral("belvix: %1\n").arg(line).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// In the data folder, or a folder on the way to it (which hides all of it).
bool isInDataFolder(const QString &path)
{
    // The root is cleaned, but the path is not. With root /d/b, both /d/b/x and /d (an ancestor)
    // match, while /d/bb does not, because of the added slash.
    const QString root = QDir::cleanPath(kit::Paths::root());
    return path == root || path.startsWith(root + u'/') || root.startsWith(path + u'/');
}

// The folder a cache entry stands for: the entry itself when it is a folder that cannot be
// entered, else the folder holding it.
QString cacheFolder(const kit::UnreadableFiles::Entry &entry)
{
    // For example, a file /c/img/a.png stands for /c/img, while an unenterable folder /c/img
    // stands for itself.
    if (entry.kind == kit::UnreadableFiles::Kind::CannotOpen && QFileInfo(entry.path).isDir()) return entry.path;
    return QFileInfo(entry.path).path();
}
} // namespace

const QString DataFileNotices::kNotSavedText = QStringLiteral("磁盘空间不足，新消息暂时无法保存。请清理磁盘空间，空间恢复后消息会自动保存。");
const QString DataFileNotices::kRemovalNotSavedText = QStringLiteral(
    "磁盘空间不足，消息的删除暂时无法保存。请清理磁盘空间，空间恢复后会自动保存；在此之前退出，删除的消息下次启动时会重新出现。");
const QString DataFileNotices::kAccountNotSavedText =
    QStringLiteral("磁盘空间不足，登录状态暂时无法保存。请清理磁盘空间，空间恢复后会自动保存；在此之前退出，下次启动 Belvix "
                   "时可能需要重新登录。");

QString DataFileNotices::notSavedText(Unsaved what, const kit::Paths::WriteFailure &failure)
{
    // Removal has its own texts. The other two kinds share one shape and differ in wording only.
    const bool messages = what == Unsaved::Messages;
    if (what == Unsaved::Removal) {
        if (!failure.isRefusedByPlace()) return kRemovalNotSavedText;
        return QStringLiteral("无法写入 %1（%2），消息的删除暂时无法保存。请检查它的所有者和权限，改正后会自动保存；在此之前退出，"
                              "删除的消息下次启动时会重新出现。")
            .arg(failure.path, failure.reason);
    }
    // When the failure is not a place refusing writes, the fixed full-disk text is used, without a
    // path.
    if (!failure.isRefusedByPlace()) return messages ? kNotSavedText : kAccountNotSavedText;
    if (messages)
        return QStringLiteral("无法写入 %1（%2），新消息暂时无法保存。请检查它的所有者和权限，改正后消息会自动保存。")
            .arg(failure.path, failure.reason);
    return QStringLiteral("无法写入 %1（%2），登录状态暂时无法保存。请检查它的所有者和权限，改正后会自动保存；在此之前退出，"
                          "下次启动 Belvix 时可能需要重新登录。")
        .arg(failure.path, failure.reason);
}

QString DataFileNotices::notSavedLine(Unsaved what, const kit::Paths::WriteFailure &failure)
{
    const bool messages = what == Unsaved::Messages;
    if (what == Unsaved::Removal) {
        if (!failure.isRefusedByPlace())
            return QStringLiteral("deleted messages cannot be saved as deleted (is the disk full?); that is saved once "
                                  "a write succeeds, and a start before that shows them again");
        return QStringLiteral("cannot write to %1 (%2): deleted messages are saved as deleted once a write succeeds, "
                              "and a start before that shows them again; make it writable to this user")
            .arg(failure.path, failure.reason);
    }
    if (!failure.isRefusedByPlace())
        return messages ? QStringLiteral("new messages cannot be saved (is the disk full?); they are kept and saved "
                                         "once a write succeeds")
                        : QStringLiteral("the sign-in state cannot be saved (is the disk full?); it is saved once a "
                                         "write succeeds, and a start before that may ask to sign in again");
    if (messages)
        return QStringLiteral("cannot write to %1 (%2): new messages are kept and saved once a write succeeds; "
                              "make it writable to this user")
            .arg(failure.path, failure.reason);
    return QStringLiteral("cannot write to %1 (%2): the sign-in state is saved once a write succeeds, and a start "
                          "before that may ask to sign in again; make it writable to this user")
        .arg(failure.path, failure.reason);
}

DataFileNotices::DataFileNotices()
{
    auto unreadable = kit::UnreadableFiles::shared();
    // The connection is made before the existing entries are walked, so no entry noted in between
    // is missed; told_ absorbs any that arrive twice.
    connect(unreadable.get(), &kit::UnreadableFiles::noted, this, &DataFileNotices::tell);
    for (const auto &entry : unreadable->entries()) tell(entry.path);
    auto &center = kit::NotificationCenter::defaultCenter();
    notSaved_ = center.observe(QStringLiteral("messageHistoryNotSaved"),
                               [this](const kit::Notification &n) { tellNotSaved(Unsaved::Messages, n); });
    accountNotSaved_ = center.observe(QStringLiteral("userHistoryNotSaved"),
                                      [this](const kit::Notification &n) { tellNotSaved(Unsaved::Account, n); });
    removalNotSaved_ = center.observe(QStringLiteral("messageRemovalNotSaved"),
                                      [this](const kit::Notification &n) { tellNotSaved(Unsaved::Removal, n); });
}

void DataFileNotices::tellNotSaved(Unsaved what, const kit::Notification &notification)
{
    // The notification's object is a std::any. Without a WriteFailure in it, a default-constructed
    // one is used.
    const auto *carried = std::any_cast<kit::Paths::WriteFailure>(&notification.object);
    const kit::Paths::WriteFailure failure = carried ? *carried : kit::Paths::WriteFailure();
    // A file that cannot be read is told as such, once.
    if (kit::UnreadableFiles::shared()->contains(failure.path)) return;
    const QString text = notSavedText(what, failure);
    // Deduplication goes by the final text, so the same kind, path and reason shows only once,
    // while a different path or reason shows again.
    if (toldNotSaved_.contains(text)) return;
    toldNotSaved_.insert(text);
    printDataFileLine(notSavedLine(what, failure));
    kit::DialogPresenter::shared()->showPopup(kDataNoticeTitle, text, {kDataNoticeButton}, 0, {});
}

QString DataFileNotices::line(const kit::UnreadableFiles::Entry &entry)
{
    using Kind = kit::UnreadableFiles::Kind;
    using Use = kit::UnreadableFiles::Use;
    // Use is checked before kind, so cache and log entries never get the folder-or-file texts.
    if (entry.use == Use::Cache)
        return QStringLiteral(
                   "cannot read cached files in %1 (%2); they are skipped and left as they are, and nothing is lost")
            .arg(cacheFolder(entry), entry.reason);
    if (entry.use == Use::Log)
        return QStringLiteral(
                   "cannot read the usage log %1 (%2); it is left as it is and this run's usage is not recorded: "
                   "make it readable to this user, then start again")
            .arg(entry.path, entry.reason);
    // CannotOpen leaves the switch, as does any kind not listed, and falls through to the generic
    // unreadable text.
    switch (entry.kind) {
    case Kind::FolderInPlace:
        return QStringLiteral("a folder stands where the file %1 belongs; move it away, then start again").arg(entry.path);
    case Kind::FileInPlaceOfFolder:
        return QStringLiteral("a file stands where the folder %1 belongs; move it away, then start again").arg(entry.path);
    case Kind::CannotOpen: break;
    }
    // This is the same case order and wording as windowText(), but in English for the terminal.
    return QStringLiteral("cannot read %1 (%2); it is left as it is: make it readable to this user "
                          "(its owner or permissions, e.g. after a start with sudo), then start again")
        .arg(entry.path, entry.reason);
}

QString DataFileNotices::windowText(const kit::UnreadableFiles::Entry &entry)
{
    using Kind = kit::UnreadableFiles::Kind;
    using Use = kit::UnreadableFiles::Use;
    if (entry.use == Use::Cache)
        return QStringLiteral("无法读取缓存文件夹 %1 中的文件（%2）。Belvix 会跳过它们，不会改写，数据不会丢失。")
            .arg(cacheFolder(entry), entry.reason);
    if (entry.use == Use::Log)
        return QStringLiteral(
                   "无法读取使用记录 %1（%2）。Belvix 不会改写它，本次运行的使用情况不会记录。请检查它的所有者和权限，"
                   "改正后重新启动 Belvix。")
            .arg(entry.path, entry.reason);
    switch (entry.kind) {
    case Kind::FolderInPlace:
        return QStringLiteral("%1 处是一个文件夹，Belvix 要在这里保存文件。请把这个文件夹移走，然后重新启动 Belvix。").arg(entry.path);
    case Kind::FileInPlaceOfFolder:
        return QStringLiteral("%1 处是一个文件，Belvix 要在这里建文件夹。请把这个文件移走，然后重新启动 Belvix。").arg(entry.path);
    case Kind::CannotOpen: break;
    }
    return QStringLiteral("无法读取 %1（%2）。为免丢失其中的数据，Belvix 不会改写它。请检查它的所有者和权限"
                          "（例如曾用 sudo 启动过 Belvix），改正后重新启动 Belvix。")
        .arg(entry.path, entry.reason);
}

QString DataFileNotices::launchRefusal()
{
    // Only Use::Data entries inside the data folder, or on the path to it, count. Data entries
    // elsewhere do not stop a launch.
    QList<kit::UnreadableFiles::Entry> ours;
    for (const auto &entry : kit::UnreadableFiles::shared()->entries())
        if (entry.use == kit::UnreadableFiles::Use::Data && isInDataFolder(entry.path)) ours.append(entry);
    if (ours.isEmpty()) return QString();
    QString refusal = line(ours.first());
    // With three such entries, the result is the first one's line followed by " (and 2 more such
    // path(s) in the data folder)".
    if (ours.size() > 1) refusal += QStringLiteral(" (and %1 more such path(s) in the data folder)").arg(ours.size() - 1);
    return refusal;
}

void DataFileNotices::tell(const QString &path)
{
    // A path not yet among the entries is not recorded, so a later call for it can still tell it.
    if (told_.contains(path)) return;
    for (const auto &entry : kit::UnreadableFiles::shared()->entries()) {
        if (entry.path != path) continue;
        told_.insert(path);
        // Caches are one cause, however many of their files come up: told once a run.
        if (entry.use == kit::UnreadableFiles::Use::Cache && std::exchange(toldCache_, true)) return;
        printDataFileLine(line(entry));
        kit::DialogPresenter::shared()->showPopup(kDataNoticeTitle, windowText(entry), {kDataNoticeButton}, 0, {});
        return;
    }
}
