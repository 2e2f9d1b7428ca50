#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// Ends the process at once, as libFuzzer does: the targets keep their app (a QApplication, the
// network threads of its calls) for the whole process and never tear it down.
[[noreturn]] void endReplay(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

// Replays fuzz inputs without libFuzzer: every argument is an input file or a folder of them
// (read in name order). A fault aborts, as under the fuzzer; a missing or empty corpus fails,
// so a corpus that went astray is not a silent pass.
int main(int argc, char **argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            const QDir dir(path);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) files << dir.filePath(name);
        } else {
            files << path;
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        endReplay(1);
    }
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(path));
            endReplay(1);
        }
        const QByteArray data = file.readAll();
        std::fprintf(stderr, "replay: %s\n", qPrintable(QFileInfo(path).fileName()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    }
    std::fprintf(stderr, "replay: %lld inputs\n", static_cast<long long>(files.size()));
    endReplay(0);
}
