#pragma once
// The calling thread's COM apartment, entered on the first use of COM.
// Every shell and automation call runs on the GUI thread, so that is the thread that
// enters it: once, at the first shortcut or automation object, and it stays entered
// until the thread ends. The folder browser's own enter and leave are counted by COM
// on top of it, so neither ends the other's apartment.
bool enter_com_apartment();
