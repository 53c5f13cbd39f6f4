/*
 * Checks a COM1 to COM8 assignment in two passes: it first rejects a path that serves two ports
 * and names both ports, then asks the user to confirm each path that does not exist now.
 */
#include "gps/serial_port_check.h"

#include <sys/stat.h>

#include "platform/numtext.h"
#include "platform/prompt.h"

bool AcceptPortMap(const SerialPortMap& map, Prompt& prompt) {
    // Each pair a<b is compared once. Empty paths are skipped, so unassigned ports never clash,
    // and the first duplicate ends the check.
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            if (!map.Path(a).empty() && map.Path(a) == map.Path(b)) {
                prompt.Message(strFormat("Das Gerät »%s« ist zwei Anschlüssen zugeordnet (COM%d und COM%d). "
                                         "Jedes Gerät kann nur einem Anschluss dienen.",
                                         map.Path(a).c_str(), a, b),
                               MessageKind::Error);
                return false;
            }
    for (int n = 1; n <= 8; ++n) {
        const std::string& path = map.Path(n);
        struct stat st {};
        // Only existence is tested, and any answer but Yes rejects the whole map.
        if (path.empty() || ::stat(path.c_str(), &st) == 0) continue;
        if (prompt.AskYesNo(strFormat("Das Gerät »%s« für COM%d ist zurzeit nicht vorhanden. Trotzdem übernehmen?",
                                      path.c_str(), n)) != Answer::Yes)
            return false;
    }
    return true;
}
