// keyweave-test-window APPID TITLE: a Qt window whose Wayland app id is
// APPID, for the tests that move the focus between applications on a
// Wayland desktop. Stays until it is killed.

#include <QGuiApplication>
#include <QRasterWindow>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 3) {
        return 2;
    }
    QGuiApplication::setDesktopFileName(args[1]);
    QRasterWindow window;
    window.setTitle(args[2]);
    window.resize(320, 200);
    window.show();
    return application.exec();
}
