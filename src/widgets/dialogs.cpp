#include "dialogs.h"
#include "screen.h"
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace dusk {

QString gameTitle() { return QStringLiteral("Duskwander"); }

static QString titleOr(const QString& title) { return title.isEmpty() ? gameTitle() : title; }

namespace {

// A dialog fits on the display, as the screens do however large they are drawn: Qt's own dialogs
// open at their natural size, which at a large scale can be larger than the display (the Load
// Character dialog's buttons lay off a 1600 by 1200 display at --scale 4). One larger than the
// display's free room is made as small as it fits (not smaller than its controls need), and placed
// with its frame on the display where there is room.
void fitOnDisplay(QDialog& dialog)
{
    QScreen* display = dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!display) return;
    dialog.ensurePolished();
    const QRect free = display->availableGeometry();
    const QSize room = (free.size() - kWindowFrame).expandedTo(QSize(1, 1));
    const QSize natural = dialog.sizeHint().expandedTo(dialog.minimumSizeHint());
    if (natural.width() <= room.width() && natural.height() <= room.height()) return;
    dialog.resize(natural.boundedTo(room).expandedTo(dialog.minimumSizeHint()));
    const QPoint last = free.bottomRight() + QPoint(1, 1) - QPoint(dialog.width(), dialog.height()) -
                        QPoint(kWindowFrame.width(), kWindowFrame.height());
    const QPoint centred = free.center() - dialog.rect().center();
    dialog.move(std::max(free.left(), std::min(centred.x(), last.x())), std::max(free.top(), std::min(centred.y(), last.y())));
}

} // namespace

// Runs a dialog made on the heap, reads its answer and deletes it. A dialog that went with its
// parent while it ran answers like a cancelled one (a default answer).
template <typename D, typename Read>
auto QtDialogs::answerOf(D* dialog, Read read) -> decltype(read(*dialog, 0))
{
    QPointer<D> guard(dialog);
    fitOnDisplay(*dialog);
    if (opening_) opening_(*dialog);
    const int result = dialog->exec();
    if (!guard) return {};
    auto answer = read(*dialog, result);
    delete dialog;
    return answer;
}

MsgAnswer QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons)
{
    const bool yesNo = buttons == MsgButtons::YesNo;
    auto* box = new QMessageBox(yesNo ? QMessageBox::Question : QMessageBox::NoIcon, titleOr(title), text,
                                yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // the question's icon is read by what it means, not as a nameless picture
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")); icon && yesNo)
        icon->setAccessibleName(QStringLiteral("Question"));
    const bool yes = answerOf(box, [](QMessageBox&, int result) { return result == QMessageBox::Yes; });
    if (!yesNo) return MsgAnswer::Ok;
    return yes ? MsgAnswer::Yes : MsgAnswer::No;
}

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(titleOr(title));
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultText);
    dialog->setInputMode(QInputDialog::TextInput);
    return answerOf(dialog, [](QInputDialog& d, int result) {
        return result == QDialog::Accepted ? d.textValue() : QString();
    });
}

QString QtDialogs::fileDialog(QWidget* parent, const FileDialogSettings& s)
{
    auto* dialog = new QFileDialog(parent, QString(), s.folder, s.filter);
    dialog->setAcceptMode(s.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(s.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setWindowTitle(s.save ? QStringLiteral("Save Character") : QStringLiteral("Load Character"));
    if (!s.defaultExtension.isEmpty()) dialog->setDefaultSuffix(s.defaultExtension);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !s.confirmOverwrite);
    // a file name that is only the pattern ("*.rpg") is the filter itself, not a name to offer
    if (!s.fileName.isEmpty() && !s.fileName.contains(QLatin1Char('*'))) dialog->selectFile(s.fileName);
    return answerOf(dialog, [](QFileDialog& d, int result) {
        return result == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    });
}

MsgAnswer ModalDialogs::messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons)
{
    ScreenRegistry::DialogScope open(screens_, parent);
    return inner_.messageBox(parent, text, title, buttons);
}

QString ModalDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    ScreenRegistry::DialogScope open(screens_, parent);
    return inner_.inputBox(parent, prompt, title, defaultText);
}

QString ModalDialogs::fileDialog(QWidget* parent, const FileDialogSettings& settings)
{
    ScreenRegistry::DialogScope open(screens_, parent);
    return inner_.fileDialog(parent, settings);
}

} // namespace dusk
