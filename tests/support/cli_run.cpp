/*
 * Finds the built command-line tool next to the running test program's folder, and runs shell
 * commands while collecting their combined output and exit status.
 */
#include "support/cli_run.h"

#include <unistd.h>

#include <cstdio>

std::string BuiltCliPath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string self(buf, static_cast<size_t>(n));
    // Strips the file name, then one folder, so /b/tests/run gives /b/navora-cli.
    self = self.substr(0, self.rfind('/'));
    const std::string cli = self.substr(0, self.rfind('/')) + "/navora-cli";
    return access(cli.c_str(), X_OK) == 0 ? cli : std::string();
}

std::string CaptureCommand(const std::string& command, int& status) {
    std::string out;
    FILE* p = popen(("timeout 60 " + command + " 2>&1").c_str(), "r");
    status = -1;
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = pclose(p);
    return out;
}
