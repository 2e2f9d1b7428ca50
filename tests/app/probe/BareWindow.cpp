// A bare Qt window program: one phone-sized window and the event loop. The start-up benchmark
// starts it the way it starts belvix, as the floor to compare belvix's first frame against.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("bare"));
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(375, 667);
    window.show();
    return QApplication::exec();
}
