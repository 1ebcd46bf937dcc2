/*
 * Carries out the Prompter calls with Qt widgets. Message boxes and file dialogs run modally over
 * dialogOwner, which prefers whatever modal window is active over the main window. status and
 * progress drive the main window's status panel and progress bar. Until setStatusWidgets has
 * supplied those widgets, status and progress have no effect. A status text disables the owner
 * window and records that in m_disabledOwner, so only the empty status that follows enables it
 * again. processEvents lets repaints and timers run during long work without letting input
 * through.
 */
#include "ui/main/QtPrompter.h"

#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/FloodBar.h"
#include "ui/widgets/WindowSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

void QtPrompter::setStatusWidgets(QWidget* panel, BevelPanel* label, FloodBar* bar)
{
    m_panel = panel;
    m_label = label;
    m_bar = bar;
}

// Boxes are parentless and only owned through the window system, so that a
// main window disabled for the running command does not disable them too.
QWidget* QtPrompter::dialogOwner() const
{
    // An open modal box or dialog takes precedence, so a box raised from inside another dialog is
    // attached to that dialog rather than to the main window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return m_owner;
}


// Maps the Message's icon, button set and default answer onto a QMessageBox, runs it modally and
// maps the pressed button back to a MsgAnswer.
MsgAnswer QtPrompter::message(const Message& m)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (m.icon) {
    case MsgIcon::None:
        break;
    case MsgIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case MsgIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case MsgIcon::Question:
        icon = QMessageBox::Question;
        break;
    case MsgIcon::Information:
        icon = QMessageBox::Information;
        break;
    }
    // Any button set other than YesNo and YesNoCancel gets a single OK.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (m.buttons == MsgButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (m.buttons == MsgButtons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

    QMessageBox box(icon, m.title.isEmpty() ? QStringLiteral("Tessarin") : m.title, m.text(), buttons);
    // Plain text keeps angle brackets or ampersands in the message lines from being read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("MSG_BOX"));
    switch (m.defaultButton) {
    case MsgAnswer::Ok:
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MsgAnswer::Yes:
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MsgAnswer::No:
        box.setDefaultButton(QMessageBox::No);
        break;
    case MsgAnswer::Cancel:
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    }
    // With no Cancel button, Escape on a Yes/No box answers No.
    if (m.buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    WindowSupport::attachToOwner(&box, dialogOwner());
    OwnedWindows::keepTitleAndLinesWhole(&box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        // Any other result, such as OK, becomes Cancel for a Yes/No/Cancel box and Ok otherwise.
        return m.buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
}

namespace {

// "*.TSP" also lists "bank.tsp": the program's own dialog matches names in
// any letter case (a desktop's native dialog would match the case exactly).
void matchNamesInAnyCase(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
}

} // namespace

QString QtPrompter::chooseOpenFile(const FileChoice& c)
{
    // Created without a Qt parent; attachToOwner below links it to dialogOwner instead.
    QFileDialog dialog(nullptr, c.title, c.startDirectory, c.filter);
    dialog.setObjectName(QStringLiteral("DLG_MAIN"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    matchNamesInAnyCase(dialog);
    WindowSupport::attachToOwner(&dialog, dialogOwner());
    // A cancel, or an accept with nothing selected, returns an empty QString.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompter::chooseSaveFile(const FileChoice& c)
{
    QFileDialog dialog(nullptr, c.title, c.startDirectory, c.filter);
    dialog.setObjectName(QStringLiteral("DLG_MAIN"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets TSP added, e.g. "bank" becomes "bank.TSP".
    dialog.setDefaultSuffix(QStringLiteral("TSP"));
    matchNamesInAnyCase(dialog);
    // The save command asks itself, naming the path it really writes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The suggested name is preselected only when there is one; otherwise the dialog starts with
    // no name.
    if (!c.suggestedName.isEmpty())
        dialog.selectFile(c.suggestedName);
    WindowSupport::attachToOwner(&dialog, dialogOwner());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompter::chooseFolder(const QString& title, const QString& startDirectory)
{
    // The static helper keeps the platform's own folder picker, since it does not use
    // DontUseNativeDialog; a cancel returns an empty string.
    return QFileDialog::getExistingDirectory(dialogOwner(), title, startDirectory, QFileDialog::ShowDirsOnly);
}

void QtPrompter::status(const QString& text)
{
    // Does nothing until setStatusWidgets has supplied the panel and its label; the QPointer
    // members also read null once those widgets are deleted.
    if (!m_panel || !m_label)
        return;
    m_label->setText(text);
    if (!text.isEmpty()) {
        // Centres the panel in its parent, e.g. a 200-wide panel in an 800-wide area lands at x =
        // 300.
        if (QWidget* area = m_panel->parentWidget())
            m_panel->move((area->width() - m_panel->width()) / 2, (area->height() - m_panel->height()) / 2);
        // The whole window waits while the work runs (unless a dialog has
        // disabled it already, which then enables it again itself).
        if (m_owner && m_owner->isEnabled()) {
            m_owner->setEnabled(false);
            m_disabledOwner = true;
        }
    } else if (m_disabledOwner) {
        // The window is enabled again only if this prompter disabled it, so an empty status never
        // enables a window that a dialog had disabled.
        m_disabledOwner = false;
        if (m_owner)
            m_owner->setEnabled(true);
    }
    m_panel->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        m_panel->raise();
    // repaint rather than update, so the text shows at once even while long work keeps the event
    // loop from running.
    m_panel->repaint();
}

void QtPrompter::progress(int percent)
{
    if (m_bar) {
        m_bar->setPercent(percent);
        m_bar->repaint();
    }
}

void QtPrompter::processEvents()
{
    // The main window is disabled while long work runs; only repaints and
    // timers are due.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
