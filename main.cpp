#include "app/startup/Launcher.h"

int main(int argc, char* argv[]) {
    return vanto::Launcher::main(argc, argv);
}
