/*
 * Wraps Qt's message, input and file dialogs, using the game's title whenever a dialog is given
 * none. Each dialog runs modally through exec and reduces what happened to a simple value: a
 * MsgAnswer, the typed text, or a chosen path, with an empty string standing for cancel.
 */
#include "dialogs.h"
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace dusk {

QString gameTitle() { return QStringLiteral("Duskwander"); }

static QString titleOr(const QString& title) { return title.isEmpty() ? gameTitle() : title; }

MsgAnswer QtDialogs::messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons)
{
    // A Yes/No box carries the question icon; an Ok box has no icon.
    QMessageBox box(buttons == MsgButtons::YesNo ? QMessageBox::Question : QMessageBox::NoIcon, titleOr(title),
                    text, buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    // Plain text, so a message containing < or & is shown exactly as written rather than read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    const int answer = box.exec();
    // An Ok box answers Ok however it was closed.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    // Any result other than Yes, including closing the box, counts as No.
    return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancel gives an empty string, the same as accepting an empty entry.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtDialogs::fileDialog(QWidget* parent, const FileDialogSettings& s)
{
    QFileDialog dialog(parent, QString(), s.folder, s.filter);
    dialog.setAcceptMode(s.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving allows a file that does not exist yet; loading accepts only an existing one.
    dialog.setFileMode(s.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setWindowTitle(s.save ? QStringLiteral("Save Character") : QStringLiteral("Load Character"));
    if (!s.defaultExtension.isEmpty()) dialog.setDefaultSuffix(s.defaultExtension);
    // The flag is inverted here: confirmOverwrite true clears DontConfirmOverwrite, so Qt asks
    // before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !s.confirmOverwrite);
    // a file name that is only the pattern ("*.rpg") is the filter itself, not a name to offer
    if (!s.fileName.isEmpty() && !s.fileName.contains(QLatin1Char('*'))) dialog.selectFile(s.fileName);
    // Cancel, or an accept with no file selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

} // namespace dusk
