// The stand-in ERP console. It grows into the real host as the library grows.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quenta 合并报表系统 — console"));
    label.resize(480, 120);
    label.show();
    return app.exec();
}
