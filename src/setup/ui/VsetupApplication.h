#pragma once
// vsetup: the installer program, with dialogs or unattended (--target).

namespace vanto::setup {

int runVsetup(int argc, char** argv);

}  // namespace vanto::setup
