/*
 * Runs the password check, when one is required, and then the configuration window, both under
 * this single ModalScope; the inner runs therefore pass no main window.
 */
#include "ui/configdialogs/ConfigurationDialogs.h"

#include "config/ConfigPassword.h"
#include "config/ProgramState.h"
#include "ui/ModalRun.h"
#include "ui/configdialogs/FrmConfigPassword.h"
#include "ui/configdialogs/FrmConfiguration.h"

#include <QPointer>

bool openConfiguration(CommandContext& c, QWidget* owner)
{
    const QPointer<QWidget> guard(owner);
    ModalScope scope(&c.host);
    if (configPasswordRequired(c.state.config)) {
        // Also stops when a given owner was destroyed while the check ran.
        if (runModal<FrmConfigPassword>(owner, nullptr, c) != QDialog::Accepted || (owner && !guard))
            return false;
    }
    return runModal<FrmConfiguration>(owner, nullptr, c) == QDialog::Accepted;
}
