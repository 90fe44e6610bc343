// keyweave-screen-grab: what an X server shows, for the tests and the
// screenshots that look at the real programs under Xvfb.
//
//   keyweave-screen-grab [--window ID] [--png FILE] [--mean X,Y,W,H]...
//
// --png writes the window (default: the whole screen) as a PNG; each --mean
// prints the average colour of a rectangle of it as "R G B", one line each.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    WId window = 0;
    QString png;
    QList<QRect> means;
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--window")) {
            window = static_cast<WId>(args[i + 1].toULongLong(nullptr, 0));
        } else if (args[i] == QLatin1String("--png")) {
            png = args[i + 1];
        } else if (args[i] == QLatin1String("--mean")) {
            const QStringList n = args[i + 1].split(QLatin1Char(','));
            if (n.size() != 4) {
                std::fprintf(stderr, "keyweave-screen-grab: --mean X,Y,W,H\n");
                return 2;
            }
            means.append(QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()));
        } else {
            std::fprintf(stderr, "usage: keyweave-screen-grab [--window ID] [--png FILE] "
                                 "[--mean X,Y,W,H]...\n");
            return 2;
        }
    }
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(window).toImage().convertToFormat(
            QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "keyweave-screen-grab: nothing to grab\n");
        return 1;
    }
    if (!png.isEmpty() && !shot.save(png, "PNG")) {
        std::fprintf(stderr, "keyweave-screen-grab: cannot write %s\n", qPrintable(png));
        return 1;
    }
    for (const QRect& rect : means) {
        const QRect area = rect.intersected(shot.rect());
        long long r = 0, g = 0, b = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
            }
        }
        const long long n =
            std::max<long long>(1, static_cast<long long>(area.width()) * area.height());
        std::printf("%lld %lld %lld\n", r / n, g / n, b / n);
    }
    return 0;
}
