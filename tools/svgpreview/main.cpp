// svgpreview: draws SVG files with Qt's own SVG renderer (the one the game uses), so artwork can be
// checked exactly as the game will show it.
//
//   svgpreview IN.svg OUT.png [W H]        one picture, at W x H (default: its own size)
//   svgpreview --sheet OUT.png IN.svg...   a contact sheet: each picture at its own size, named
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

static QImage drawOne(const QString& path, QSize size)
{
    QSvgRenderer svg(path);
    if (!svg.isValid()) {
        std::fprintf(stderr, "svgpreview: cannot read %s\n", qPrintable(path));
        return {};
    }
    if (size.isEmpty()) size = svg.defaultSize();
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p);
    return img;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == "--sheet") {
        const QString out = args[1];
        QList<QImage> imgs;
        QStringList names;
        for (const QString& f : args.mid(2)) {
            QImage i = drawOne(f, {});
            if (i.isNull()) return 1;
            imgs << i;
            names << QFileInfo(f).completeBaseName();
        }
        const int cols = 6, cell = 330, label = 18;
        const int rows = (int(imgs.size()) + cols - 1) / cols;
        QImage sheet(cols * cell, qMax(1, rows) * (cell + label), QImage::Format_RGB32);
        sheet.fill(QColor(40, 40, 40));
        QPainter p(&sheet);
        p.setPen(Qt::white);
        for (int k = 0; k < imgs.size(); ++k) {
            const QRect box((k % cols) * cell + 5, (k / cols) * (cell + label) + 5, cell - 10, cell - 10);
            QSize s = imgs[k].size().scaled(box.size(), Qt::KeepAspectRatio);
            if (imgs[k].width() <= box.width() && imgs[k].height() <= box.height()) s = imgs[k].size();
            p.drawImage(QRect(box.topLeft(), s), imgs[k]);
            p.drawText(box.left(), box.bottom() + label, QString("%1 (%2x%3)").arg(names[k]).arg(imgs[k].width()).arg(imgs[k].height()));
        }
        p.end();
        return sheet.save(out) ? 0 : 1;
    }
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "usage: svgpreview IN.svg OUT.png [W H] | svgpreview --sheet OUT.png IN.svg...\n");
        return 2;
    }
    const QSize size = args.size() == 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize();
    const QImage img = drawOne(args[0], size);
    return !img.isNull() && img.save(args[1]) ? 0 : 1;
}
