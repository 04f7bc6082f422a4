// Start-up of the Tovrin program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.setWindowTitle("Tovrin");
    frame.showMaximized();
    return app.exec();
}
