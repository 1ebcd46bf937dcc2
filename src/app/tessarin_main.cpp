#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// Interim desktop entry point: the information file store and the command
// line companion are in place; the main window is being built on top of them.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("FRM_MAIN"));
    window.setWindowTitle(QStringLiteral("Tessarin"));
    auto* note = new QLabel(QStringLiteral("Tessarin's main window is not built yet.\n"
                                           "Information files can be created and inspected with tessarin-cli."),
                            &window);
    note->setAlignment(Qt::AlignCenter);
    note->setMargin(24);
    window.setCentralWidget(note);
    window.resize(520, 200);
    window.show();
    return app.exec();
}
