#pragma once
// Checks of the device paths the user gives COM1 to COM8.

#include "gps/ser_com.h"

class Prompt;

// True when the assignment may be kept: no device serves two ports (a
// message says which), and for a device that is not there now (an adapter
// that is unplugged) the user confirms it.
bool AcceptPortMap(const SerialPortMap& map, Prompt& prompt);
