#include "wipe/DialogPrompter.h"

#include "platform/OwnedWindows.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tswipe {

// Shows the wipe window's messages and its folder choice as modal Qt dialogs over the parent given
// at construction or by setParent. Each call blocks until the user answers.
MsgAnswer DialogPrompter::message(const Message& message)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.icon) {
    case MsgIcon::None:
        break;
    case MsgIcon::Information:
        icon = QMessageBox::Information;
        break;
    case MsgIcon::Exclamation:
        icon = QMessageBox::Warning;
        break;
    case MsgIcon::Critical:
        icon = QMessageBox::Critical;
        break;
    }
    // An Ok box answers Ok however it is closed. A Yes/No box counts any answer but Yes as No.
    const bool yesNo = message.buttons == MsgButtons::YesNo;
    QMessageBox box(icon, message.title, message.text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, m_parent);
    box.setTextFormat(Qt::PlainText);
    // Above TS Wipe's window with no task-bar entry of its own.
    OwnedWindows::keepOffTaskBar(&box);
    OwnedWindows::keepTitleAndLinesWhole(&box);
    const int answer = box.exec();
    if (!yesNo)
        return MsgAnswer::Ok;
    return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

QString DialogPrompter::chooseFolder(const QString& title, const QString& startPath)
{
    // Returns an empty string when the browser is cancelled, which onBrowse treats as no choice.
    return QFileDialog::getExistingDirectory(m_parent, title, startPath, QFileDialog::ShowDirsOnly);
}

} // namespace tswipe
