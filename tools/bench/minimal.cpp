// The yardstick for the game's start: the smallest Qt Widgets program with a window like the
// game's first screen (a title, a label and a button).
#include "widgets/firstframe.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    dusk::endAfterFirstFrameIfAsked();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Character Selection"));
    window.setFixedSize(517, 379);
    QLabel label(QStringLiteral("Duskwander"), &window);
    label.setGeometry(40, 48, 449, 40);
    QPushButton quit(QStringLiteral("&Quit"), &window);
    quit.setGeometry(216, 320, 89, 25);
    QObject::connect(&quit, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
