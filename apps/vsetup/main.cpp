// vsetup: the installer.

#include "setup/ui/VsetupApplication.h"

int main(int argc, char** argv) {
    return vanto::setup::runVsetup(argc, argv);
}
