#include <QApplication>
#include <QStringList>

#include "app/run_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // An optional result folder to open.
    return tallyforge::RunWindow(application, QApplication::arguments().value(1));
}
