// The Tovrin program: its one application object and the framework's start.
#include "app/shell/CTovrinApp.h"

CTovrinApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
