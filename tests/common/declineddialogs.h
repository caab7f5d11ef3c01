#pragma once
// Dialogs that a test does not care about: every message box is declined (OK, or No where it
// asks), every input box and file dialog cancelled.
#include "widgets/dialogs.h"

namespace dusk {

class DeclinedDialogs final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons buttons) override
    {
        return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
};

} // namespace dusk
