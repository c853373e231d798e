#pragma once
// The calling thread's COM apartment, entered on the first use of COM.
// Every shell and automation call runs on the GUI thread, so that is the thread that
// enters it: once, on the first shortcut or automation object, and it stays entered
// until the thread ends (the folder browser's own enter and leave nest inside it).
bool enter_com_apartment();
