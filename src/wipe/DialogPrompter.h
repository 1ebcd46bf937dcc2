#pragma once

#include "wipe/WipeView.h"

class QWidget;

namespace tswipe {

// Message boxes and the folder browser as real dialogs over a parent window.
class DialogPrompter : public WipePrompter {
public:
    explicit DialogPrompter(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }

    MsgAnswer message(const Message& message) override;
    QString chooseFolder(const QString& title, const QString& startPath) override;

private:
    QWidget* m_parent;
};

} // namespace tswipe
