/*
 * Main-window print commands and the activity log viewer. Each print command does nothing while no
 * file is open. Otherwise it gathers its data from the list model in on-screen row order and
 * builds a PrintContext from the window, its state, prompter and print target. It then calls the
 * print routine while a ModalScope is alive, passing the count shown in the total-entries panel
 * and the chosen print fields.
 */
#include "ui/main/FrmMain.h"

#include "config/ProgramState.h"
#include "store/EntryListModel.h"
#include "store/FixedText.h"
#include "ui/ModalRun.h"
#include "ui/main/EntryView.h"
#include "ui/output/FrmLog.h"
#include "ui/widgets/ValuePanel.h"

// The print commands and the activity log viewer of the main window.

PrintContext FrmMain::printContext()
{
    return PrintContext{this, m_state, *m_prompter, m_printTarget};
}

void FrmMain::onPrintAll()
{
    if (!m_state.fileOpen)
        return;
    // Table indexes in list row order, so entries print in the order the list shows them rather
    // than table order; with no model the vector stays empty.
    std::vector<int> order;
    EntryListModel* model = listModel();
    for (int row = 0; model && row < model->rowCount(); ++row)
        order.push_back(model->tableIndex(row));
    PrintContext p = printContext();
    ModalScope scope(this);
    printAllEntries(p, order, m_view->totalEntries()->text(), m_printFields);
}

void FrmMain::onPrintCurrent()
{
    if (!m_state.fileOpen)
        return;
    PrintContext p = printContext();
    ModalScope scope(this);
    printCurrentEntry(p, m_view->totalEntries()->text(), m_printFields);
}

void FrmMain::onPrintTitles()
{
    if (!m_state.fileOpen)
        return;
    QStringList titles;
    EntryListModel* model = listModel();
    for (int row = 0; model && row < model->rowCount(); ++row)
        titles << FixedText::trimmed(model->data(model->index(row), Qt::DisplayRole).toString());
    PrintContext p = printContext();
    ModalScope scope(this);
    printEntryTitles(p, titles, m_view->totalEntries()->text(), m_printFields);
}

void FrmMain::onViewLog()
{
    showActivityLog(this, this, m_state, *m_prompter, &m_clipboard, m_printTarget);
}
